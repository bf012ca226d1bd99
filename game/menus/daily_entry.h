#pragma once
// Today's daily level on the home screen. Proving a day's level clearable (game/proof/daily_proof.h) takes
// seconds, so it runs on a worker thread, in worlds of its own, while the home screen goes on;
// the proven level is kept in the save folder (daily/daily-<date>.json, the bytes levelcheck's
// --write-daily writes), so a later start offers it at once. The worker plays in worlds of its
// own, and the run managers and game events belong to a world (its run state), so nothing it
// plays reaches the player's run.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "game/levels/daily_date.h"
#include "game/levels/level_file.h"
#include "game/proof/daily_proof.h"

class MainSceneCS;

class DailyProver {
 public:
  enum class State { Idle, Checking, Ready };

  // The run's one prover, kept by the current world; stopped at the end of the run.
  static DailyProver& shared();
  DailyProver() = default;
  ~DailyProver() { stop(); }
  DailyProver(const DailyProver&) = delete;
  DailyProver& operator=(const DailyProver&) = delete;

  // Offers `date`'s level: the cached one in `cacheDir` (empty: none) at once, else one proven
  // on the worker. Nothing happens when that date is already ready or being proven.
  void start(const DailyDate& date, const std::filesystem::path& cacheDir,
             const DailyProofBudget& budget = {});
  State state() const { return static_cast<State>(state_.load()); }
  // The day's level once Ready (else empty).
  std::shared_ptr<const LevelFile> level() const;
  // Asks a running proof to stop and waits for it: the run is ending. No level is cached then.
  void stop();

  // Where a day's level is kept.
  static std::filesystem::path cacheFile(const std::filesystem::path& cacheDir, const DailyDate& date);
  // A cached level for the date, checked like any level file and against the levels the date
  // makes (one of the first `attempts`, or the stand-in); empty when there is none or it is not
  // that day's.
  static std::shared_ptr<const LevelFile> readCache(const std::filesystem::path& cacheDir,
                                                    const DailyDate& date,
                                                    int attempts = DailyProofBudget{}.attempts);

 private:
  void prove(DailyDate date, std::filesystem::path cacheDir, DailyProofBudget budget);

  mutable std::mutex mutex_;
  std::thread worker_;
  std::atomic<bool> cancel_{false};
  std::atomic<int> state_{static_cast<int>(State::Idle)};
  std::shared_ptr<const LevelFile> level_;
  std::optional<DailyDate> date_;
};

// The day the home screen's entry offers, set by the run from the system's date (or --today);
// unset, the home screen has no daily entry (tests, tools, the browser build). These are the
// current world's.
void setDailyToday(std::optional<DailyDate> date);
std::optional<DailyDate> dailyToday();

// The daily level that the level scene of its number plays, set by the entry as it starts it
// (replay plays it again) and cleared when the home screen is built.
void setDailyPlay(std::shared_ptr<const LevelFile> level);
std::shared_ptr<const LevelFile> dailyPlay();

// The entry on the home menu: a button that reads "checking…" until the day's level is proven.
void buildDailyEntry(engine::World& w, engine::Transform* menu, engine::Ref<MainSceneCS> home);
