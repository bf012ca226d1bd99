// Where the stars show: the result dialog lights the play's stars one after another, and shows
// none after a play without a goal; the home screen's level choice shows the chosen level's best.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/match/play_flow.h"
#include "game/meta/level_stars_view.h"
#include "game/meta/main_scene.h"
#include "game/playscreen/result_stars.h"
#include "game/services/data_mr.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

std::string knownPlay(const char* level) {
  std::ifstream in(std::string(ORC_CONTENT_DIR) + "/../tests/e2e/data/events/" + level + ".script");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

ResultStarsCS* resultStars(PlayTestContext& ctx) { return ctx.world().findObjectOfType<ResultStarsCS>(true); }

TEST(ResultStars, LightUpOneAfterAnotherUpToThePlaysStars) {
  // Level 1's known play: three received passes, over its first threshold (2), not its second (3).
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  ctx.setScript(knownPlay("level01"));
  ResultStarsCS* stars = nullptr;
  ASSERT_TRUE(ctx.runUntil(
      [&] {
        stars = resultStars(ctx);
        return stars && stars->gameObject().activeInHierarchy() && stars->shownStars() >= 0;
      },
      15.0f));
  PlayFlowCS* flow = ctx.world().findObjectOfType<PlayFlowCS>(true);
  ASSERT_NE(flow, nullptr);
  EXPECT_EQ(flow->receivedPasses(), 3);
  EXPECT_EQ(flow->stars(), 2);
  EXPECT_EQ(DataMr::instance()->levelStars(1), 2);
  EXPECT_EQ(stars->shownStars(), 0) << "the dialog opens on unlit stars";
  EXPECT_EQ(stars->ui_stars->text, "☆☆☆");
  ctx.runSeconds(ResultStarsCS::kStepTime * 1.1f);
  EXPECT_EQ(stars->shownStars(), 1);
  EXPECT_EQ(stars->ui_stars->text, "★☆☆");
  EXPECT_GT(stars->ui_stars->fontSize, ResultStarsCS::kTextSize) << "a star lights up large";
  ctx.runSeconds(ResultStarsCS::kStepTime * 3.0f);
  EXPECT_EQ(stars->shownStars(), 2) << "no more than the play earned";
  EXPECT_EQ(stars->ui_stars->text, "★★☆");
  EXPECT_EQ(stars->ui_stars->fontSize, ResultStarsCS::kTextSize);
}

TEST(ResultStars, APlayWithoutAGoalShowsNone) {
  // A kick straight out over the side line.
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  ctx.setScript("0.50 mouse down pitch 29 6\n0.60 mouse up pitch 29 6\n");
  ResultStarsCS* stars = nullptr;
  ASSERT_TRUE(ctx.runUntil(
      [&] {
        stars = resultStars(ctx);
        return stars && stars->gameObject().activeInHierarchy();
      },
      15.0f));
  ctx.runSeconds(2.0f);
  EXPECT_EQ(ctx.world().findObjectOfType<PlayFlowCS>(true)->stars(), 0);
  EXPECT_EQ(stars->ui_stars->text, "");
  EXPECT_EQ(DataMr::instance()->levelStars(1), 0);
}

TEST(LevelStarsView, ShowsTheBestOfTheChosenLevel) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  DataMr& data = *DataMr::instance();
  for (int lv = 1; lv <= 3; ++lv) data.SavePlayResult(true, lv, 0, 0);
  data.SaveLevelStars(2, 3);
  data.SaveLevelStars(3, 1);
  ctx.world().loadScene(kHomeSceneNum);
  ctx.step();
  MainSceneCS* home = ctx.world().findObjectOfType<MainSceneCS>(true);
  LevelStarsViewCS* view = ctx.world().findObjectOfType<LevelStarsViewCS>(true);
  ASSERT_NE(home, nullptr);
  ASSERT_NE(view, nullptr);
  const struct {
    int lv;
    const char* text;
  } cases[] = {{4, "☆☆☆"}, {3, "★☆☆"}, {2, "★★★"}, {1, "☆☆☆"}};
  for (const auto& c : cases) {
    while (home->playSceneLv() > c.lv) home->DoBtnChangePlayLv(-1);
    ctx.step();
    EXPECT_EQ(home->playSceneLv(), c.lv);
    EXPECT_EQ(view->ui_stars->text, c.text) << "level " << c.lv;
  }
  // Stars earned while the home screen shows the level appear without a new choice.
  data.SaveLevelStars(1, 2);
  ctx.step();
  EXPECT_EQ(view->ui_stars->text, "★★☆");
}

}  // namespace
