#pragma once
// How hard a level is for a hand rather than for a frame-perfect search: the plays that clear it
// (the search's candidates with as few moves as the first clearing one, over every seed) are each
// played again several times with a person's imprecision (play_runner.h, HandJitter); the share of
// those jittered plays that still clear is the level's hand score.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/levels/level_file.h"
#include "game/proof/play_runner.h"

namespace play_search {

struct HandScoreOptions {
  int seeds = 1;     // game seeds 1..N for every candidate play
  int maxMoves = 4;  // moves before the shot
  int jitters = 40;  // jittered replays of every clearing play
  float maxLate = 0.25f;
  float maxOff = 1.5f;
};

struct HandScore {
  bool cleared = false;  // a candidate play cleared the level
  int tried = 0;         // candidate plays played by the search
  int clearing = 0;      // of them, plays that cleared it
  int jittered = 0;      // jittered replays played
  int stillCleared = 0;  // of them, replays that still cleared it
  std::string buildError;

  // The share of the search's plays that cleared the level.
  double surveyShare() const { return tried > 0 ? static_cast<double>(clearing) / tried : 0.0; }
  double handScore() const { return jittered > 0 ? static_cast<double>(stillCleared) / jittered : 0.0; }
};

// The jitter seed of replay `replay` (0-based) of clearing play `play` (0-based): distinct for
// every pair, and the same from run to run.
uint32_t handJitterSeed(int play, int replay);

HandScore measureHandScore(const std::shared_ptr<const LevelFile>& level, const HandScoreOptions& options);

}  // namespace play_search
