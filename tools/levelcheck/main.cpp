// levelcheck: loads level files with the game's own loader and proves each one can be cleared,
// by playing a fixed list of candidate plays on it headless until one scores. One line per level;
// exit code 0 when every level is valid and cleared, 1 when one is not, 2 on a bad command line,
// 3 when a file it was asked to write could not be written.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "game/levels/level_file.h"
#include "game/proof/candidate_plays.h"
#include "game/proof/daily_proof.h"
#include "game/proof/hand_score.h"
#include "game/proof/play_runner.h"
#include "game/proof/play_search.h"

namespace {

using play_search::Candidate;
using play_search::PlayResult;

constexpr int kExitWriteFailed = 3;
// Set when a file could not be written; a child process reports it by its exit code.
bool g_writeFailed = false;

// Writes `text` to `file` whole: into a file beside it, checked after the flush and the close,
// then renamed over, so a failed write leaves what was there. A failure names the file on stderr.
bool writeWhole(const std::filesystem::path& file, const std::string& text) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path part = file.string() + ".part";
  bool ok = false;
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    ok = static_cast<bool>(out);
    out.close();
    ok = ok && !out.fail();
  }
  if (ok) {
    std::filesystem::rename(part, file, ec);
    ok = !ec;
  }
  if (!ok) {
    std::filesystem::remove(part, ec);
    std::fprintf(stderr, "levelcheck: cannot write %s\n", file.string().c_str());
    g_writeFailed = true;
  }
  return ok;
}

const char* kUsage =
    "usage: levelcheck [options] LEVEL.json...\n"
    "       levelcheck [options] --all\n"
    "Checks each level file with the game's loader, then plays candidate plays on it headless\n"
    "(1/60 s frames) until one scores: a shot, then one to four moves before the shot (a pass\n"
    "to the left or right team-mate, a through ball ahead of one, a dribble), each tried with\n"
    "seeds 1 to N before a longer play is tried. Every press lies on the screen, as a\n"
    "player's finger would. Prints one line per level: the first play that cleared it, its\n"
    "seed and the game time of the goal, or \"not cleared by any candidate play\".\n"
    "  --all              every bundled level (content/levels/levelNN.json)\n"
    "  --seeds N          seeds 1 to N (default 3)\n"
    "  --max-moves N      moves before the shot, 0 to 6 (default 4)\n"
    "  --write-scripts D  write each clearing play to D/<level>.script, ready for\n"
    "                     orcpass --headless --level-file <level> --seed S --script <it>\n"
    "  --jobs N           check N levels at a time, each in a process of its own; the output\n"
    "                     is the same as with one (default 1)\n"
    "  --verbose          one more line for every candidate play tried\n"
    "  --trace PLAY       play only the named candidate (\"pass-left,shoot\") with the first\n"
    "                     seed and write every frame of it to stderr\n"
    "  --survey           go on after the first clearing play and count every play that\n"
    "                     clears the level (for judging how hard a level is)\n"
    "  --stars            survey every level and propose its star thresholds from the\n"
    "                     received passes of the plays that clear it: more than the\n"
    "                     median less one for two stars, more than the best less one for\n"
    "                     three (so the median play earns two and the best found three)\n"
    "  --write-stars      the same, and write them as \"starPasses\" into the level files\n"
    "  --human            how hard each level is for a hand: every play that clears it (the\n"
    "                     candidates with as few moves as the first clearing one, over every\n"
    "                     seed; seeds default to 1 here) is played again --jitters times with a\n"
    "                     person's imprecision: every press and every release late by up to\n"
    "                     --late seconds, every aim point off by up to --off units, from seeded\n"
    "                     jitter. One line a level: \"levelNN.json: hand score H (N of M jittered\n"
    "                     plays), survey share S\": H is the share of the jittered plays that\n"
    "                     still clear, S the share of the search's plays that clear it\n"
    "  --jitters N        jittered replays of each clearing play, 1 to 1000 (default 40)\n"
    "  --late S           latest a press or release comes, 0 to 2 seconds (default 0.25)\n"
    "  --off U            farthest an aim point lands from its mark, 0 to 20 units (default 1.5)\n"
    "  --daily FROM TO    make and prove the daily level of each day FROM..TO (YYYY-MM-DD)\n"
    "                     as the game does; one line a day, then the days checked, the\n"
    "                     levels made again, the fallbacks and the worst search time\n"
    "  --write-daily D    with --daily, write each day's level to D/daily-<date>.json and\n"
    "                     its proving play to D/daily-<date>.script\n"
    "  --known FILE       a former run's output: a level it names as cleared plays only that\n"
    "                     play with that seed, and fails when it no longer clears (no search);\n"
    "                     other levels are searched as usual. Lines starting with # are skipped\n"
    "  --help\n"
    "Exit code: 0 every level cleared, 1 a level is invalid or not cleared, 2 bad arguments,\n"
    "3 a file it was asked to write could not be written (named on stderr).\n";

