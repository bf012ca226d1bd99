#include "game/proof/play_search.h"

#include <set>

namespace play_search {

namespace {
std::string prefixKey(const Candidate& c, int moves) {
  std::string k;
  for (int i = 0; i < moves; ++i) k += c.moves[static_cast<size_t>(i)].name() + ",";
  return k;
}
}  // namespace

SearchResult searchClearingPlay(const std::shared_ptr<const LevelFile>& level, const SearchOptions& o) {
  SearchResult out;
  const std::vector<Candidate> plays = candidatePlays(o.maxMoves);
  // Per seed, the starts of plays that ended before their next move: every play that begins
  // with the same moves ends the same way, so it is not played again.
  std::vector<std::set<std::string>> dead(static_cast<size_t>(o.seeds));
  const float positions = static_cast<float>(plays.size()) * static_cast<float>(o.seeds);
  float position = 0.0f;
  for (int moves = 1; moves <= o.maxMoves + 1; ++moves) {
    for (int s = 1; s <= o.seeds; ++s) {
      std::set<std::string>& deadStarts = dead[static_cast<size_t>(s - 1)];
      for (const Candidate& c : plays) {
        const int n = static_cast<int>(c.moves.size());
        if (n != moves) continue;
        if (o.keepGoing && !o.keepGoing(c, position / positions)) {
          out.stopped = true;
          return out;
        }
        position += 1.0f;
        bool skip = false;
        for (int k = 1; k < n && !skip; ++k) skip = deadStarts.count(prefixKey(c, k)) > 0;
        skip = skip || deadStarts.count(prefixKey(c, n - 1) + "shots") > 0;
        if (skip || (!o.only.empty() && c.name() != o.only)) continue;
        if ((o.maxPlays > 0 && out.tried >= o.maxPlays) || (o.stop && o.stop->load())) {
          out.outOfPlays = true;
          return out;
        }
        ++out.tried;
        const PlayResult r = runPlay(level, c, static_cast<uint32_t>(s), o.trace);
        if (!r.buildError.empty()) {
          out.buildError = r.buildError;
          return out;
        }
        const bool first = r.cleared && !out.cleared;
        if (o.onPlay) o.onPlay(c, s, r, first);
        if (r.cleared) {
          ++out.clearing;
          out.clearingPasses.push_back(r.receivedPasses);
          if (first) {
            out.cleared = true;
            out.play = c;
            out.seed = s;
            out.result = r;
          }
          if (!o.survey) return out;
          continue;
        }
        if (r.movesGiven < n) deadStarts.insert(prefixKey(c, r.movesGiven));
        // No shot could reach the goal after these moves: the other shots need not be played.
        if (r.goalOutOfReach) deadStarts.insert(prefixKey(c, n - 1) + "shots");
      }
    }
  }
  return out;
}

}  // namespace play_search
