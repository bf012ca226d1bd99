/*
 * Stores the player's levels as files and remembers what the last check of each one found.
 * importFile and importCode parse outside text, take a name from freeName and pass it to save,
 * which parses once more, replaces the file through writeWhole and removes the old mark. Index
 * lists the folder as list does, but leaves the opening of files to a worker where threads exist:
 * refresh compares stamps and queues jobs, read works through them, and collect carries the
 * results into the entries and known_. The two threads meet at done_, guarded by mutex_, and at a
 * few atomics.
 */
#include "game/editor/my_levels.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/file_read.h"
#include "game/levels/level_code.h"

namespace fs = std::filesystem;

namespace my_levels {

namespace {

// FNV-1a: ties a check mark to the exact text it was made for.
uint64_t textHash(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

fs::path checkFileOf(const fs::path& dataDir, const std::string& name) {
  return folder(dataDir) / (safeName(name) + ".check");
}

engine::Status writeWhole(const fs::path& file, const std::string& text) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const fs::path tmp = file.string() + ".part";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      fs::remove(tmp, ec);
      return engine::Error{file.string(), "", "cannot write the file"};
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) {
    fs::remove(tmp, ec);
    return engine::Error{file.string(), "", "cannot write the file (" + ec.message() + ")"};
  }
  return {};
}

}  // namespace

// A name that has been through here once comes out the same again, and the listings use that to
// recognise the game's own files. "../My level!" first becomes "_My level_" and then, trimmed, "My
// level".
std::string safeName(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == ' ' || c == '-' || c == '_';
    const char k = keep ? static_cast<char>(c) : '_';
    // No runs of filler: "a/../b" reads "a_b", not "a____b".
    if (k == '_' && !keep && !out.empty() && out.back() == '_') continue;
    out += k;
    if (out.size() >= kMaxNameBytes) break;
  }
  const auto first = out.find_first_not_of(" _");
  if (first == std::string::npos) return "level";
  out = out.substr(first);
  while (!out.empty() && (out.back() == ' ' || out.back() == '_')) out.pop_back();
  return out.empty() ? "level" : out;
}

fs::path folder(const fs::path& dataDir) { return dataDir / "levels"; }

// The name is made safe again here, so no separator or dot from a caller gets into the path and
// the file stays directly in the levels folder.
fs::path fileOf(const fs::path& dataDir, const std::string& name) {
  return folder(dataDir) / (safeName(name) + ".json");
}

std::vector<Entry> list(const fs::path& dataDir) {
  std::vector<Entry> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder(dataDir), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".json" || !it->is_regular_file(ec)) continue;
    const std::string stem = p.stem().string();
    if (safeName(stem) != stem) continue;  // not a name this game gave; never read through it
    Entry e;
    e.name = stem;
    e.file = p;
    out.push_back(std::move(e));
    if (out.size() >= kMaxListed) break;
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  for (Entry& e : out) {
    if (auto lv = load(dataDir, e.name); !lv)
      e.error = lv.error().message();
    else
      e.check = readCheck(dataDir, e.name);
  }
  return out;
}

std::string freeName(const fs::path& dataDir, std::string_view base) {
  const std::string safe = safeName(base);
  std::error_code ec;
  if (!fs::exists(fileOf(dataDir, safe), ec)) return safe;
  for (int n = 2; n < 10000; ++n) {
    const std::string suffix = " " + std::to_string(n);
    // The base gives way to the suffix: a 40-byte base keeps 38 bytes before " 2" and 37 before "
    // 10". Without the cut, safeName would drop the suffix and fileOf would lead to the taken file
    // again.
    const std::string name = safe.substr(0, kMaxNameBytes - suffix.size()) + suffix;
    if (!fs::exists(fileOf(dataDir, name), ec)) return name;
  }
  return safe;
}