struct Options {
  bool all = false;
  std::vector<std::string> files;
  int seeds = 3;
  int maxMoves = 4;
  std::string scriptDir;
  bool verbose = false;
  bool survey = false;
  std::string trace;  // a candidate's name
  int jobs = 1;       // levels checked at the same time, each in a process of its own
  std::string knownFile;
  bool human = false;  // --human: hand scores
  bool seedsGiven = false;
  int jitters = 40;
  float late = 0.25f, off = 1.5f;
  bool stars = false;              // propose star thresholds from every clearing play
  bool writeStars = false;         // and write them into the level files
  std::string dailyFrom, dailyTo;  // --daily FROM TO
  std::string dailyDir;            // --write-daily DIR
  // From --known: level file name -> the play and seed that cleared it before.
  std::map<std::string, std::pair<std::string, int>> known;
};

// Accepts the text only when all of it is a number from lo to hi, so "", "12x" and "0" for a range
// from 1 are refused. A number too big for long comes back as the largest long and fails the range
// test. `out` changes only on success.
bool parseCount(const std::string& flag, const char* text, int lo, int hi, int& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!*text || *end || v < lo || v > hi) {
    std::fprintf(stderr, "levelcheck: flag \"%s\" expects a whole number from %d to %d, got \"%s\"\n",
                 flag.c_str(), lo, hi, text);
    return false;
  }
  out = static_cast<int>(v);
  return true;
}

bool parseAmount(const std::string& flag, const char* text, float lo, float hi, float& out) {
  char* end = nullptr;
  const float v = std::strtof(text, &end);
  if (!*text || *end || !(v >= lo && v <= hi)) {
    std::fprintf(stderr, "levelcheck: flag \"%s\" expects a number from %g to %g, got \"%s\"\n", flag.c_str(),
                 static_cast<double>(lo), static_cast<double>(hi), text);
    return false;
  }
  out = v;
  return true;
}

