// The goal's cheer on real plays: after a goal every unit of the player's side takes the "Cheer"
// state (drawn as jumps with the arms up, at full strength); after the ball goes out nobody does.
#include "game/playscreen/celebration.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/poses.h"
#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(std::string(ORC_CONTENT_DIR) + "/../" + path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(Celebration, AGoalIsCheeredByTheWholeSideAndAnOutIsNot) {
  struct Case {
    int level;
    const char* script;
    const char* endEvent;
    bool cheer;
  };
  for (const Case c : {Case{2, "tests/e2e/data/events/level02.script", "goal", true},
                       Case{1, "tools/lookbook/out.script", "out_line", false}}) {
    PlayTestContext play(c.level);
    ASSERT_TRUE(play.built()) << play.buildError();
    play.setScript(readFile(c.script));
    ASSERT_TRUE(play.runUntil([&] { return play.count(c.endEvent) > 0; }, 20.0f)) << c.endEvent;
    play.runFrames(20);
    for (int i = 0; i < BallCS::P_U_COUNT; ++i) {
      auto* unit = dynamic_cast<PlayerUnitCS*>(play.ball().TakePlayerUnitCs(i));
      ASSERT_NE(unit, nullptr);
      const engine::Animator* anim = unit->ani_anim.get();
      ASSERT_NE(anim, nullptr);
      EXPECT_EQ(anim->currentState() == CelebrationCS::CHEER_STATE, c.cheer) << c.endEvent << ", unit " << i;
      if (c.cheer) EXPECT_EQ(anim->amount, 1.0f) << "a cheer shows in full, standing or not";
    }
  }
  // The pose: off the ground and arms above the shoulders during a jump.
  const engine::Pose p = engine::animationPose(CelebrationCS::CHEER_STATE, 0.3f);
  EXPECT_GT(p.body[3][1], 0.3f);
  EXPECT_GT(p.limb[engine::Pose::ArmL], 2.0f);
  EXPECT_GT(p.limb[engine::Pose::ArmR], 2.0f);
}

}  // namespace