engine::Status save(const fs::path& dataDir, const std::string& name, const std::string& text) {
  const std::string safe = safeName(name);
  if (auto lv = parseLevelFile(text, safe + ".json"); !lv) return lv.error();
  if (engine::Status s = writeWhole(fileOf(dataDir, safe), text); !s) return s;
  std::error_code ec;
  // Done last, so a failed write leaves the old level with its old mark. Saving the same text also
  // drops the mark, so a caller with a verdict has to call writeCheck after save.
  fs::remove(checkFileOf(dataDir, safe), ec);
  return {};
}

engine::Result<std::string> loadText(const fs::path& dataDir, const std::string& name) {
  const std::string safe = safeName(name);
  return engine::readBoundedFile(fileOf(dataDir, safe).string(), kMaxLevelFileBytes, "level file",
                                 safe + ".json");
}

engine::Result<LevelFile> load(const fs::path& dataDir, const std::string& name) {
  const std::string safe = safeName(name);
  return loadLevelFile(fileOf(dataDir, safe).string(), safe + ".json");
}

engine::Result<std::string> importFile(const fs::path& dataDir, const fs::path& path) {
  const std::string shown = path.filename().string();
  auto text = engine::readBoundedFile(path.string(), kMaxLevelFileBytes, "level file", shown);
  if (!text) return text.error();
  if (auto lv = parseLevelFile(*text, shown); !lv) return lv.error();
  const std::string name = freeName(dataDir, path.stem().string());
  if (engine::Status s = save(dataDir, name, *text); !s) return s.error();
  return name;
}

// "x#level=AB C" gives "ABC": the 7 skips "#level=" itself. Text without that marker is taken
// whole, and blanks alone give an empty string.
std::string codeInText(std::string_view text) {
  // A whole link brings its code after "#level="; a pasted code may bring spaces and line ends.
  if (const size_t at = text.find("#level="); at != std::string_view::npos) text = text.substr(at + 7);
  std::string code;
  for (char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') code += c;
  return code;
}

engine::Result<std::string> importCode(const fs::path& dataDir, std::string_view text) {
  engine::Result<LevelFile> lv = parseLevelCode(codeInText(text), "pasted code");
  if (!lv) return lv.error();
  const std::string name = freeName(dataDir, "Shared level");
  if (engine::Status s = save(dataDir, name, levelFileText(*lv)); !s) return s.error();
  return name;
}

engine::Result<fs::path> exportLevel(const fs::path& dataDir, const std::string& name) {
  auto text = loadText(dataDir, name);
  if (!text) return text.error();
  const fs::path out = dataDir / "exports" / (safeName(name) + ".json");
  if (engine::Status s = writeWhole(out, *text); !s) return s.error();
  return out;
}

CheckMark readCheck(const fs::path& dataDir, const std::string& name) {
  auto text = loadText(dataDir, name);
  if (!text) return {};
  std::ifstream in(checkFileOf(dataDir, name));
  unsigned long long hash = 0;
  std::string state;
  int plays = 0;
  // The file holds one line, such as "123 clearable 3" or "123 not-clearable". A missing file
  // fails this read as a garbled one does, and both count as unchecked.
  if (!(in >> hash >> state)) return {};
  if (hash != textHash(*text)) return {};
  if (state == "clearable" && (in >> plays) && plays > 0) return {CheckState::Clearable, plays};
  if (state == "not-clearable") return {CheckState::NotClearable, 0};
  return {};
}

// The hash is taken from the text handed in, not from the file on disk: if the level has been
// saved differently meanwhile, readCheck rejects the mark. An Unchecked mark writes nothing and
// leaves a stored one in place.
void writeCheck(const fs::path& dataDir, const std::string& name, const std::string& text, CheckMark mark) {
  std::ostringstream line;
  line << textHash(text) << ' ';
  if (mark.state == CheckState::Clearable)
    line << "clearable " << mark.plays;
  else if (mark.state == CheckState::NotClearable)
    line << "not-clearable";
  else
    return;
  line << '\n';
  (void)writeWhole(checkFileOf(dataDir, name), line.str());
}

std::string checkText(CheckMark mark) {
  switch (mark.state) {
    case CheckState::Clearable:
      // MyLevelsCS::show looks for this dash with its spaces to break the line, so both must
      // change together.
      return "Clearable \xE2\x80\x94 " + std::to_string(mark.plays) + " plays" + " found";
    case CheckState::NotClearable:
      return "Not clearable";
    case CheckState::Unchecked:
      break;
  }
  return "Not checked";
}

}  // namespace my_levels