// nullopt-like: false with a message on a bad command line.
bool parseArgs(int argc, char** argv, Options& o, bool& help) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char*& v) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "levelcheck: flag \"%s\" needs a value\n", a.c_str());
        return false;
      }
      v = argv[++i];
      return true;
    };
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      help = true;
    } else if (a == "--all") {
      o.all = true;
    } else if (a == "--verbose" || a == "-v") {
      o.verbose = true;
    } else if (a == "--trace") {
      if (!value(v)) return false;
      o.trace = v;
    } else if (a == "--jobs" || a == "-j") {
      if (!value(v) || !parseCount(a, v, 1, 256, o.jobs)) return false;
    } else if (a == "--known") {
      if (!value(v)) return false;
      o.knownFile = v;
    } else if (a == "--survey") {
      o.survey = true;
    } else if (a == "--human") {
      o.human = true;
    } else if (a == "--jitters") {
      if (!value(v) || !parseCount(a, v, 1, 1000, o.jitters)) return false;
    } else if (a == "--late") {
      if (!value(v) || !parseAmount(a, v, 0.0f, 2.0f, o.late)) return false;
    } else if (a == "--off") {
      if (!value(v) || !parseAmount(a, v, 0.0f, 20.0f, o.off)) return false;
    } else if (a == "--stars") {
      o.stars = true;
    } else if (a == "--write-stars") {
      o.stars = o.writeStars = true;
    } else if (a == "--daily") {
      const char* to = nullptr;
      if (!value(v) || !value(to)) return false;
      o.dailyFrom = v;
      o.dailyTo = to;
    } else if (a == "--write-daily") {
      if (!value(v)) return false;
      o.dailyDir = v;
    } else if (a == "--seeds") {
      if (!value(v) || !parseCount(a, v, 1, 100, o.seeds)) return false;
      o.seedsGiven = true;
    } else if (a == "--max-moves") {
      if (!value(v) || !parseCount(a, v, 0, 6, o.maxMoves)) return false;
    } else if (a == "--write-scripts") {
      if (!value(v)) return false;
      o.scriptDir = v;
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "levelcheck: unknown flag \"%s\" (see --help)\n", a.c_str());
      return false;
    } else {
      o.files.push_back(a);
    }
  }
  if (!help && !o.all && o.files.empty() && o.dailyFrom.empty()) {
    std::fprintf(stderr, "levelcheck: no level files given (name some, or use --all)\n");
    return false;
  }
  return true;
}

// A level on its way from loading to checking. Either `level` or `error` is filled in; a file that
// fails to load stays in the list, so it gets its line in the output and counts as a failure.
struct LevelToCheck {
  std::string name;    // "level12.json"
  std::string source;  // what the loader's messages begin with: the path, or "levels/level12.json"
  std::shared_ptr<const LevelFile> level;
  std::string error;  // set when the file does not load
};

// Loads a file named on the command line. It does not stop the run on a fault but records it for
// checkLevel to print.
LevelToCheck loadGiven(const std::string& path) {
  LevelToCheck c;
  c.name = std::filesystem::path(path).filename().string();
  c.source = path;
  auto lv = loadLevelFile(path);
  if (!lv) {
    c.error = lv.error().message();
    return c;
  }
  // A file named like a bundled level must carry that level's number, as the game requires.
  std::smatch m;
  static const std::regex bundledName(R"(level(\d\d)\.json)");
  // Applies to names of exactly this form: "level07.json" must hold lvNum 7, while "mylevel.json"
  // may hold any number the loader accepts.
  if (std::regex_match(c.name, m, bundledName) && std::stoi(m[1].str()) != lv->lvNum) {
    c.error = path + ": field \"lvNum\": " + std::to_string(lv->lvNum) + " does not match the file's level " +
              std::to_string(std::stoi(m[1].str()));
    return c;
  }
  c.level = std::make_shared<const LevelFile>(std::move(*lv));
  return c;
}

// Collects the shipped levels in number order. A number with no file is passed over, while a file
// that is there but does not load is kept with its error.
std::vector<LevelToCheck> bundledLevels() {
  std::vector<LevelToCheck> out;
  for (int n = 1; n <= kLevelCount; ++n) {
    if (engine::Resources::find(levelResourcePath(n)).empty()) continue;
    LevelToCheck c;
    c.name = std::filesystem::path(levelResourcePath(n)).filename().string();
    c.source = levelResourcePath(n);
    if (auto lv = loadBundledLevel(n))
      c.level = std::make_shared<const LevelFile>(std::move(*lv));
    else
      c.error = lv.error().message();
    out.push_back(std::move(c));
  }
  return out;
}

void writeScript(const Options& o, const LevelToCheck& l, const Candidate& c, uint32_t seed,
                 const PlayResult& r) {
  const std::string stem = std::filesystem::path(l.name).stem().string();
  writeWhole(std::filesystem::path(o.scriptDir) / (stem + ".script"),
             "# " + l.name + ": \"" + c.name() + "\", seed " + std::to_string(seed) + "\n" + r.script);
}

