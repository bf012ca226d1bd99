/*
 * Measures how well a level's clearing plays survive imprecise input. A survey search first
 * collects each clearing play with its game seed, then every one is replayed with a number of
 * seeded jitters and the clears are counted. A build error ends the work before any replay.
 */
#include "game/proof/hand_score.h"

#include <utility>
#include <vector>

#include "game/proof/play_search.h"

namespace play_search {

uint32_t handJitterSeed(int play, int replay) {
  // Play 2, replay 3 gives 2 * 7919 + 3 + 1 = 15842. Pairs stay distinct as long as there are at
  // most 7919 replays per play.
  return static_cast<uint32_t>(play) * 7919u + static_cast<uint32_t>(replay) + 1u;
}

HandScore measureHandScore(const std::shared_ptr<const LevelFile>& level, const HandScoreOptions& o) {
  HandScore out;
  SearchOptions so;
  so.seeds = o.seeds;
  so.maxMoves = o.maxMoves;
  so.survey = true;
  size_t firstMoves = 0;
  std::vector<std::pair<Candidate, int>> clearing;
  so.onPlay = [&](const Candidate& c, int seed, const PlayResult& r, bool first) {
    if (first) firstMoves = c.moves.size();
    if (r.cleared) clearing.emplace_back(c, seed);
  };
  // Longer plays than the first clearing one are not what a player would look for.
  so.keepGoing = [&](const Candidate& next, float) {
    // 0 means nothing has cleared yet; it cannot be a real length, since a candidate holds at
    // least its shot.
    return firstMoves == 0 || next.moves.size() <= firstMoves;
  };
  const SearchResult found = searchClearingPlay(level, so);
  out.buildError = found.buildError;
  out.tried = found.tried;
  out.clearing = found.clearing;
  out.cleared = found.cleared;
  if (!out.buildError.empty()) return out;
  for (size_t p = 0; p < clearing.size(); ++p) {
    for (int j = 0; j < o.jitters; ++j) {
      HandJitter hand;
      hand.seed = handJitterSeed(static_cast<int>(p), j);
      hand.maxLate = o.maxLate;
      hand.maxOff = o.maxOff;
      const PlayResult r =
          runPlay(level, clearing[p].first, static_cast<uint32_t>(clearing[p].second), nullptr, &hand);
      ++out.jittered;
      if (r.cleared) ++out.stillCleared;
    }
  }
  return out;
}

}  // namespace play_search
