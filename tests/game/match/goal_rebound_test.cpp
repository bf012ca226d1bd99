// The goal's frame against a real shot, in a real level scene: the posts and the crossbar throw
// a fast ball back (the ball's bounciness 0.8 and the posts' 0.9 meet at 0.85), so the rebound
// rule gets a fast rebound that still has a distance to run; the net stops a ball going through.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/rigid_body.h"
#include "game/match/ball.h"
#include "game/match/goal_post.h"
#include "tests/game/scenario/play_test_context.h"

using engine::Vec3;

namespace {

constexpr float kPostRadius = 0.12f;
constexpr float kBallRadius = 0.24f;
constexpr float kRestitution = 0.85f;  // (0.8 + 0.9) / 2
// Below this a rebound has no distance of its own and just rolls (the rebound rule).
constexpr float kFastRebound = 10.0f;

// A short empty pitch: the goal line at z = 12, the units far behind.
std::unique_ptr<PlayTestContext> emptyPitch() {
  auto ctx = PlayTestContext::fromJson(
      R"({ "lvNum": 4, "ball": { "position": [0, 0.1, 0] }, "fieldLength": 30,
           "leftUnitPos": null, "rightUnitPos": null, "opponents": [] })");
  if (ctx) ctx->runFrames(2);
  return ctx;
}

struct Shot {
  Vec3 velocity;   // the first velocity that points away from where it came from
  Vec3 atRebound;  // the ball's position in that frame
  bool rebounded = false;
};

// Puts the ball at `from` as a player's kick at `velocity` and runs until it comes back.
Shot shoot(PlayTestContext& ctx, Vec3 from, Vec3 velocity) {
  BallCS& ball = ctx.ball();
  auto* rb = ball.gameObject().getComponent<engine::RigidBody>();
  const float speed = engine::math::length(velocity);
  const Vec3 dir = velocity / speed;
  ball.DoKick(UnitSideType::Players, (speed - 18.0f) / 0.8f, dir);  // a kick of that speed
  rb->setPosition(from);
  rb->setVelocity(velocity);
  Shot s;
  for (int f = 0; f < 40 && !s.rebounded; ++f) {
    ctx.step();
    const Vec3 v = rb->velocity();
    if (glm::dot(v, dir) < 0.0f) {
      s = {v, ball.curruntPosition(), true};
    }
  }
  return s;
}

}  // namespace

// Three speeds, each head-on and at two angles of incidence (the aim passes beside the post's
// axis by `offset`, the touch radius being 0.36).
TEST(GoalRebound, APostThrowsTheBallBackWithItsBouncinessAndTheReboundKeepsADistance) {
  struct Case {
    float speed, offset;
  };
  const Case cases[] = {{30, 0.0f},   {30, 0.15f}, {30, -0.25f}, {50, 0.0f},  {50, 0.15f},
                        {50, -0.25f}, {84, 0.0f},  {84, 0.15f},  {84, -0.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + " offset " + std::to_string(c.offset));
    auto ctx = emptyPitch();
    ASSERT_TRUE(ctx && ctx->built());
    BallCS& ball = ctx->ball();
    const float y = ball.curruntPosition().y;
    const Vec3 post(GoalPostCS::GOALPOST_HALF_WIDTH + kPostRadius, y, ball.fieldEndPosZ());
    const Vec3 dir(0.0f, 0.0f, 1.0f);
    const Shot s = shoot(*ctx, post + Vec3(c.offset, 0.0f, -6.0f), dir * c.speed);
    ASSERT_TRUE(s.rebounded) << "the ball never came off the post";

    // The normal at the touch, from the post's axis to the ball's centre.
    const Vec3 n = engine::math::normalized(engine::math::horizontal(s.atRebound - post));
    const Vec3 in = dir * c.speed;
    const float inNormal = glm::dot(in, n);
    const Vec3 inSide = in - n * inNormal;
    const Vec3 out = engine::math::horizontal(s.velocity);
    EXPECT_NEAR(glm::dot(out, n), -kRestitution * inNormal, 0.05f * c.speed) << "normal speed";
    EXPECT_NEAR(engine::math::length(out - n * glm::dot(out, n)), engine::math::length(inSide),
                0.05f * c.speed)
        << "sideways speed kept";
    EXPECT_GT(engine::math::length(out), kFastRebound);

    // The rebound rule took the fast branch: a distance to run, away from the goal.
    ctx->runFrames(3);
    EXPECT_EQ(ball.currState(), BallStateType::PlayerKicked);
    EXPECT_GT(ball.distTokickDest(), 0.0f);
    EXPECT_LT(ball.kickedBallDir().z, 0.0f);
  }
}

TEST(GoalRebound, TheCrossbarThrowsABallBackAndTheNetHoldsOne) {
  {
    auto ctx = emptyPitch();
    ASSERT_TRUE(ctx && ctx->built());
    const float E = ctx->ball().fieldEndPosZ();
    const Shot s = shoot(*ctx, Vec3(0.0f, GoalPostCS::GOALPOST_HEIGHT, E - 3.0f), Vec3(0.0f, 0.0f, 50.0f));
    ASSERT_TRUE(s.rebounded) << "the ball went through the crossbar";
    EXPECT_LT(s.velocity.z, -kRestitution * 50.0f * 0.9f);
  }
  {
    // A shot into the middle of the goal: scored, and the net (4 deep) stops it.
    auto ctx = emptyPitch();
    ASSERT_TRUE(ctx && ctx->built());
    BallCS& ball = ctx->ball();
    const float E = ball.fieldEndPosZ();
    shoot(*ctx, Vec3(0.0f, ball.curruntPosition().y, E - 3.0f), Vec3(0.0f, 0.0f, 84.0f));
    ctx->runSeconds(1.0f);
    EXPECT_EQ(ctx->count("goal"), 1);
    EXPECT_LT(ball.curruntPosition().z, E + GoalPostCS::GOALPOST_DEPTH + kBallRadius);
  }
}
