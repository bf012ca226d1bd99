#include "engine/input/input.h"

#include <gtest/gtest.h>

using namespace engine;

// Positions arrive in window pixels (top-left origin) and are read from the bottom-left.
TEST(InputTest, PositionsFlipToBottomLeftAndHoldToTheScreenWhenAsked) {
  struct Case {
    bool hold;
    Vec2 window;
    Vec2 expected;  // bottom-left origin
  };
  const Case cases[] = {
      {false, {100, 200}, {100, 520}},     {true, {100, 200}, {100, 520}},
      {false, {1500, -300}, {1500, 1020}},  // a scripted point beyond the view stays where it is
      {true, {1500, -300}, {1279, 720}},    // a screen cannot be touched beyond its edges
      {true, {-5, 900}, {0, 1}},
  };
  for (const Case& c : cases) {
    Input in;
    in.setScreenSize(1280, 720);
    in.setHoldOnScreen(c.hold);
    in.mouseMove(c.window);
    EXPECT_EQ(in.mousePosition(), c.expected) << "mouse " << c.window.x << "," << c.window.y;
    in.touchEvent(3, TouchPhase::Began, c.window);
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).position, c.expected) << "touch " << c.window.x << "," << c.window.y;
  }
}

TEST(InputTest, TouchPhasesAcrossFrames) {
  Input in;
  in.setScreenSize(800, 600);
  in.touchEvent(7, TouchPhase::Began, {10, 10});
  in.touchEvent(7, TouchPhase::Moved, {20, 10});  // moving in its first frame keeps Began
  ASSERT_EQ(in.touchCount(), 1);
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
  in.beginFrame();
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
  in.touchEvent(7, TouchPhase::Ended, {30, 10});
  EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
  in.touchEvent(9, TouchPhase::Moved, {1, 1});  // a finger never seen to begin means nothing
  EXPECT_EQ(in.touchCount(), 1);
  in.beginFrame();
  EXPECT_EQ(in.touchCount(), 0);
}

TEST(InputTest, MouseEdgesLastOneFrame) {
  Input in;
  in.mouseButton(true);
  EXPECT_TRUE(in.mouseButtonDown());
  EXPECT_TRUE(in.mouseButtonHeld());
  in.beginFrame();
  EXPECT_FALSE(in.mouseButtonDown());
  EXPECT_TRUE(in.mouseButtonHeld());
  in.mouseButton(false);
  EXPECT_TRUE(in.mouseButtonUp());
  in.beginFrame();
  EXPECT_FALSE(in.mouseButtonUp());
  EXPECT_FALSE(in.mouseButtonHeld());
}