// "<level>: invalid: <what is wrong>", without the loader's own copy of the file name.
void printInvalid(const LevelToCheck& l, std::string error) {
  // The loader's messages begin with the source, and the line printed already begins with the
  // name. A message without that prefix is printed whole.
  const std::string prefix = l.source + ": ";
  if (error.rfind(prefix, 0) == 0) error = error.substr(prefix.size());
  std::printf("%s: invalid: %s\n", l.name.c_str(), error.c_str());
}

// Reads a former run's output for --known. Lines that are not "cleared by" lines (a level not
// cleared, a survey count) are skipped; anything else that is not a comment is a fault.
bool readKnown(Options& o) {
  // Fills `o.known` by level name. A level named twice keeps the later line.
  std::ifstream in(o.knownFile);
  if (!in) {
    std::fprintf(stderr, "levelcheck: cannot read the known plays file \"%s\"\n", o.knownFile.c_str());
    return false;
  }
  // Matches the line that checkLevel prints, such as: level12.json: cleared by "pass-left,shoot"
  // (seed 2) in 4.3 s. The two have to change together, or a former output can no longer be read.
  static const std::regex clearedLine(
      R"re(^(\S+\.json): cleared by "([a-z,-]+)" \(seed (\d+)\) in [0-9.]+ s$)re");
  // Lets through uncleared levels, the detail lines (which start with two spaces), blank lines and
  // comments.
  static const std::regex otherLine(R"re(^(\S+\.json: not cleared by .*|  .*|\s*|#.*)$)re");
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::smatch m;
    if (std::regex_match(line, m, clearedLine)) {
      o.known[m[1].str()] = {m[2].str(), std::stoi(m[3].str())};
    } else if (!std::regex_match(line, otherLine)) {
      std::fprintf(stderr, "levelcheck: %s:%d: not a line of levelcheck's output: \"%s\"\n",
                   o.knownFile.c_str(), n, line.c_str());
      return false;
    }
  }
  return true;
}

// The thresholds for a level from the received passes of its clearing plays: the median play
// earns two stars and the best found three.
StarThresholds proposeStars(std::vector<int> passes) {
  // The parameter is a copy, so sorting it leaves the caller's list alone. The list must not be
  // empty, since its middle and last elements are read below.
  std::sort(passes.begin(), passes.end());
  const int median = passes[passes.size() / 2], best = passes.back();
  StarThresholds t;
  // Stars go to plays with more passes than the threshold, hence one less than the median. For
  // passes 1, 2, 2, 4, 5 the median is 2 and the best 5, which gives thresholds 1 and 4.
  t.second = std::max(0, median - 1);
  // When the best is close to the median, the third star still asks for one pass more than the
  // second, as far as kMaxStarPasses allows.
  t.third = std::min(kMaxStarPasses, std::max(t.second + 1, best - 1));
  return t;
}

// Puts "starPasses": [a, b] into the level file's text, on a line of its own after "lvNum" (or
// in place of the one there), so the file keeps its layout.
bool writeStarsInto(const std::string& path, StarThresholds t) {
  std::ifstream in(path);
  if (!in) return false;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  in.close();
  const std::string entry =
      "  \"starPasses\": [" + std::to_string(t.second) + ", " + std::to_string(t.third) + "],";
  bool done = false;
  for (std::string& line : lines)
    if (line.find("\"starPasses\"") != std::string::npos) line = entry, done = true;
  for (size_t i = 0; i < lines.size() && !done; ++i)
    if (lines[i].find("\"lvNum\"") != std::string::npos)
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, entry), done = true;
  if (!done) return false;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return writeWhole(path, text);
}

void printStars(const Options& o, const LevelToCheck& l, const std::vector<int>& passes) {
  const StarThresholds t = proposeStars(passes);
  std::vector<int> sorted = passes;
  std::sort(sorted.begin(), sorted.end());
  std::printf(
      "  %s: stars for more than %d and %d received passes (of %zu clearing plays: fewest %d, median %d, "
      "best %d)\n",
      l.name.c_str(), t.second, t.third, passes.size(), sorted.front(), sorted[sorted.size() / 2],
      sorted.back());
  if (!o.writeStars) return;
  const std::string path =
      engine::Resources::find(l.source).empty() ? l.source : engine::Resources::find(l.source);
  if (!writeStarsInto(path, t)) {
    std::printf("  %s: cannot write the thresholds into %s\n", l.name.c_str(), path.c_str());
    g_writeFailed = true;
  }
}

