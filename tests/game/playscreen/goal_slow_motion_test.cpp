// The goal's slow motion on level 2's known play: the drawn ball hangs at the line, then lags the
// real ball into the net and is back with it before the result dialog; the net is pushed by the
// drawn ball. None of it reaches the play: with the slow motion and the celebration's camera cut
// switched off the same play gives the same events, line for line, and the same ball.
#include "game/playscreen/goal_slow_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/match/camera_follow.h"
#include "game/match/goal_net.h"
#include "game/playscreen/celebration.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

std::string knownPlay(const char* level) {
  std::ifstream in(std::string(ORC_CONTENT_DIR) + "/../tests/e2e/data/events/" + level + ".script");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(GoalSlowMotion, HoldsThenSlowsThenCatchesUpBeforeTheDialog) {
  using G = GoalSlowMotionCS;
  EXPECT_EQ(G::ShownTime(0.0f), 0.0f);
  EXPECT_EQ(G::ShownTime(G::HOLD_SECONDS * 0.9f), 0.0f) << "the hit-stop";
  const float mid = G::HOLD_SECONDS + 0.5f * G::SLOW_SECONDS;
  EXPECT_NEAR(G::ShownTime(mid), 0.5f * G::SLOW_SECONDS * G::SLOW_RATE, 1e-5f);
  float last = 0.0f, back = -1.0f;
  for (float t = 0.0f; t < 2.0f; t += 1.0f / 240.0f) {
    const float d = G::ShownTime(t);
    EXPECT_GE(d, last) << "the drawn ball never goes back, at " << t;
    EXPECT_LE(d, t + 1e-6f) << "nor runs ahead of the play, at " << t;
    if (back < 0.0f && t > G::HOLD_SECONDS && d >= t) back = t;
    last = d;
  }
  EXPECT_GT(back, G::HOLD_SECONDS + G::SLOW_SECONDS);
  EXPECT_LT(back, 1.05f) << "the drawn ball is back before the result dialog (about 1.1 s)";
}

struct PlayRun {
  std::vector<std::string> lines;
  engine::Vec3 ballAtEnd{0.0f};
};

// Level 2's known play to its result, with the goal's presentation on or off.
PlayRun play(bool presented, const std::function<void(PlayTestContext&)>& watch = {}) {
  PlayTestContext ctx(2);
  EXPECT_TRUE(ctx.built()) << ctx.buildError();
  if (!presented) {
    ctx.world().findObjectOfType<GoalSlowMotionCS>()->setEnabled(false);
    ctx.world().findObjectOfType<CelebrationCS>()->cs_camera.reset();
  }
  ctx.setScript(knownPlay("level02"));
  ctx.runUntil(
      [&] {
        if (watch) watch(ctx);
        return ctx.count("result") > 0;
      },
      20.0f);
  return {ctx.eventLines(), ctx.ball().transform().position()};
}

TEST(GoalSlowMotion, TheDrawnBallLagsIntoTheNetAndThePlayIsUntouched) {
  float mostBehind = 0.0f;
  bool held = false, netSlowed = false, backAtResult = false;
  const PlayRun shown = play(true, [&](PlayTestContext& ctx) {
    const auto* slow = ctx.world().findObjectOfType<GoalSlowMotionCS>();
    const auto* mesh = ctx.ball().gameObject().getComponent<engine::MeshRenderer>();
    const auto* net = ctx.world().findObjectOfType<GoalNetCS>();
    if (!slow || !mesh || !net) return;
    if (slow->slowing()) {
      mostBehind = std::max(mostBehind, glm::length(mesh->offset));
      held = held || net->shownRate == 0.0f;
      netSlowed = netSlowed || (net->shownRate > 0.0f && net->shownRate < 1.0f);
    }
    if (ctx.count("result") > 0) backAtResult = !slow->slowing() && glm::length(mesh->offset) < 1e-6f;
  });
  EXPECT_GT(mostBehind, 0.3f) << "the drawn ball falls behind the real one (metres)";
  EXPECT_TRUE(held) << "a hit-stop at the line";
  EXPECT_TRUE(netSlowed) << "the net springs on the slowed clock";
  EXPECT_TRUE(backAtResult) << "drawn where the play has it once the dialog opens";

  const PlayRun plain = play(false);
  ASSERT_FALSE(plain.lines.empty());
  EXPECT_EQ(shown.lines, plain.lines) << "the same events, frame for frame";
  EXPECT_EQ(shown.ballAtEnd, plain.ballAtEnd);
}

TEST(GoalSlowMotion, TheCameraTakesInTheGoalMouthThenCutsToTheSidesCheer) {
  PlayTestContext ctx(2);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.setScript(knownPlay("level02"));
  auto* follow = ctx.world().findObjectOfType<CameraFollowCS>();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->tr_target.get(), &ctx.ball().transform());
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("goal") > 0; }, 20.0f));
  ctx.step();
  // The ball into the net first, the camera easing back to take in the goal mouth.
  const engine::Transform* view = follow->tr_target.get();
  ASSERT_NE(view, nullptr);
  EXPECT_NE(view, &ctx.ball().transform());
  EXPECT_FLOAT_EQ(view->position().z, ctx.ball().fieldEndPosZ() + CelebrationCS::GOAL_VIEW_IN)
      << "at 16:9, where a ball in the net lies";
  EXPECT_FLOAT_EQ(view->position().x,
                  0.5f * (ctx.ball().goalpostLeftPosX() + ctx.ball().goalpostRightPosX()));
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("result") > 0; }, 3.0f));
  const engine::Transform* target = follow->tr_target.get();
  ASSERT_NE(target, nullptr);
  EXPECT_NE(target, &ctx.ball().transform());
  // The side's most advanced unit, shown with its cheer.
  float ahead = -1e9f;
  for (int i = 0; i < BallCS::P_U_COUNT; ++i) ahead = std::max(ahead, ctx.unit(i)->transform().position().z);
  EXPECT_FLOAT_EQ(target->position().z, ahead);
  const auto* cam = ctx.world().findObjectOfType<engine::Camera>();
  ASSERT_NE(cam, nullptr);
  const engine::Vec3 onScreen = cam->worldToScreenPoint(target->position(), 1280, 720);
  EXPECT_GT(onScreen.x, 0.0f);
  EXPECT_LT(onScreen.x, 1280.0f);
  EXPECT_GT(onScreen.y, 0.0f);
  EXPECT_LT(onScreen.y, 720.0f);
}

}  // namespace
