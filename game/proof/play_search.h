#pragma once
// The search for a play that clears a level: candidate plays (candidate_plays.h), fewest moves
// first, each with game seeds 1 to N, played headless in the real level scene (play_runner.h)
// until one scores. A start of moves that ended the play early is not played again with that
// seed. The level checker reports with it; the daily level is proven with it before it is
// offered. Bounded by a count of plays, so two runs of the same search end alike.
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/level_file.h"
#include "game/proof/candidate_plays.h"
#include "game/proof/play_runner.h"

namespace play_search {

struct SearchOptions {
  int seeds = 3;
  int maxMoves = 4;            // moves before the shot
  int maxPlays = 0;            // plays tried at most; 0: no bound
  bool survey = false;         // go on after the first clearing play, through every candidate
  std::string only;            // play only the candidate of this name ("" every one)
  std::FILE* trace = nullptr;  // every frame of every play, when set
  // Called after every play, with whether it was the first that cleared the level.
  std::function<void(const Candidate&, int seed, const PlayResult&, bool firstClear)> onPlay;
  // Asked before every candidate in the search's order (also those it passes over), with how far
  // through the search it is (0 to 1); false stops the search there (a cancel, a bound of its own).
  std::function<bool(const Candidate& next, float done)> keepGoing;
  // Set from another thread to end the search before its next play (it ends as out of plays).
  const std::atomic<bool>* stop = nullptr;
};

struct SearchResult {
  bool cleared = false;
  Candidate play;  // the first clearing play, and its seed and result
  int seed = 0;
  PlayResult result;
  int tried = 0;                    // plays played
  int clearing = 0;                 // of them, plays that cleared the level
  std::vector<int> clearingPasses;  // received passes of each clearing play (a survey gives all)
  bool outOfPlays = false;          // maxPlays ran out before the search was done
  bool stopped = false;             // keepGoing stopped it
  std::string buildError;           // the level scene could not be built
};

SearchResult searchClearingPlay(const std::shared_ptr<const LevelFile>& level, const SearchOptions& options);

}  // namespace play_search
