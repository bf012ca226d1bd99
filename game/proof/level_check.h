#pragma once
// The editor's "Check": the level checker's search (play_search.h) on one level, reporting how
// many plays clear it. The search plays whole levels headless in worlds of its own, and the game
// keeps process-wide state (its event feed, the run managers), so the editor runs it in a child
// copy of the game (`orcpass --check-level FILE`) driven by a worker thread: the frame only reads
// the worker's progress and its report, and a cancel ends the child at once.
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/levels/level_file.h"

namespace level_check {

struct Budget {
  int seeds = 3;     // game seeds 1..N for every candidate play
  int maxMoves = 4;  // moves before the shot
};

struct Report {
  enum class Outcome { Clearable, NotClearable, Invalid, Cancelled, Failed };
  Outcome outcome = Outcome::Failed;
  int playsFound = 0;     // clearing plays with as few moves as the first one, over every seed
  int tried = 0;          // plays played
  std::string firstPlay;  // the first clearing play's name ("pass-left,shoot")
  int seed = 0;           // and its seed
  std::string script;     // and its input script (replays it in the level)
  std::string why;        // the level's fault (Invalid), or what went wrong (Failed)
};

// Searches in this process. `progress` is called with 0..1 before every candidate; returning
// false stops the search (the report is then Cancelled). After the first clearing play the
// search finishes the plays with that many moves and stops.
Report checkLevel(const std::shared_ptr<const LevelFile>& level, const Budget& budget,
                  const std::function<bool(float)>& progress = nullptr);

// The line the player reads: "Clearable — N plays found", or why not.
std::string verdictText(const Report& report);

// `orcpass --check-level FILE [--check-seeds N] [--check-max-moves N]`: the child's side. Writes
// "progress P" lines while it searches, then the report (see level_check.cpp); exit code 0 when
// a report was written, 2 on bad arguments.
int runCheckChild(const std::vector<std::string>& args, std::FILE* out, std::FILE* err);

// Runs one check at a time in a child process of `executable` (the running game by default).
class Worker {
 public:
  Worker();
  ~Worker();  // cancels a running check and waits for its thread
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  std::string executable;  // the game binary to run as the child

  // Starts checking the level text; false while a check runs.
  bool start(const std::string& levelText, const Budget& budget = {});
  void cancel();  // the report becomes Cancelled
  bool running() const { return running_.load(); }
  float progress() const { return progress_.load(); }
  // The report of the check that ended, once; nullopt while it runs or when taken.
  std::optional<Report> takeReport();

 private:
  void run(std::string levelText, Budget budget);

  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> cancel_{false};
  std::atomic<float> progress_{0.0f};
  std::mutex mutex_;
  std::optional<Report> report_;
};

}  // namespace level_check