// Plays the candidates on one level; true when one cleared it.
bool checkLevel(const Options& o, const LevelToCheck& l) {
  if (!l.level) {
    printInvalid(l, l.error);
    return false;
  }
  if (o.human) {
    play_search::HandScoreOptions ho;
    ho.seeds = o.seedsGiven ? o.seeds : 1;
    ho.maxMoves = o.maxMoves;
    ho.jitters = o.jitters;
    ho.maxLate = o.late;
    ho.maxOff = o.off;
    const play_search::HandScore h = play_search::measureHandScore(l.level, ho);
    if (!h.buildError.empty()) {
      printInvalid(l, h.buildError);
      return false;
    }
    if (!h.cleared) {
      std::printf("%s: not cleared by any candidate play (%d plays tried, seeds 1 to %d)\n", l.name.c_str(),
                  h.tried, ho.seeds);
      return false;
    }
    std::printf("%s: hand score %.2f (%d of %d jittered plays), survey share %.2f\n", l.name.c_str(),
                h.handScore(), h.stillCleared, h.jittered, h.surveyShare());
    return true;
  }
  const std::vector<Candidate> plays = play_search::candidatePlays(o.maxMoves);
  if (auto k = o.known.find(l.name); k != o.known.end() && o.trace.empty() && !o.survey && !o.stars) {
    // Only the play that cleared the level before: a level change or a game change that undoes
    // it shows here, without the long search.
    const auto& [name, seed] = k->second;
    auto c = std::find_if(plays.begin(), plays.end(), [&](const Candidate& p) { return p.name() == name; });
    if (c == plays.end()) {
      std::printf("%s: the known play \"%s\" is not a candidate play (with --max-moves %d)\n", l.name.c_str(),
                  name.c_str(), o.maxMoves);
      return false;
    }
    const PlayResult r = play_search::runPlay(l.level, *c, static_cast<uint32_t>(seed));
    if (!r.buildError.empty()) {
      printInvalid(l, r.buildError);
      return false;
    }
    if (!r.cleared) {
      std::printf("%s: the known play \"%s\" (seed %d) no longer clears it: %s\n", l.name.c_str(),
                  name.c_str(), seed, r.ending.c_str());
      return false;
    }
    std::printf("%s: cleared by \"%s\" (seed %d) in %.1f s\n", l.name.c_str(), name.c_str(), seed,
                static_cast<double>(r.goalTime));
    if (!o.scriptDir.empty()) writeScript(o, l, *c, static_cast<uint32_t>(seed), r);
    return true;
  }
  play_search::SearchOptions so;
  so.seeds = o.seeds;
  so.maxMoves = o.maxMoves;
  so.survey = o.survey || o.stars;
  so.only = o.trace;
  so.trace = o.trace.empty() ? nullptr : stderr;
  so.onPlay = [&](const Candidate& c, int s, const PlayResult& r, bool first) {
    if (o.verbose)
      std::printf("  %s seed %d \"%s\": %s\n", l.name.c_str(), s, c.name().c_str(), r.ending.c_str());
    if (!first) return;
    std::printf("%s: cleared by \"%s\" (seed %d) in %.1f s\n", l.name.c_str(), c.name().c_str(), s,
                static_cast<double>(r.goalTime));
    if (!o.scriptDir.empty()) writeScript(o, l, c, static_cast<uint32_t>(s), r);
  };
  const play_search::SearchResult found = play_search::searchClearingPlay(l.level, so);
  if (!found.buildError.empty()) {
    printInvalid(l, found.buildError);
    return false;
  }
  const int tried = found.tried, cleared = found.clearing;
  if (o.stars && cleared > 0) printStars(o, l, found.clearingPasses);
  if ((o.survey || o.stars) && cleared > 0) {
    std::printf("  %s: %d of %d plays tried cleared it\n", l.name.c_str(), cleared, tried);
    return true;
  }
  if (found.cleared) return true;
  std::printf("%s: not cleared by any candidate play (%d plays tried, seeds 1 to %d)\n", l.name.c_str(),
              tried, o.seeds);
  return false;
}

