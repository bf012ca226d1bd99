/*
 * Checks whether a level can be cleared, and does it in a child process so that the caller can go
 * on and can cancel. Worker::start launches a thread whose run writes the level to a temporary
 * file, starts the executable with --check-level and reads its output from a pipe. In the child,
 * runCheckChild calls checkLevel and prints progress, report, script and end lines, which readLine
 * turns back into a Report. The thread and its owner share the atomics running_, cancel_ and
 * progress_, and report_ under the mutex; the owner collects the result with takeReport once
 * running_ is false.
 */
#include "game/proof/level_check.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "engine/core/file_read.h"
#include "game/proof/play_search.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

// POSIX leaves this declaration to the program; run passes it on so the child inherits the
// environment.
extern char** environ;
#endif

namespace level_check {

Report checkLevel(const std::shared_ptr<const LevelFile>& level, const Budget& budget,
                  const std::function<bool(float)>& progress) {
  Report report;
  play_search::SearchOptions so;
  so.seeds = budget.seeds;
  so.maxMoves = budget.maxMoves;
  so.survey = true;
  size_t firstMoves = 0;
  so.onPlay = [&](const play_search::Candidate& c, int, const play_search::PlayResult&, bool first) {
    if (first) firstMoves = c.moves.size();
  };
  so.keepGoing = [&](const play_search::Candidate& next, float done) {
    // The plays with as many moves as the first clearing one are counted; longer ones are not.
    if (firstMoves > 0 && next.moves.size() > firstMoves) return false;
    // An empty callback means nobody wants to cancel; otherwise its false stops the search.
    return !progress || progress(done);
  };
  const play_search::SearchResult found = play_search::searchClearingPlay(level, so);
  report.tried = found.tried;
  if (!found.buildError.empty()) {
    report.outcome = Report::Outcome::Invalid;
    report.why = found.buildError;
    return report;
  }
  if (found.cleared) {
    report.outcome = Report::Outcome::Clearable;
    report.playsFound = found.clearing;
    report.firstPlay = found.play.name();
    report.seed = found.seed;
    report.script = found.result.script;
    // A cancel after the first clearing play still leaves a proven level.
    return report;
  }
  // The length limit in keepGoing acts only after a play has cleared, so it cannot show up here as
  // a cancel.
  report.outcome = found.stopped ? Report::Outcome::Cancelled : Report::Outcome::NotClearable;
  return report;
}

std::string verdictText(const Report& r) {
  switch (r.outcome) {
    case Report::Outcome::Clearable:
      return "Clearable \xE2\x80\x94 " + std::to_string(r.playsFound) + " plays found";
    case Report::Outcome::NotClearable:
      return "Not clearable: no play found within the search bounds (" + std::to_string(r.tried) +
             " plays tried)";
    case Report::Outcome::Invalid:
      return "Not valid: " + r.why;
    case Report::Outcome::Cancelled:
      return "Check cancelled";
    case Report::Outcome::Failed:
      break;
  }
  return "Check failed: " + r.why;
}

namespace {

// Accepts a whole decimal number within lo..hi and leaves out untouched otherwise, so a rejected
// value never reaches the budget. "3x" fails because end stops at the x, and an overflowing number
// fails the range test because strtol returns the limit of long.
bool readCount(const std::string& text, int lo, int hi, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// A message on one line of the protocol.
std::string oneLine(const std::string& s) { return engine::printable(s, 400); }

}  // namespace

// Returns 2 for bad arguments and 0 once a report is written, even when the level is invalid: the
// verdict travels in the output, not in the exit code.
int runCheckChild(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  std::string file;
  Budget budget;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--check-level" && hasValue) {
      file = args[++i];
    } else if (a == "--check-seeds" && hasValue && readCount(args[i + 1], 1, 100, budget.seeds)) {
      ++i;
    } else if (a == "--check-max-moves" && hasValue && readCount(args[i + 1], 0, 6, budget.maxMoves)) {
      ++i;
    } else {
      // A flag without a value or with one out of range also lands here, because its condition
      // fails as a whole. For "--check-seeds 0" the message names the flag, not the 0.
      std::fprintf(err,
                   "orcpass: --check-level FILE [--check-seeds 1..100] [--check-max-moves 0..6]: bad "
                   "argument \"%s\"\n",
                   engine::printable(a).c_str());
      return 2;
    }
  }
  if (file.empty()) {
    std::fprintf(err, "orcpass: flag \"--check-level\" needs a level file\n");
    return 2;
  }
  auto lv = loadLevelFile(file);
  if (!lv) {
    std::fprintf(out, "report invalid %s\nend\n", oneLine(lv.error().message()).c_str());
    std::fflush(out);
    return 0;
  }
  const auto level = std::make_shared<const LevelFile>(std::move(*lv));
  int shown = -1;
  const Report r = checkLevel(level, budget, [&](float done) {
    // A line per half percent is plenty for a bar.
    const int step = static_cast<int>(done * 200.0f);
    // Starting from -1 lets step 0 print as well. 0.500 and 0.503 both give step 100, so only the
    // first of them writes a line.
    if (step != shown) {
      shown = step;
      std::fprintf(out, "progress %.4f\n", static_cast<double>(done));
      // Output to a pipe is buffered in full blocks, so without the flush the bar would stand
      // still and then jump.
      std::fflush(out);
    }
    return true;
  });
  switch (r.outcome) {
    case Report::Outcome::Clearable: {
      // The play's name must stay free of spaces, as its commas keep it, because readLine takes it
      // as a single word.
      std::fprintf(out, "report clearable %d %d %d %s\n", r.playsFound, r.tried, r.seed, r.firstPlay.c_str());
      std::istringstream lines(r.script);
      for (std::string line; std::getline(lines, line);) std::fprintf(out, "script %s\n", line.c_str());
      break;
    }
    case Report::Outcome::NotClearable:
      std::fprintf(out, "report not-clearable %d\n", r.tried);
      break;
    default:
      std::fprintf(out, "report invalid %s\n", oneLine(r.why).c_str());
      break;
  }
  std::fprintf(out, "end\n");
  std::fflush(out);
  return 0;
}

