// Where the stars show: the result dialog lights the play's stars one after another beside the
// rules that earn them, and lights none after a play without a goal; the play screen shows the
// next star and the passes it needs; the home screen's level choice shows the chosen level's best.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/match/play_flow.h"
#include "game/meta/main_scene.h"
#include "game/playscreen/next_star.h"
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

// The three stars as one row of text, lit and unlit.
std::string starRow(const ResultStarsCS& s) {
  std::string row;
  for (const auto& t : s.ui_stars) row += t ? t->text : "?";
  return row;
}
std::string rule(const ResultStarsCS& s, int i) { return s.ui_rules[static_cast<size_t>(i)]->text; }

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
  EXPECT_EQ(starRow(*stars), "☆☆☆");
  // Level 1's thresholds are 2 and 3: the second star takes 3 passes, the third 4.
  EXPECT_EQ(rule(*stars, 0), "Score a goal");
  EXPECT_EQ(rule(*stars, 1), "Score after 3+ passes");
  EXPECT_EQ(rule(*stars, 2), "Score after 4+ passes");
  ctx.runSeconds(ResultStarsCS::kStepTime * 1.1f);
  EXPECT_EQ(stars->shownStars(), 1);
  EXPECT_EQ(starRow(*stars), "★☆☆");
  EXPECT_GT(stars->ui_stars[0]->transform().localScale().y, 1.05f) << "a star lights up large";
  ctx.runSeconds(ResultStarsCS::kStepTime * 3.0f);
  EXPECT_EQ(stars->shownStars(), 2) << "no more than the play earned";
  EXPECT_EQ(starRow(*stars), "★★☆");
  EXPECT_FLOAT_EQ(stars->ui_stars[1]->transform().localScale().y, 1.0f);
  EXPECT_NE(stars->ui_rules[1]->color, stars->ui_rules[2]->color) << "an earned rule reads apart";
}

TEST(ResultStars, APlayWithoutAGoalLightsNoneButShowsTheRules) {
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
  EXPECT_EQ(stars->shownStars(), 0);
  EXPECT_EQ(starRow(*stars), "☆☆☆");
  EXPECT_EQ(rule(*stars, 2), "Score after 4+ passes") << "what the next try could earn";
  EXPECT_EQ(DataMr::instance()->levelStars(1), 0);
}

TEST(ResultStars, ALevelWithoutThresholdsHasOnlyTheGoalsStar) {
  EXPECT_EQ(ResultStarsCS::RuleFor(1, std::nullopt), "Score a goal");
  EXPECT_EQ(ResultStarsCS::RuleFor(2, std::nullopt), "");
  EXPECT_EQ(ResultStarsCS::RuleFor(3, std::nullopt), "");
  EXPECT_EQ(ResultStarsCS::RuleFor(3, StarThresholds{4, 9}), "Score after 10+ passes");
}

TEST(NextStar, NamesTheNextStarAndThePassesItNeeds) {
  const StarThresholds t{2, 3};
  const struct {
    int passes;
    std::optional<StarThresholds> t;
    int stars, missing;
    const char *caption, *toDo;
  } cases[] = {
      {0, t, 2, 3, "NEXT STAR", "3 more passes"}, {2, t, 2, 1, "NEXT STAR", "1 more pass"},
      {3, t, 3, 1, "NEXT STAR", "1 more pass"},   {4, t, 3, 0, "ALL STARS", "score!"},
      {9, t, 3, 0, "ALL STARS", "score!"},        {0, StarThresholds{0, 5}, 2, 1, "NEXT STAR", "1 more pass"},
      {5, std::nullopt, 1, 0, "STAR", "score!"},
  };
  for (const auto& c : cases) {
    const NextStarCS::Next n = NextStarCS::NextFor(c.passes, c.t);
    EXPECT_EQ(n.stars, c.stars) << c.passes << " passes";
    EXPECT_EQ(n.passes, c.missing) << c.passes << " passes";
    EXPECT_STREQ(NextStarCS::CaptionFor(n, c.t), c.caption) << c.passes << " passes";
    EXPECT_EQ(NextStarCS::ToDoFor(n), c.toDo) << c.passes << " passes";
    EXPECT_EQ(starsForPlay(true, c.passes + n.passes, c.t), n.stars)
        << "the passes it names earn the star it names";
  }
}

TEST(NextStar, FollowsThePlayOnThePlayScreen) {
  // Level 1's known play receives three passes: the label counts down to the third star.
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  NextStarCS* next = ctx.world().findObjectOfType<NextStarCS>(true);
  ASSERT_NE(next, nullptr);
  engine::GameObject& label = next->gameObject();
  ctx.step();
  EXPECT_FALSE(label.activeInHierarchy()) << "under the tip until the play starts";
  ctx.setScript(knownPlay("level01"));
  PlayFlowCS* flow = ctx.world().findObjectOfType<PlayFlowCS>(true);
  ASSERT_TRUE(ctx.runUntil([&] { return label.activeInHierarchy(); }, 5.0f));
  EXPECT_EQ(next->tx_toDo->text, "3 more passes");
  EXPECT_EQ(next->tx_stars->text, "★★");
  ASSERT_TRUE(ctx.runUntil([&] { return flow->receivedPasses() == 3; }, 15.0f));
  ctx.step();
  EXPECT_EQ(next->tx_toDo->text, "1 more pass");
  EXPECT_EQ(next->tx_stars->text, "★★★");
  ASSERT_TRUE(ctx.runUntil([&] { return flow->isFinished(); }, 15.0f));
  EXPECT_FALSE(label.activeInHierarchy()) << "the banner and the dialog take over";
}

}  // namespace
