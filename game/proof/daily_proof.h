#pragma once
// The day's level is offered only once the play search (play_search.h) has found a play that
// clears it; a level it cannot prove is made again from the next seed, a bounded number of
// times, and then the shipped level of the same number stands in. Every bound counts plays, not
// seconds, so every device ends on the same level.
#include <atomic>
#include <memory>
#include <string>

#include "game/levels/daily_date.h"
#include "game/levels/daily_level.h"
#include "game/levels/level_file.h"
#include "game/proof/play_search.h"

// How hard the search tries before a day's level is given up.
struct DailyProofBudget {
  int attempts = 12;   // levels made (the first seed, then the next ones)
  int seeds = 2;       // game seeds 1..N per candidate play
  int maxMoves = 3;    // moves before the shot
  int maxPlays = 600;  // candidate plays per level made
  // Set from another thread to give up at once: no level, not even the fallback.
  const std::atomic<bool>* stop = nullptr;
};

struct DailyLevel {
  std::shared_ptr<const LevelFile> level;  // carries the date in its `daily`
  std::string text;                        // the level file (the shipped one's on a fallback)
  int attempts = 0;                        // levels made; 1 when the first was proven
  bool fallback = false;                   // no made level was proven: a shipped level stands in
  play_search::SearchResult proof;         // the search that cleared it (empty on a fallback)
  int playsTried = 0;                      // candidate plays over every attempt
};

// The text a day's level is kept as (the save folder's cache, levelcheck's --write-daily): the
// made level's own bytes, or on a fallback the shipped level's with the day added. Empty when
// there is no level.
std::string dailyFileText(const DailyLevel& daily, const DailyDate& date);

// The day's level, proven clearable (or the fallback). Plays run headless in worlds of their
// own; call it before the run's world exists.
DailyLevel provenDailyLevel(const DailyDate& date, const DailyProofBudget& budget = {});
