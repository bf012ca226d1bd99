#pragma once
// The benches' crowd: a long pitch with n opponents, 2 in 5 field orcs, 1 in 3 line keepers, the
// rest round keepers and goalkeepers (which all take their spot in front of the goal), spaced
// 2.5 apart up the pitch from `firstZ`, across x at random (seeded, so every run builds the same).
#include <string>

#include "engine/core/random.h"
#include "game/levels/level_file.h"
#include "game/levels/opponent_kinds.h"

namespace bench_levels {

inline LevelFile crowdLevel(int n, float firstZ = 10.0f) {
  LevelFile lv;
  lv.source = "bench";
  lv.lvNum = 4;
  const float spacing = 2.5f;
  lv.fieldLength = 50.0f + firstZ + spacing * static_cast<float>(n);
  lv.fieldWidth = 60.0f;
  engine::Random rnd(7);
  for (int i = 0; i < n; ++i) {
    OpponentSpec s;
    const int k = i % 15;
    s.kind = findOpponentKind(k < 6    ? UnitCharType::Opp1
                              : k < 11 ? UnitCharType::LineKeeperOrc
                              : k < 14 ? UnitCharType::RoundKeeperOrc
                                       : UnitCharType::GoalKeeper);
    s.position = engine::Vec3(rnd.range(-25.0f, 25.0f), 0.05f, firstZ + spacing * static_cast<float>(i));
    s.facingY = 180.0f;
    s.where = "opponents[" + std::to_string(i) + "]";
    lv.opponents.push_back(std::move(s));
  }
  return lv;
}

}  // namespace bench_levels
