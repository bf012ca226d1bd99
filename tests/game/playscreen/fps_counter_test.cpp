// The frame-rate label: the average rate of the frames of each half second, as the run loop
// really ran them, whatever the time scale, and unharmed by a pause.
#include "game/playscreen/fps_counter.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/time.h"
#include "engine/ui/ui.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

std::string rateText(float frameTime) {
  char line[32];
  std::snprintf(line, sizeof line, "%.2f FPS", static_cast<double>(1.0f / frameTime));
  return line;
}

}  // namespace

TEST(FPSCounter, ShowsTheFrameRateEveryHalfSecondThroughSlowMotionAndPauses) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  engine::GameObject& g = ctx.world().createObject("Fps");
  auto& text = g.addComponent<engine::UiText>();
  g.addComponent<FPSCounterScript>();
  ctx.runSeconds(0.4f);
  EXPECT_TRUE(text.text.empty()) << "nothing before the first half second";
  ctx.runSeconds(0.2f);
  const std::string rate = rateText(ctx.frameTime());
  EXPECT_EQ(text.text, rate);

  engine::Time::setTimeScale(0.5f);  // slow motion: still the loop's own rate
  ctx.runSeconds(1.2f);
  EXPECT_EQ(text.text, rate);

  engine::Time::setTimeScale(0.0f);
  ctx.runSeconds(0.5f);
  engine::Time::setTimeScale(1.0f);
  ctx.runSeconds(0.6f);
  EXPECT_EQ(text.text, rate) << "a pause leaves no trace in the average";
}
