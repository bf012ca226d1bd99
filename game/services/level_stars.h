#pragma once
// Stars of a level: one for a goal, and one more for each of the level's two thresholds that the
// goal's received passes exceed. The thresholds are the level file's "starPasses".
#include <optional>

struct StarThresholds {
  int second = 0;  // received passes a goal must exceed for the second star
  int third = 0;   // and for the third (larger than `second`)
};

inline constexpr int kMaxStars = 3;

inline int starsForPlay(bool goal, int receivedPasses, const std::optional<StarThresholds>& t) {
  if (!goal) return 0;
  if (!t) return 1;
  return 1 + (receivedPasses > t->second ? 1 : 0) + (receivedPasses > t->third ? 1 : 0);
}
