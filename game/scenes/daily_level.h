#pragma once
// The daily level: one new level a day, made from the date alone (the seed is the day's number,
// the numbers come from the game's Random), within the ranges the opponent-kind table allows and
// the shipped levels use, harder from Monday to Sunday. A day's level is offered only once the
// play search (play_search.h) has found a play that clears it; a level it cannot prove is made
// again from the next seed, a bounded number of times, and then the shipped level of the same
// number stands in. Every bound counts plays, not seconds, so every device ends on the same level.
#include <atomic>
#include <memory>
#include <string>

#include "game/scenes/daily_date.h"
#include "game/scenes/level_file.h"
#include "game/scenes/play_search.h"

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

// The level number a day's level plays as (its gold and its label): from 2 on Monday up to 26
// on Sunday, and the shipped level that stands in for it.
int dailyLevelNumber(const DailyDate& date);

// The level file made for the date with the given attempt (0 first): JSON text that parses with
// parseLevelFile. The same date and attempt give the same bytes.
std::string makeDailyLevelText(const DailyDate& date, int attempt);

// The day's level, proven clearable (or the fallback). Plays run headless in worlds of their
// own; call it before the run's world exists.
DailyLevel provenDailyLevel(const DailyDate& date, const DailyProofBudget& budget = {});
