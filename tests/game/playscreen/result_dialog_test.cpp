// The result dialog in real level scenes: what it shows for each ending, that it is filled only
// once, and that its buttons are locked until then and while a press is being handled.
#include "game/playscreen/result_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/app/build_list.h"
#include "game/match/play_flow.h"
#include "game/playscreen/play_ui.h"
#include "game/services/data_mr.h"
#include "game/services/loading.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

ResultDialogCS& dialogOf(PlayTestContext& ctx) {
  engine::GameObject* group = ctx.ui().go_resultGroup.get();
  EXPECT_NE(group, nullptr);
  ResultDialogCS* d = group ? group->getComponent<ResultDialogCS>() : nullptr;
  EXPECT_NE(d, nullptr) << "the result group carries the dialog";
  return *d;
}

// Buttons are pressed during a frame, as the UI does: a scene switch asked for then happens at
// the end of the frame, not under the dialog's feet.
class Presser : public engine::Behaviour {
 public:
  std::function<void()> press;
  void update() override {
    if (!press) return;
    auto f = std::move(press);
    press = nullptr;
    f();
  }
};

void pressInFrame(PlayTestContext& ctx, std::function<void()> press) {
  engine::GameObject& g = ctx.world().createObject("Presser");
  g.addComponent<Presser>().press = std::move(press);
  ctx.step();
}

struct Shown {
  int lv;
  ResultDialogCS::PlayEndType end;
  int gold;
  const char* title;
  const char* lvLine;
  const char* goldLine;
  const char* reason;
};

}  // namespace

TEST(ResultDialog, ShowsTheEndingTheLevelAndTheGoldGained) {
  using E = ResultDialogCS::PlayEndType;
  const Shown cases[] = {
      {9, E::Goalin, 0, "GOAL!", "Level 9", "+0", "Level cleared"},
      {10, E::OutLine, 7, "OUT!", "Level 10", "+7", "The ball went over the line"},
      {1, E::BallLose, 12, "BALL LOST!", "Level 1", "+12", "An orc took the ball"},
      {30, E::Goalin, 3, "GOAL!", "Level 30", "+3", "Level cleared"},
  };
  for (const Shown& c : cases) {
    PlayTestContext ctx(c.lv);
    ASSERT_TRUE(ctx.built()) << ctx.buildError();
    ResultDialogCS& d = dialogOf(ctx);
    EXPECT_TRUE(d.buttonsLocked()) << "no button works before the dialog is filled";
    d.DoShowResult(c.lv, c.end, c.gold, 999);
    EXPECT_EQ(d.ui_titleImg->text, c.title) << "level " << c.lv;
    EXPECT_EQ(d.UI_lv->text, c.lvLine);
    EXPECT_EQ(d.UI_collectedGold->text, c.goldLine) << "the total (999) is not shown";
    EXPECT_EQ(d.ui_reason->text, c.reason);
    EXPECT_FALSE(d.buttonsLocked());

    // A second call in the same play changes nothing.
    d.DoShowResult(c.lv == 1 ? 2 : 1, E::OutLine, 55, 0);
    EXPECT_EQ(d.ui_titleImg->text, c.title);
    EXPECT_EQ(d.UI_lv->text, c.lvLine);
    EXPECT_EQ(d.UI_collectedGold->text, c.goldLine);
    EXPECT_EQ(d.currentLv(), c.lv);
  }
}

// A real play to its end: the dialog shows the goal and the gold the play flow reported.
TEST(ResultDialog, AScoredPlayFillsTheDialogWithItsGold) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  ctx.runFrames(5);
  ctx.tapPitch(0.0f, 84.0f);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("result") > 0; }, 6.0f));
  const nlohmann::json result = *ctx.last("result");
  ASSERT_EQ(result.at("end"), "Goalin");
  ResultDialogCS& d = dialogOf(ctx);
  EXPECT_EQ(d.ui_titleImg->text, "GOAL!");
  EXPECT_EQ(d.UI_collectedGold->text, "+" + std::to_string(result.at("gained_gold").get<int>()));
  EXPECT_EQ(d.ui_score->text, std::to_string(ctx.flow().score())) << "the score the board was sent";
  EXPECT_TRUE(ctx.ui().go_resultGroup->activeSelf());
}

