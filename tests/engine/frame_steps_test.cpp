// Whole game steps from a display's clock: the same game time at any display rate, a stutter
// made up on the next frame, a stall dropped rather than raced through.
#include "engine/app/frame_steps.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FrameSteps, DisplaysOfEveryRateAdvanceTheGameByTheSameWholeSteps) {
  constexpr float kStep = 1.0f / 60.0f;
  struct Case {
    const char* name;
    std::vector<float> frames;  // one display frame's clock time, repeated for two seconds
  };
  const Case cases[] = {
      {"60 Hz", {1.0f / 60.0f}},
      {"60 Hz, jittery clock", {0.0165f, 0.0169f, 0.0166f, 0.0167f}},
      {"144 Hz", {1.0f / 144.0f}},
      {"30 Hz", {1.0f / 30.0f}},
      {"uneven", {0.010f, 0.030f, 0.005f, 0.022f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::FrameSteps steps(kStep);
    float clock = 0.0f;
    int taken = 0, most = 0;
    for (size_t i = 0; clock < 2.0f; ++i) {
      const float dt = c.frames[i % c.frames.size()];
      clock += dt;
      const int n = steps.take(dt);
      ASSERT_GE(n, 0);
      most = std::max(most, n);
      taken += n;
    }
    // Game time keeps to the clock within a step, whatever the display does.
    EXPECT_NEAR(taken * kStep, clock, 1.5f * kStep);
    EXPECT_LE(most, 2);
  }
}

TEST(FrameSteps, AStallIsDroppedInsteadOfRacedThrough) {
  engine::FrameSteps steps(1.0f / 60.0f, 4);
  EXPECT_EQ(steps.take(1.0f), 4);          // a second's stall: four steps, the rest dropped
  EXPECT_EQ(steps.take(1.0f / 60.0f), 1);  // and the next frame is an ordinary one
  EXPECT_EQ(steps.take(0.0f), 0);
  EXPECT_EQ(steps.take(-1.0f), 0);  // a clock that runs back gives nothing
}