// Each task (a level, a day) in a child process of its own (the game keeps process-wide state,
// such as its event feed, so they cannot share one), at most `jobs` at a time. Every task's
// lines are printed in the order of the tasks, whatever order the children finish in, so the
// output is the same as a run with one job. `keep` sees each task's output before it is
// printed and may take lines out of it.
bool runInChildren(int jobs, const std::vector<std::string>& names, const std::function<bool(size_t)>& task,
                   const std::function<void(size_t, std::string&)>& keep = nullptr) {
  struct Child {
    pid_t pid;
    std::FILE* out;
    size_t index;
  };
  const size_t n = names.size();
  std::vector<std::string> output(n);
  std::vector<bool> done(n, false), passed(n, false);
  std::vector<Child> running;
  size_t next = 0, printed = 0;
  while (printed < n) {
    while (running.size() < static_cast<size_t>(jobs) && next < n) {
      std::FILE* out = std::tmpfile();
      if (!out) {
        std::fprintf(stderr, "levelcheck: cannot make a temporary file for a child's output\n");
        return false;
      }
      std::fflush(stdout);
      const pid_t pid = fork();
      if (pid < 0) {
        std::fprintf(stderr, "levelcheck: cannot start a child process\n");
        std::fclose(out);
        return false;
      }
      if (pid == 0) {
        dup2(fileno(out), STDOUT_FILENO);
        const bool ok = task(next);
        std::fflush(stdout);
        _exit(g_writeFailed ? kExitWriteFailed : ok ? 0 : 1);
      }
      running.push_back({pid, out, next++});
    }
    int status = 0;
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) return false;
    for (size_t i = 0; i < running.size(); ++i) {
      if (running[i].pid != pid) continue;
      const Child c = running[i];
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      std::rewind(c.out);
      char buf[4096];
      size_t got = 0;
      while ((got = std::fread(buf, 1, sizeof buf, c.out)) > 0) output[c.index].append(buf, got);
      std::fclose(c.out);
      passed[c.index] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
      if (WIFEXITED(status) && WEXITSTATUS(status) == kExitWriteFailed) g_writeFailed = true;
      if (!WIFEXITED(status))
        output[c.index] += names[c.index] + ": the check stopped with signal " +
                           std::to_string(WIFSIGNALED(status) ? WTERMSIG(status) : 0) + "\n";
      if (keep) keep(c.index, output[c.index]);
      done[c.index] = true;
      break;
    }
    while (printed < n && done[printed]) std::fputs(output[printed++].c_str(), stdout);
    std::fflush(stdout);
  }
  bool all = true;
  for (size_t i = 0; i < n; ++i) all = all && passed[i];
  return all;
}

// `names` is built in the order of `levels`, so one index serves both. The children get the loaded
// levels through fork and need not read the files again.
bool checkInParallel(const Options& o, const std::vector<LevelToCheck>& levels) {
  std::vector<std::string> names;
  for (const LevelToCheck& l : levels) names.push_back(l.name);
  return runInChildren(o.jobs, names, [&](size_t i) { return checkLevel(o, levels[i]); });
}