// With next hidden the two other buttons close up about the middle, with next shown the three
// sit evenly about it: no hole is left where the hidden one was.
TEST(ResultDialog, TheButtonRowIsCentredOnTheButtonsShown) {
  for (const bool nextOpen : {false, true}) {
    PlayTestContext ctx(3);
    ASSERT_TRUE(ctx.built());
    if (nextOpen) DataMr::instance()->SavePlayResult(true, 3, 0, 0);
    ResultDialogCS& d = dialogOf(ctx);
    d.DoShowResult(3, ResultDialogCS::PlayEndType::OutLine, 0, 0);
    ctx.ui().go_resultGroup->setActive(true);
    ctx.runSeconds(0.5f);
    EXPECT_EQ(d.go_nextBtn->activeSelf(), nextOpen);
    std::vector<float> centres;
    for (engine::Transform* c : d.go_buttonRow->transform().children())
      if (c->gameObject().activeSelf()) {
        const engine::Rect r =
            c->gameObject().getComponent<engine::RectTransform>()->referenceRect(1280, 720);
        centres.push_back(r.x + 0.5f * r.width);
      }
    ASSERT_EQ(centres.size(), nextOpen ? 3u : 2u);
    EXPECT_NEAR(centres.front() + centres.back(), 800.0f, 0.5f) << "centred on the screen's middle";
    if (nextOpen) {
      EXPECT_NEAR(centres[1], 400.0f, 0.5f);
    }
    EXPECT_LT(centres.back() - centres.front(), 2.0f * (ResultDialogCS::kButtonWidth + 20.0f));
  }
}

// The dialog grows in over a fraction of a second, then stands at the size that fits the screen.
TEST(ResultDialog, ItPopsInThenStandsStill) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  ResultDialogCS& d = dialogOf(ctx);
  d.DoShowResult(1, ResultDialogCS::PlayEndType::Goalin, 0, 0);
  ctx.ui().go_resultGroup->setActive(true);
  ctx.step();
  const float early = d.fit_box->zoom();
  const float fitted = d.fit_box->zoomFor(1280, 720);
  EXPECT_LT(early, fitted * 0.95f);
  ctx.runSeconds(ResultDialogCS::kPopSeconds + 0.1f);
  EXPECT_FLOAT_EQ(d.entrance(), 1.0f);
  EXPECT_FLOAT_EQ(d.fit_box->zoom(), fitted);
}

TEST(ResultDialog, ButtonsDoNothingBeforeTheDialogIsFilled) {
  PlayTestContext ctx(2);
  ASSERT_TRUE(ctx.built());
  ResultDialogCS& d = dialogOf(ctx);
  pressInFrame(ctx, [&d] {
    d.DoBtnToHome();
    d.DoBtnNext();
    d.DoBtnReplay();
  });
  ctx.step();
  EXPECT_EQ(ctx.world().currentScene(), sceneOfLevel(2));
  EXPECT_TRUE(d.buttonsLocked());
}

// Two presses before the scene switches: only the first one counts. Replay on level 2 stays on
// level 2; the home press after it would have opened level 1.
TEST(ResultDialog, OnlyTheFirstOfTwoQuickPressesLoads) {
  PlayTestContext ctx(2);
  ASSERT_TRUE(ctx.built());
  ResultDialogCS& d = dialogOf(ctx);
  d.DoShowResult(2, ResultDialogCS::PlayEndType::BallLose, 0, 0);
  const int loadsBefore = ctx.count("scene_loaded");
  pressInFrame(ctx, [&d] {
    d.DoBtnReplay();
    d.DoBtnToHome();
  });
  ctx.runFrames(2);
  EXPECT_EQ(ctx.world().currentScene(), sceneOfLevel(2));
  EXPECT_EQ(ctx.count("scene_loaded"), loadsBefore + 1);
  EXPECT_EQ(ctx.last("scene_loaded")->at("level"), 2);
}