namespace my_levels {

namespace {

Index::Stamp stampOf(const fs::path& file) {
  struct stat st {};
  Index::Stamp s;
  if (::stat(file.c_str(), &st) != 0) return s;
  s.exists = true;
  s.size = static_cast<std::uintmax_t>(st.st_size);
  s.inode = static_cast<std::uintmax_t>(st.st_ino);
  s.time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return s;
}

}  // namespace

std::vector<Entry> Index::refresh(const fs::path& dataDir) {
  stop();  // a worker still reading the last list: what it read is collected below
  if (dataDir != dir_) known_.clear();
  dir_ = dataDir;
  std::vector<Entry> out;
  collect(out);
  std::error_code ec;
  for (fs::directory_iterator it(folder(dataDir), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.extension() != ".json" || !it->is_regular_file(ec)) continue;
    const std::string stem = p.stem().string();
    if (safeName(stem) != stem) continue;  // not a name this game gave; never read through it
    Entry e;
    e.name = stem;
    e.file = p;
    out.push_back(std::move(e));
    if (out.size() >= kMaxListed) break;
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
  std::vector<Job> jobs;
  std::map<std::string, Known> listed;
  for (Entry& e : out) {
    // Stamped before the worker opens the files: if one changes in between, its stored stamp is
    // already old and the next refresh reads it again.
    Job job{e.name, stampOf(e.file), stampOf(checkFileOf(dataDir, e.name))};
    auto k = known_.find(e.name);
    if (k != known_.end() && k->second.level == job.level && k->second.check == job.check) {
      e.check = k->second.mark;
      e.error = k->second.error;
      listed.insert(*k);
    } else {
      e.pending = true;
      jobs.push_back(std::move(job));
    }
  }
  known_ = std::move(listed);  // files gone from the folder are forgotten
  if (!jobs.empty()) {
    // stop left cancel_ true, and a worker started that way would quit at once. reading_ is set
    // here, not in the thread, so reading() cannot say false before the thread gets going.
    cancel_ = false;
    reading_ = true;
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: its folder is read here, as before.
    read(dataDir, std::move(jobs));
    collect(out);
#else
    worker_ = std::thread(&Index::read, this, dataDir, std::move(jobs));
#endif
  }
  return out;
}

void Index::read(fs::path dataDir, std::vector<Job> jobs) {
  // Only files and pure parsing here: nothing of the run's world is touched.
  for (Job& job : jobs) {
    if (cancel_) break;
    Known k{job.level, job.check, {}, {}};
    if (auto lv = load(dataDir, job.name); !lv)
      k.error = lv.error().message();
    else
      k.mark = readCheck(dataDir, job.name);
    ++reads_;
    // Held only for the append: load and readCheck run unlocked, so collect does not wait for a
    // file to be read.
    std::lock_guard<std::mutex> lock(mutex_);
    done_.emplace_back(std::move(job), std::move(k));
  }
  reading_ = false;
}

bool Index::collect(std::vector<Entry>& entries) {
  std::vector<std::pair<Job, Known>> done;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done.swap(done_);
  }
  bool changed = false;
  for (auto& [job, k] : done) {
    for (Entry& e : entries)
      if (e.name == job.name && e.pending) {
        e.pending = false;
        e.check = k.mark;
        e.error = k.error;
        changed = true;
      }
    // Moved last, after the entries have copied from k. A result that no pending entry waits for
    // is still kept for the next refresh.
    known_[job.name] = std::move(k);
  }
  return changed;
}

void Index::stop() {
  // The join can last as long as one file's read, since the flag is looked at between files. With
  // no worker running, only the flags change.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  reading_ = false;
}

}  // namespace my_levels