// One day's level, made and proven as the game does it. Prints the day's line and, for the
// summary, a last line "=day <levels made> <fallback 0|1> <search seconds>".
bool checkDay(const Options& o, const DailyDate& date) {
  const auto start = std::chrono::steady_clock::now();
  const DailyLevel daily = provenDailyLevel(date);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string day = date.text();
  if (daily.fallback) {
    std::printf("%s: not proven after %d levels made (%d plays); the shipped level %d stands in\n",
                day.c_str(), daily.attempts, daily.playsTried, dailyLevelNumber(date));
  } else {
    std::printf(
        "%s: cleared by \"%s\" (seed %d) in %.1f s; level %d made %d time%s, %d plays, %d opponents\n",
        day.c_str(), daily.proof.play.name().c_str(), daily.proof.seed,
        static_cast<double>(daily.proof.result.goalTime), daily.level->lvNum, daily.attempts,
        daily.attempts == 1 ? "" : "s", daily.playsTried, static_cast<int>(daily.level->opponents.size()));
  }
  if (const std::string text = dailyFileText(daily, date); !o.dailyDir.empty() && !text.empty()) {
    // The bytes the game keeps in its save folder, the stand-in's carrying the day.
    writeWhole(std::filesystem::path(o.dailyDir) / ("daily-" + day + ".json"), text);
    if (!daily.fallback) {
      // The proving play, ready for orcpass --headless --daily <date> --seed S --script <it>.
      writeWhole(std::filesystem::path(o.dailyDir) / ("daily-" + day + ".script"),
                 "# " + day + ": \"" + daily.proof.play.name() + "\", seed " +
                     std::to_string(daily.proof.seed) + "\n" + daily.proof.result.script);
    }
  }
  std::printf("=day %d %d %.3f\n", daily.attempts, daily.fallback ? 1 : 0, seconds);
  return !daily.fallback;
}

int checkDays(const Options& o) {
  const std::optional<DailyDate> from = parseDailyDate(o.dailyFrom), to = parseDailyDate(o.dailyTo);
  if (!from || !to || to->dayNumber() < from->dayNumber()) {
    std::fprintf(stderr,
                 "levelcheck: --daily expects two dates YYYY-MM-DD, the first not after the second, got "
                 "\"%s\" \"%s\"\n",
                 o.dailyFrom.c_str(), o.dailyTo.c_str());
    return 2;
  }
  std::vector<DailyDate> days;
  std::vector<std::string> names;
  for (int64_t d = from->dayNumber(); d <= to->dayNumber(); ++d) {
    days.push_back(DailyDate::fromDayNumber(d));
    names.push_back(days.back().text());
  }
  int regenerations = 0, fallbacks = 0;
  double worst = 0.0;
  std::string worstDay;
  auto keep = [&](size_t i, std::string& text) {
    const size_t at = text.rfind("=day ");
    if (at == std::string::npos) return;
    int made = 0, fell = 0;
    double seconds = 0.0;
    if (std::sscanf(text.c_str() + at, "=day %d %d %lf", &made, &fell, &seconds) == 3) {
      regenerations += made - 1;
      fallbacks += fell;
      if (seconds > worst) worst = seconds, worstDay = names[i];
    }
    text.erase(at);
  };
  const bool all = runInChildren(
      std::max(1, o.jobs), names, [&](size_t i) { return checkDay(o, days[i]); }, keep);
  std::printf("daily: %zu days checked, %d levels made again, %d fallbacks, worst search %.2f s (%s)\n",
              days.size(), regenerations, fallbacks, worst, worstDay.c_str());
  return g_writeFailed ? kExitWriteFailed : all ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  bool help = false;
  if (!parseArgs(argc, argv, o, help)) return 2;
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!o.knownFile.empty() && !readKnown(o)) return 2;
  if (!o.dailyFrom.empty()) return checkDays(o);
  std::vector<LevelToCheck> levels = o.all ? bundledLevels() : std::vector<LevelToCheck>{};
  for (const std::string& f : o.files) levels.push_back(loadGiven(f));
  if (levels.empty()) {
    std::fprintf(stderr, "levelcheck: no bundled level files found\n");
    return 1;
  }
  bool allCleared = true;
  if (o.jobs <= 1 || !o.trace.empty()) {
    for (const LevelToCheck& l : levels) {
      allCleared = checkLevel(o, l) && allCleared;
      std::fflush(stdout);
    }
  } else {
    allCleared = checkInParallel(o, levels);
  }
  if (g_writeFailed) return kExitWriteFailed;
  return allCleared ? 0 : 1;
}
