// Keys, pad buttons and the stick in the input layer, and the key pointer that Space and A press
// as the mouse or a finger would.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"

using namespace engine;

namespace {
constexpr float kDt = 1.0f / 60.0f;
}

TEST(InputKeys, EdgesLastOneFrameAndAQuickTapShowsBoth) {
  World world;
  Input& in = world.input();
  world.frame(kDt, [&] { in.keyEvent(Key::Up, true); });
  EXPECT_TRUE(in.keyHeld(Key::Up));
  EXPECT_TRUE(in.keyPressed(Key::Up));
  world.frame(kDt, [&] { in.keyEvent(Key::Up, true); });  // a second down without repeat: no press
  EXPECT_TRUE(in.keyHeld(Key::Up));
  EXPECT_FALSE(in.keyPressed(Key::Up));
  world.frame(kDt, [&] { in.keyEvent(Key::Up, true, true); });  // the keyboard's auto-repeat steps on
  EXPECT_TRUE(in.keyPressed(Key::Up));
  world.frame(kDt, [&] { in.keyEvent(Key::Up, false); });
  EXPECT_FALSE(in.keyHeld(Key::Up));
  EXPECT_TRUE(in.keyReleased(Key::Up));
  world.frame(kDt, [&] {
    in.padButtonEvent(PadButton::B, true);
    in.padButtonEvent(PadButton::B, false);
  });
  EXPECT_TRUE(in.padPressed(PadButton::B));
  EXPECT_TRUE(in.padReleased(PadButton::B));
  EXPECT_FALSE(in.padHeld(PadButton::B));
  EXPECT_TRUE(in.anyKeyOrPad());
  world.frame(kDt);
  EXPECT_FALSE(in.padPressed(PadButton::B) || in.keyReleased(Key::Up) || in.anyKeyOrPad());
}

TEST(InputKeys, AStickInsideTheDeadZoneRestsAndAFullTiltReadsOne) {
  World world;
  Input& in = world.input();
  struct Case {
    Vec2 raw;
    float len;
  } cases[] = {{{0.0f, 0.0f}, 0.0f},  {{0.2f, 0.1f}, 0.0f},   {{1.0f, 0.0f}, 1.0f},
               {{0.0f, -1.0f}, 1.0f}, {{0.625f, 0.0f}, 0.5f}, {{0.8f, 0.8f}, 1.0f}};
  for (const Case& c : cases) {
    in.padStickEvent(c.raw);
    const Vec2 s = in.padStick();
    EXPECT_NEAR(std::sqrt(s.x * s.x + s.y * s.y), c.len, 1e-4f) << c.raw.x << "," << c.raw.y;
    if (c.len > 0.0f) {
      EXPECT_GT(s.x * c.raw.x + s.y * c.raw.y, 0.0f) << "keeps its direction";
    }
  }
}

TEST(InputKeys, APulledPadLetsGoOfWhatItHeld) {
  World world;
  Input& in = world.input();
  world.frame(kDt, [&] {
    in.padConnected(true);
    in.padButtonEvent(PadButton::DpadLeft, true);
    in.padStickEvent({0.0f, 1.0f});
  });
  EXPECT_EQ(in.padCount(), 1);
  world.frame(kDt, [&] { in.padConnected(false); });
  EXPECT_EQ(in.padCount(), 0);
  EXPECT_FALSE(in.padHeld(PadButton::DpadLeft));
  EXPECT_TRUE(in.padReleased(PadButton::DpadLeft));
  EXPECT_EQ(in.padStick().y, 0.0f);
  world.frame(kDt, [&] { in.padConnected(false); });
  EXPECT_EQ(in.padCount(), 0) << "never below none";
}

// Space and A press the key pointer where the game put it, through the same pointer a mouse
// press (or, on a touch platform, a finger) is; while held it follows the game's moves.
TEST(InputKeyPointer, SpaceAndAPressOnePointerAtTheGamesPoint) {
  for (bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "mouse");
    World world;
    Input& in = world.input();
    in.setScreenSize(800, 600);
    in.setTouchPlatform(touch);
    world.frame(kDt, [&] { in.keyEvent(Key::Space, true); });
    EXPECT_EQ(in.pointerCount(), 0) << "off: Space is only a key";
    world.frame(kDt, [&] { in.keyEvent(Key::Space, false); });

    in.setKeyPointer(true, Vec2(100.0f, 200.0f));
    world.frame(kDt, [&] { in.keyEvent(Key::Space, true); });
    ASSERT_EQ(in.pointerCount(), 1);
    EXPECT_EQ(in.pointer(0).phase, PointerPhase::Began);
    EXPECT_EQ(in.pointer(0).position, Vec2(100.0f, 400.0f)) << "bottom-left pixels";
    in.setKeyPointer(true, Vec2(150.0f, 250.0f));
    world.frame(kDt, [&] { in.padButtonEvent(PadButton::A, true); });  // both held: still one press
    ASSERT_EQ(in.pointerCount(), 1);
    EXPECT_NE(in.pointer(0).phase, PointerPhase::Began);
    EXPECT_EQ(in.pointer(0).position, Vec2(150.0f, 350.0f)) << "follows the game's point";
    world.frame(kDt, [&] { in.keyEvent(Key::Space, false); });
    ASSERT_EQ(in.pointerCount(), 1);
    EXPECT_NE(in.pointer(0).phase, PointerPhase::Ended) << "A still holds it";
    world.frame(kDt, [&] { in.padButtonEvent(PadButton::A, false); });
    ASSERT_EQ(in.pointerCount(), 1);
    EXPECT_EQ(in.pointer(0).phase, PointerPhase::Ended);
    // A press and release within one frame shows the press now and the release next frame.
    world.frame(kDt, [&] {
      in.keyEvent(Key::Space, true);
      in.keyEvent(Key::Space, false);
    });
    ASSERT_EQ(in.pointerCount(), 1);
    EXPECT_EQ(in.pointer(0).phase, PointerPhase::Began);
    world.frame(kDt);
    ASSERT_EQ(in.pointerCount(), 1);
    EXPECT_EQ(in.pointer(0).phase, PointerPhase::Ended);
  }
}

TEST(InputKeyPointer, SwitchedOffMidHoldThePressEnds) {
  World world;
  Input& in = world.input();
  in.setTouchPlatform(true);
  in.setKeyPointer(true, Vec2(10.0f, 10.0f));
  world.frame(kDt, [&] { in.keyEvent(Key::Space, true); });
  in.setKeyPointer(false, Vec2(0.0f));
  world.frame(kDt);
  ASSERT_EQ(in.pointerCount(), 1);
  EXPECT_EQ(in.pointer(0).phase, PointerPhase::Canceled) << "a finger's press is void, not a release";
  EXPECT_FALSE(in.keyPointerHeld());
  world.frame(kDt, [&] { in.keyEvent(Key::Space, false); });
  world.frame(kDt);
  EXPECT_EQ(in.pointerCount(), 0) << "the later release of Space presses nothing";
}
