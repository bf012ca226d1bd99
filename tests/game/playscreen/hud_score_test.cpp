// The play's score in the HUD, beside the gold, in a real level scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"
// The HUD shows the play's score from the first frame (a level's base score) and counts each
// received pass.
TEST(PlayUiScore, ShowsTheBaseScoreFromTheFirstFrameAndEachReceivedPass) {
  PlayTestContext ctx(8);
  ASSERT_TRUE(ctx.built());
  ctx.step();
  engine::GameObject* scoreGo = ctx.object("ScoreAmount");
  ASSERT_NE(scoreGo, nullptr);
  auto* score = scoreGo->getComponent<engine::UiText>();
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE(scoreGo->activeInHierarchy());
  EXPECT_EQ(score->text, "7000");
  ASSERT_NE(ctx.object("ScoreCaption"), nullptr);
  EXPECT_EQ(ctx.object("ScoreCaption")->getComponent<engine::UiText>()->text, "SCORE");

  ctx.runFrames(30);
  const engine::Vec3 mate = ctx.unit(1)->unitPos();
  ctx.tapPitch(mate.x, mate.z + 2.0f);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("pass_received") > 0; }, 5.0f));
  ctx.step();
  EXPECT_EQ(score->text, std::to_string(ctx.last("pass_received")->at("score").get<int>()));
  EXPECT_EQ(score->text, "7001");
}
