// The timings of the end of a play and of the gold labels, in a real level scene at 60 frames a
// second: the level music stops 0.4 s after the play ends (after the one frame the end sequence
// waits first), the result follows 0.7 s later, and a floating gold label lives 1.3 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "game/playscreen/gained_gold.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f + 1e-4f;

bool levelLoopPlaying(engine::World& w) {
  for (engine::AudioSource* s : w.findObjectsOfType<engine::AudioSource>(true))
    if (s->clip && s->clip->path == "SOUND/LvMusic1" && s->isPlaying()) return true;
  return false;
}

float eventTime(const PlayTestContext& ctx, const char* name) {
  const auto e = ctx.first(name);
  return e ? e->at("t").get<float>() : -1.0f;
}

}  // namespace

TEST(EndSequenceTiming, MusicStopsAtPointFourAndTheResultComesAtPointSevenMore) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(5);
  ctx.tapPitch(0.0f, 84.0f);  // level 1 scores with one shot
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("goal") > 0; }, 4.0f));
  const float goal = eventTime(ctx, "goal");
  ASSERT_TRUE(levelLoopPlaying(ctx.world()));
  float stopped = -1.0f;
  ASSERT_TRUE(ctx.runUntil(
      [&] {
        if (stopped < 0.0f && !levelLoopPlaying(ctx.world())) stopped = ctx.gameTime();
        return ctx.count("result") > 0;
      },
      3.0f));
  const float result = eventTime(ctx, "result");
  // The ball hands over the end on its next frame and the sequence waits one frame more.
  const float lead = 2.0f / 60.0f;
  EXPECT_NEAR(stopped - goal, lead + 0.4f, kFrame) << "the level music stops";
  EXPECT_NEAR(result - stopped, 0.7f, kFrame) << "the result follows";
}

TEST(EndSequenceTiming, AGoldLabelLivesOnePointThreeSeconds) {
  // Level 2 pays gold: a pass to the left unit shows one label.
  auto ctx = PlayTestContext::fromJson(R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] },
      "leftUnitPos": null, "rightUnitPos": null, "opponents": [] })");
  ASSERT_TRUE(ctx && ctx->built());
  ctx->runFrames(3);
  ctx->tapPitch(-15.0f, 12.0f);
  auto shownLabel = [&]() -> GainedGoldCS* {
    for (GainedGoldCS* g : ctx->world().findObjectsOfType<GainedGoldCS>(true))
      if (g->gameObject().activeSelf()) return g;
    return nullptr;
  };
  ASSERT_TRUE(ctx->runUntil([&] { return ctx->count("gold") > 0; }, 4.0f));
  const float paid = eventTime(*ctx, "gold");
  GainedGoldCS* label = shownLabel();
  ASSERT_NE(label, nullptr);
  ASSERT_TRUE(ctx->runUntil([&] { return !label->gameObject().activeSelf(); }, 3.0f));
  EXPECT_NEAR(ctx->gameTime() - paid, 1.3f, kFrame);
}