// ---- the worker

Worker::Worker() {
#ifndef __EMSCRIPTEN__
  std::error_code ec;
  // On failure the path is left empty, and starting a check then ends in the "cannot start"
  // report.
  executable = std::filesystem::read_symlink("/proc/self/exe", ec).string();
#endif
}

// The thread uses this object's members, so it has to end first. Its loop looks at cancel_ at
// least about every 50 ms while waiting for output, which keeps the join short.
Worker::~Worker() {
  cancel();
  if (thread_.joinable()) thread_.join();
}

bool Worker::start(const std::string& levelText, const Budget& budget) {
  if (running_.load()) return false;
  // A finished thread stays joinable until joined, and assigning over a joinable std::thread
  // terminates the program.
  if (thread_.joinable()) thread_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    report_.reset();
  }
  cancel_ = false;
  progress_ = 0.0f;
#ifdef __EMSCRIPTEN__
  // The browser build has no threads or processes to search with.
  (void)levelText;
  (void)budget;
  std::lock_guard<std::mutex> lock(mutex_);
  report_ = Report{};
  report_->why = "checking needs the desktop game";
#else
  // Set before the thread exists: set afterwards, it could overwrite the false of a run that had
  // already finished and leave the worker busy for good.
  running_ = true;
  thread_ = std::thread(&Worker::run, this, levelText, budget);
#endif
  return true;
}

void Worker::cancel() { cancel_ = true; }

// Gives each report out once; nothing while a check runs or when there is none to collect.
std::optional<Report> Worker::takeReport() {
  if (running_.load()) return std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<Report> r = std::move(report_);
  // A moved-from optional still counts as holding a value, so without this the next call would
  // return an emptied report.
  report_.reset();
  return r;
}

