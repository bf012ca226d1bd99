// What a play leaves in the real save file (engine storage on a temporary folder), play after
// play: a lost play clears nothing but keeps its gold; the stored gold adds up; the best score
// is replaced only by a higher one; a play whose ball is gone at the end clears nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/storage/storage.h"
#include "game/match/ball.h"
#include "game/services/data_mr.h"
#include "game/units/unit_a.h"
#include "tests/game/scenario/play_test_context.h"
#include "tests/support/temp_dir.h"

namespace {

using test_support::TempDir;
using BT = UnitACS::BehaviourType;

// Level 3 on an empty pitch: each received pass adds 1 to a score of 2000 and pays 1 gold.
std::unique_ptr<PlayTestContext> levelThree(const TempDir& dir) {
  PlayTestContext::Options o;
  o.dataDir = dir.path().string();
  auto ctx = PlayTestContext::fromJson(R"({ "lvNum": 3, "ball": { "position": [0, 0.1, 0] },
      "leftUnitPos": null, "rightUnitPos": null, "opponents": [] })",
                                       o);
  if (ctx) ctx->runFrames(3);
  return ctx;
}

// Taps a point once the holder is ready for an order.
void order(PlayTestContext& ctx, float x, float z) {
  ASSERT_TRUE(ctx.runUntil(
      [&] {
        const BallCS& b = ctx.ball();
        return b.currState() == BallStateType::PlayersOwned &&
               b.TakeBallOwnedPlayerUnitBehaviour() == BT::BallOwned;
      },
      4.0f));
  ctx.tapPitch(x, z);
}

struct Stored {
  bool hasCleared;
  int cleared, gold, best;
};

Stored readSave(const TempDir& dir) {
  engine::Storage s(dir.path());
  return {s.hasKey(DataMr::Key_maxClearedLv), s.loadInt(DataMr::Key_maxClearedLv, -1),
          s.loadInt(DataMr::Key_GoldAmount, -1), s.loadInt(DataMr::Key_BestScore, -1)};
}

// Plays to the result dialog and returns the result line.
nlohmann::json finish(PlayTestContext& ctx) {
  EXPECT_TRUE(ctx.runUntil([&] { return ctx.count("result") > 0; }, 8.0f));
  return ctx.last("result").value_or(nlohmann::json::object());
}

}  // namespace

TEST(StoredResult, PlaysAddUpInTheSaveFile) {
  TempDir dir;
  {
    // Lost: two passes (2 gold, score 2002), then a kick over the left touch line.
    auto ctx = levelThree(dir);
    ASSERT_TRUE(ctx && ctx->built());
    order(*ctx, -15.0f, 12.0f);
    order(*ctx, 0.0f, 22.0f);
    order(*ctx, -45.0f, 24.0f);
    const auto r = finish(*ctx);
    ASSERT_EQ(r.at("end"), "OutLine");
    ASSERT_EQ(r.at("gained_gold"), 2);
    ASSERT_EQ(r.at("score"), 2002);
  }
  Stored s = readSave(dir);
  EXPECT_FALSE(s.hasCleared) << "a lost play clears nothing";
  EXPECT_EQ(s.gold, 2) << "the play's gold";
  EXPECT_EQ(s.best, 2002) << "the play's score";
  {
    // Cleared with one pass: score 2001 is lower than the best and leaves it; gold adds up.
    auto ctx = levelThree(dir);
    ASSERT_TRUE(ctx && ctx->built());
    order(*ctx, -15.0f, 12.0f);
    order(*ctx, 0.0f, 86.0f);
    const auto r = finish(*ctx);
    ASSERT_EQ(r.at("end"), "Goalin");
    ASSERT_EQ(r.at("score"), 2001);
  }
  s = readSave(dir);
  EXPECT_TRUE(s.hasCleared);
  EXPECT_EQ(s.cleared, 3);
  EXPECT_EQ(s.gold, 3) << "2 + 1";
  EXPECT_EQ(s.best, 2002) << "a lower score keeps the best";
  {
    // Three passes, then lost: a higher score replaces the best; the cleared level stays.
    auto ctx = levelThree(dir);
    ASSERT_TRUE(ctx && ctx->built());
    order(*ctx, -15.0f, 12.0f);
    order(*ctx, 0.0f, 22.0f);
    order(*ctx, 15.0f, 34.0f);
    order(*ctx, 45.0f, 36.0f);
    const auto r = finish(*ctx);
    ASSERT_EQ(r.at("end"), "OutLine");
    ASSERT_EQ(r.at("score"), 2003);
  }
  s = readSave(dir);
  EXPECT_EQ(s.cleared, 3) << "a lost play does not take the cleared level away";
  EXPECT_EQ(s.gold, 6) << "2 + 1 + 3";
  EXPECT_EQ(s.best, 2003);
}

TEST(StoredResult, APlayWhoseBallIsGoneAtTheEndClearsNothing) {
  TempDir dir;
  auto ctx = levelThree(dir);
  ASSERT_TRUE(ctx && ctx->built());
  order(*ctx, 0.0f, 86.0f);
  ASSERT_TRUE(ctx->runUntil([&] { return ctx->count("goal") > 0; }, 4.0f));
  ctx->runFrames(2);  // the ball hands the end of the play to the play flow
  // The ball goes before the end sequence reads it (about 1.1 s after the goal).
  ctx->world().remove(&ctx->ball().gameObject());
  ctx->step();
  ctx->runSeconds(2.0f);
  ASSERT_EQ(ctx->count("result"), 1);
  EXPECT_EQ(ctx->last("result")->at("end"), "BallLose");
  ctx.reset();
  const Stored s = readSave(dir);
  EXPECT_FALSE(s.hasCleared);
  EXPECT_EQ(s.best, 2000) << "the play's score is still kept";
}
