// Playing level 1 without a mouse: the aim point that keys, D-pad and stick move, the pass that
// Space or A makes there through the same pointer a mouse press is, and the pause on Escape or
// Start that Escape or B takes back.
#include "game/playscreen/key_aim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/focus.h"
#include "game/match/ball.h"
#include "game/playscreen/play_ui.h"
#include "tests/game/scenario/play_test_context.h"

namespace {
KeyAimCS& aimOf(PlayTestContext& ctx) {
  KeyAimCS* aim = ctx.world().findObjectOfType<KeyAimCS>(true);
  EXPECT_NE(aim, nullptr);
  return *aim;
}
}  // namespace

TEST(KeyAim, KeysPadAndStickMoveThePointAndThePassGoesThere) {
  struct Case {
    const char* name;
    const char* hold;     // at 0.20 s
    const char* release;  // at 1.20 s
    const char* press;    // at 1.50 s
    const char* let;      // at 1.60 s
  } cases[] = {
      {"keyboard", "key down left", "key up left", "key down space", "key up space"},
      {"D-pad", "pad down left", "pad up left", "pad down a", "pad up a"},
      {"stick", "pad stick -1 0", "pad stick 0 0", "pad down a", "pad up a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayTestContext ctx(1);
    ASSERT_TRUE(ctx.built());
    ctx.setScript(std::string("0.00 pad added\n0.20 ") + c.hold + "\n1.20 " + c.release + "\n1.50 " +
                  c.press + "\n1.60 " + c.let + "\n");
    ctx.runSeconds(1.4f);
    KeyAimCS& aim = aimOf(ctx);
    const engine::Vec3 start = ctx.ball().transform().position();
    // One second of a full left at AIM_SPEED, give or take a frame.
    EXPECT_NEAR(aim.aimPoint().x, start.x - KeyAimCS::AIM_SPEED, 0.5f);
    EXPECT_NEAR(aim.aimPoint().z, start.z + KeyAimCS::START_AHEAD, 0.01f);
    ASSERT_NE(ctx.object("KeyAimMark"), nullptr) << "drawn once a key or pad has been used";
    EXPECT_EQ(ctx.count("play_started"), 0) << "moving the point starts nothing";
    const engine::Vec3 aimed = aim.aimPoint();
    ctx.runSeconds(2.0f);
    EXPECT_EQ(ctx.count("play_started"), 1) << "the press starts the play, as a first touch does";
    auto kick = ctx.first("kick");
    ASSERT_TRUE(kick.has_value());
    const float dx = (*kick)["dest"][0].get<float>() - aimed.x,
                dz = (*kick)["dest"][1].get<float>() - aimed.z;
    EXPECT_LT(std::sqrt(dx * dx + dz * dz), 3.0f) << "the kick goes toward the aim point";
    EXPECT_EQ(ctx.count("pass_received"), 1) << "the left team-mate takes it";
  }
}

TEST(KeyAim, TheMarkStaysHiddenInAMousePlay) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  ctx.runSeconds(0.3f);
  ctx.tapPitch(-15.0f, 15.0f);
  ctx.runSeconds(1.0f);
  EXPECT_EQ(ctx.count("kick"), 1);
  EXPECT_EQ(ctx.object("KeyAimMark"), nullptr) << "no key was used: nothing more on the pitch";
}

TEST(KeyAim, EscapeOrStartPausesAndEscapeOrBResumes) {
  struct Case {
    const char* pause;
    const char* resume;
  } cases[] = {{"key down escape\n0.75 key up escape", "key down escape\n1.55 key up escape"},
               {"pad down start\n0.75 pad up start", "pad down b\n1.55 pad up b"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pause);
    PlayTestContext ctx(1);
    ASSERT_TRUE(ctx.built());
    // The play starts with a pass, then the pause comes while it runs.
    ctx.setScript(std::string("0.20 key down space\n0.30 key up space\n0.70 ") + c.pause + "\n1.50 " +
                  c.resume + "\n");
    ctx.runSeconds(1.0f);
    EXPECT_EQ(ctx.ui().currentState(), PlayingState::Paused);
    EXPECT_FALSE(ctx.world().input().keyPointerOn()) << "the keys are the pause menu's now";
    EXPECT_EQ(ctx.object("KeyAimMark"), nullptr) << "hidden under the pause";
    ctx.runSeconds(0.7f);
    EXPECT_EQ(ctx.ui().currentState(), PlayingState::InputStarted);
    EXPECT_EQ(ctx.count("resumed"), 1);
    EXPECT_TRUE(ctx.world().input().keyPointerOn());
  }
}