namespace {

// One protocol line into the report.
[[maybe_unused]] void readLine(const std::string& line, Report& r, bool& ended,
                               std::atomic<float>& progress) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  if (word == "progress") {
    float p = 0.0f;
    // A number that cannot be read leaves the last progress standing.
    if (in >> p) progress = std::clamp(p, 0.0f, 1.0f);
  } else if (word == "report") {
    std::string kind;
    in >> kind;
    if (kind == "clearable") {
      // The fields follow the order printed by runCheckChild: "report clearable 3 42 1
      // pass-left,shoot" means 3 plays found, 42 tried, seed 1.
      r.outcome = Report::Outcome::Clearable;
      in >> r.playsFound >> r.tried >> r.seed >> r.firstPlay;
    } else if (kind == "not-clearable") {
      r.outcome = Report::Outcome::NotClearable;
      in >> r.tried;
    } else {
      r.outcome = Report::Outcome::Invalid;
      // Reads the rest of the line, since a reason contains spaces; std::ws drops the one after
      // the kind.
      std::getline(in >> std::ws, r.why);
    }
  } else if (word == "script") {
    // "script " is 7 characters long. Cutting by position instead of reading words keeps
    // indentation and empty script lines.
    r.script += line.size() > 7 ? line.substr(7) : std::string();
    r.script += '\n';
  } else if (word == "end") {
    ended = true;
  }
}

}  // namespace

// Takes its arguments by value because the thread may outlive the caller's copies. Whatever
// happens, it ends by storing a report and clearing running_.
void Worker::run(std::string levelText, Budget budget) {
  Report report;
  // Stands as the reason if the temporary directory or the pipe cannot be made.
  report.why = "the check could not run";
#ifndef __EMSCRIPTEN__
  namespace fs = std::filesystem;
  std::error_code ec;
  // The level goes to the child as a private file of its own.
  std::string dir = (fs::temp_directory_path(ec) / "orcpass-check-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
  std::vector<char> dirBuf(dir.begin(), dir.end());
  dirBuf.push_back('\0');
  int pipeFds[2] = {-1, -1};
  if (mkdtemp(dirBuf.data()) && pipe(pipeFds) == 0) {
    dir = dirBuf.data();
    const std::string file = dir + "/level.json";
    {
      // The block closes the stream, so the text is flushed to the file before the child opens it.
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << levelText;
    }
    const std::string seeds = std::to_string(budget.seeds), moves = std::to_string(budget.maxMoves);
    std::vector<std::string> argv = {executable, "--check-level",     file, "--check-seeds",
                                     seeds,      "--check-max-moves", moves};
    std::vector<char*> cargv;
    // These pointers reach into the strings of argv, which must therefore stay unchanged until the
    // spawn.
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in the child in this order: the pipe must become stdout before its original
    // descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns the error number itself, so the message below uses spawned and not
    // errno.
    const int spawned = posix_spawn(&pid, executable.c_str(), &actions, nullptr, cargv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process holds a write end open, read would never report the end of the output and
    // the loop would not finish.
    close(pipeFds[1]);
    if (spawned == 0) {
      bool ended = false, killed = false;
      std::string pending;
      char buf[4096];
      while (true) {
        // The child is reaped only after the loop, so its id cannot have passed to another process
        // here. The loop then runs on until the pipe closes.
        if (cancel_.load() && !killed) {
          kill(pid, SIGKILL);  // our own child, by its id
          killed = true;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        // The 50 ms limit brings the loop back to the cancel test even when the child prints
        // nothing.
        const int ready = poll(&p, 1, 50);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t got = read(pipeFds[0], buf, sizeof buf);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;  // the child is done (or gone)
        pending.append(buf, static_cast<size_t>(got));
        // A read can end mid-line: "progress 0.2" stays in pending until a later read brings "500"
        // and the newline.
        for (size_t at; (at = pending.find('\n')) != std::string::npos;) {
          readLine(pending.substr(0, at), report, ended, progress_);
          pending.erase(0, at + 1);
        }
      }
      int status = 0;
      // Collects the exit status so that no zombie remains; a signal only repeats the wait.
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      // A cancel wins even over a complete report, and the fresh Report drops whatever had been
      // read. Otherwise a missing "end" line means the child died early, so its partial output is
      // not taken as a verdict.
      if (killed)
        report = Report{}, report.outcome = Report::Outcome::Cancelled;
      else if (!ended)
        report.outcome = Report::Outcome::Failed, report.why = "the check stopped before its end";
    } else {
      report.why = "cannot start " + executable + " (" + std::strerror(spawned) + ")";
    }
    close(pipeFds[0]);
    fs::remove_all(dir, ec);
  }
#endif
  {
    std::lock_guard<std::mutex> lock(mutex_);
    report_ = std::move(report);
  }
  progress_ = 1.0f;
  // Comes last: whoever sees running_ false must already find the report stored.
  running_ = false;
}

}  // namespace level_check
