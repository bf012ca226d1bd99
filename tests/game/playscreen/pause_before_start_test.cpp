// The pause button is drawn from the level's first frame, so everything that pauses works from
// then on too: a press on the drawn button (mouse or finger) and Escape or Start, before the
// first touch as in play. A press on the button pauses and nothing else: it never starts the
// play, and so never kicks.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/match/ball.h"
#include "game/playscreen/play_ui.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

struct PauseWay {
  const char* name;
  bool touch;  // the touch-platform input path
  // down or up; `at` is the pause button's centre (window pixels)
  std::function<void(PlayTestContext&, bool down, engine::Vec2 at)> press;
};

void pressButton(PlayTestContext& ctx, bool down, engine::Vec2 at, bool touch) {
  if (touch)
    ctx.touch(3, down ? engine::TouchPhase::Began : engine::TouchPhase::Ended, at);
  else if (down)
    ctx.mouseDown(at);
  else
    ctx.mouseUp(at);
}

const PauseWay kWays[] = {
    {"mouse on the button", false,
     [](PlayTestContext& c, bool d, engine::Vec2 at) { pressButton(c, d, at, false); }},
    {"finger on the button", true,
     [](PlayTestContext& c, bool d, engine::Vec2 at) { pressButton(c, d, at, true); }},
    {"Escape", false, [](PlayTestContext& c, bool d, engine::Vec2) { c.key(engine::Key::Escape, d); }},
    {"Start", false,
     [](PlayTestContext& c, bool d, engine::Vec2) { c.padButton(engine::PadButton::Start, d); }},
};

PlayTestContext::Options optionsFor(const PauseWay& way) {
  PlayTestContext::Options o;
  o.touch = way.touch;
  return o;
}

}  // namespace

TEST(PauseBeforeStart, EveryWayOfPausingWorksBeforeTheFirstTouchAndNoneStartsThePlay) {
  for (const PauseWay& way : kWays) {
    SCOPED_TRACE(way.name);
    PlayTestContext ctx(1, optionsFor(way));
    ASSERT_TRUE(ctx.built()) << ctx.buildError();
    ctx.runFrames(20);
    ASSERT_EQ(ctx.ui().currentState(), PlayingState::InputReady);
    ASSERT_TRUE(ctx.object("PauseBtn")->activeInHierarchy()) << "the button is up before the first touch";

    const engine::Vec2 button = ctx.pixelOfControl("PauseBtn");
    way.press(ctx, true, button);
    ctx.step();
    EXPECT_EQ(ctx.ui().currentState(), PlayingState::Paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(ctx.object("PausePanel")->activeSelf());
    way.press(ctx, false, button);
    ctx.runFrames(90);  // held paused; a press that had started the play would kick by now

    ctx.ui().DoResumeLv();
    ctx.runSeconds(2.0f);
    EXPECT_EQ(ctx.count("paused"), 1);
    EXPECT_EQ(ctx.count("play_started"), 0);
    EXPECT_EQ(ctx.count("kick"), 0);
    EXPECT_FALSE(ctx.ball().isPlayStarted());
    // Resumed, the level waits for its first touch again, with the pause button back.
    EXPECT_EQ(ctx.ui().currentState(), PlayingState::InputReady);
    EXPECT_TRUE(ctx.object("PauseBtn")->activeSelf());

    // And that first touch starts the play as ever.
    if (way.touch) {
      const engine::Vec2 at = ctx.pixelOfPitch(-15.0f, 12.0f);
      ctx.touch(4, engine::TouchPhase::Began, at);
      ctx.step();
      ctx.touch(4, engine::TouchPhase::Ended, at);
      ctx.step();
    } else {
      ctx.tapPitch(-15.0f, 12.0f);
    }
    ctx.runSeconds(2.0f);
    EXPECT_EQ(ctx.count("play_started"), 1);
    EXPECT_EQ(ctx.count("kick"), 1);
  }
}

// In play the first Escape pauses, also when no key was pressed before it in the level.
TEST(PauseBeforeStart, TheFirstEscapeInPlayPauses) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(5);
  ctx.mouseDown(ctx.pixelOfPitch(-15.0f, 12.0f));  // held: the play runs, nothing is kicked yet
  ctx.runFrames(5);
  ASSERT_EQ(ctx.ui().currentState(), PlayingState::InputStarted);
  ctx.key(engine::Key::Escape, true);
  ctx.step();
  EXPECT_EQ(ctx.ui().currentState(), PlayingState::Paused);
  ctx.key(engine::Key::Escape, false);
  ctx.step();
  // Escape again is the pause panel's: it resumes, into the running play.
  ctx.key(engine::Key::Escape, true);
  ctx.runFrames(3);
  EXPECT_EQ(ctx.ui().currentState(), PlayingState::InputStarted);
  EXPECT_EQ(ctx.count("resumed"), 1);
}
