// A level whose ball does not start at x = 0, played in a real scene: the goal is drawn over
// the ball's x, and shots are judged (and the goal effects placed) by that drawn goal.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/rigid_body.h"
#include "game/match/ball.h"
#include "game/match/goal_post.h"
#include "game/playscreen/effect_destroy.h"
#include "game/scenes/level_scene.h"
#include "tests/game/scenario/play_test_context.h"

using engine::Vec3;

TEST(GoalCentre, ShotsAreJudgedByTheGoalTheLevelDraws) {
  struct Case {
    float x;  // where the shot crosses the goal line
    bool goal;
    const char* why;
  };
  // The ball starts at x = 10: the goal stands from x = 3 to x = 17.
  const Case cases[] = {
      {10.0f, true, "the middle of the drawn goal"},
      {15.5f, true, "inside the drawn goal, outside x = -7..7"},
      {2.0f, false, "inside x = -7..7 but beside the drawn goal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    auto ctx = PlayTestContext::fromJson(
        R"({ "lvNum": 4, "ball": { "position": [10, 0.1, 0] }, "fieldLength": 30,
             "leftUnitPos": null, "rightUnitPos": null, "opponents": [] })");
    ASSERT_TRUE(ctx && ctx->built());
    ctx->runFrames(2);
    BallCS& ball = ctx->ball();
    ball.isPlayStarted(true);
    const engine::GameObject* goal = ctx->object(level_scene::kGoal);
    ASSERT_NE(goal, nullptr);
    EXPECT_FLOAT_EQ(goal->transform().position().x, 10.0f) << "the goal is drawn over the ball";

    auto* rb = ball.gameObject().getComponent<engine::RigidBody>();
    ball.DoKick(UnitSideType::Players, 20.0f, Vec3(0, 0, 1));
    rb->setPosition(Vec3(c.x, ball.curruntPosition().y, ball.fieldEndPosZ() - 3.0f));
    rb->setVelocity(Vec3(0, 0, 34));
    ctx->runSeconds(0.5f);
    EXPECT_EQ(ctx->count("goal"), c.goal ? 1 : 0);
    EXPECT_EQ(ball.currState(), c.goal ? BallStateType::GoalIn : BallStateType::OutLined);
    if (c.goal) {
      // The two goal effects stand either side of the goal's middle.
      std::vector<float> xs;
      for (EffectDestroyCS* fx : ctx->world().findObjectsOfType<EffectDestroyCS>(true))
        xs.push_back(fx->transform().position().x);
      ASSERT_EQ(xs.size(), 2u);
      EXPECT_NEAR(xs[0] + xs[1], 20.0f, 1e-4f);
      EXPECT_NEAR(std::abs(xs[0] - xs[1]), 5.6f, 1e-4f);
    }
  }
}