// After level 30 there is nowhere to go: the press is refused and the buttons come back 0.1 s
// later, so home still works.
TEST(ResultDialog, NextAfterTheLastLevelIsRefusedAndTheButtonsUnlock) {
  PlayTestContext ctx(30);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ResultDialogCS& d = dialogOf(ctx);
  d.DoShowResult(30, ResultDialogCS::PlayEndType::Goalin, 5, 0);
  pressInFrame(ctx, [&d] { d.DoBtnNext(); });
  ctx.step();
  EXPECT_EQ(ctx.world().currentScene(), sceneOfLevel(30));
  EXPECT_TRUE(d.buttonsLocked());
  ctx.runSeconds(0.15f);
  EXPECT_FALSE(d.buttonsLocked());
  pressInFrame(ctx, [&d] { d.DoBtnToHome(); });
  ctx.step();
  EXPECT_NE(ctx.world().currentScene(), sceneOfLevel(30));
}

// The next button is offered only when the next level exists and is open, and the next handler
// keeps to the same rule even when pressed anyway.
TEST(ResultDialog, NextIsOfferedAndTakenOnlyForAnOpenNextLevel) {
  struct Case {
    int lv, cleared;
    bool offered;
  };
  for (const Case c : {Case{30, 30, false}, Case{29, 29, true}, Case{5, 4, false}, Case{5, 7, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.lv) + ", cleared " + std::to_string(c.cleared));
    PlayTestContext ctx(c.lv);
    ASSERT_TRUE(ctx.built()) << ctx.buildError();
    DataMr::instance()->SavePlayResult(true, c.cleared, 0, 0);
    ResultDialogCS& d = dialogOf(ctx);
    d.DoShowResult(c.lv, ResultDialogCS::PlayEndType::BallLose, 0, 0);
    EXPECT_EQ(d.go_nextBtn->activeSelf(), c.offered);
    pressInFrame(ctx, [&d] { d.DoBtnNext(); });
    ctx.step();
    EXPECT_EQ(ctx.world().currentScene(), sceneOfLevel(c.offered ? c.lv + 1 : c.lv));
    if (!c.offered) {
      ctx.runSeconds(0.15f);
      EXPECT_FALSE(d.buttonsLocked()) << "a refused press frees the buttons again";
    }
  }
}

// Without a progress store nothing is tested: the button stays and a press loads the next
// scene, which after the last level is that level again.
TEST(ResultDialog, WithoutAProgressStoreNextIsAlwaysTaken) {
  for (int lv : {5, 30}) {
    SCOPED_TRACE("level " + std::to_string(lv));
    PlayTestContext ctx(lv);
    ASSERT_TRUE(ctx.built()) << ctx.buildError();
    ctx.world().remove(&DataMr::instance()->gameObject());
    ctx.step();
    ASSERT_EQ(DataMr::instance(), nullptr);
    ResultDialogCS& d = dialogOf(ctx);
    d.DoShowResult(lv, ResultDialogCS::PlayEndType::OutLine, 0, 0);
    // The dialog leaves the button alone (the last level's scene has none to offer).
    if (lv < 30) {
      EXPECT_TRUE(d.go_nextBtn->activeSelf());
    }
    const int loadsBefore = ctx.count("scene_loaded");
    pressInFrame(ctx, [&d] { d.DoBtnNext(); });
    ctx.step();
    EXPECT_EQ(ctx.count("scene_loaded"), loadsBefore + 1);
    EXPECT_EQ(ctx.world().currentScene(), sceneOfLevel(std::min(lv + 1, 30)));
  }
}

// PlayLv plays the dialog's level again through the loading scene, and only with a store.
TEST(ResultDialog, PlayLvGoesBackToTheLevelThroughTheLoadingScene) {
  PlayTestContext ctx(7);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ResultDialogCS& d = dialogOf(ctx);
  d.DoShowResult(7, ResultDialogCS::PlayEndType::Goalin, 0, 0);
  pressInFrame(ctx, [&d] { d.PlayLv(); });
  EXPECT_EQ(ctx.world().currentScene(), LoadingCS::LOADING_SCENE_NUM);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.world().currentScene() == sceneOfLevel(7); }, 2.0f));

  ctx.world().remove(&DataMr::instance()->gameObject());
  ctx.step();
  ResultDialogCS& again = dialogOf(ctx);
  again.DoShowResult(7, ResultDialogCS::PlayEndType::Goalin, 0, 0);
  pressInFrame(ctx, [&again] { again.PlayLv(); });
  ctx.step();
  EXPECT_EQ(ctx.world().currentScene(), sceneOfLevel(7)) << "no store: nothing happens";
}
