// The result dialog names what was played and where each of its buttons goes: a daily level is
// not shown as the shipped level whose number it borrows and offers no next level; a level of
// the editor says which play it was, that its gold is not kept, and that its home button goes
// back to the editor or to "My levels"; "Rate this game" answers on screen and leaves the other
// buttons free.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/overlay_ui.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/app/game_app.h"
#include "game/editor/editor_session.h"
#include "game/levels/level_file.h"
#include "game/playscreen/result_dialog.h"
#include "game/scenes/level_scene.h"
#include "game/services/data_mr.h"
#include "game/services/global_mr.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

// Presses a button during a frame, as the UI does.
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

void pressInFrame(engine::World& w, std::function<void()> press) {
  w.createObject("Presser").addComponent<Presser>().press = std::move(press);
  w.frame(1.0f / 60.0f);
}

engine::GameObject* byName(engine::World& w, const std::string& name) {
  engine::GameObject* found = nullptr;
  w.forEachObject([&](engine::GameObject& g) {
    if (!found && g.name() == name) found = &g;
  });
  return found;
}

std::string labelOf(engine::World& w, const std::string& button) {
  engine::GameObject* b = byName(w, button);
  if (!b) return "(no " + button + ")";
  for (engine::Transform* c : b->transform().children())
    if (c->gameObject().name() == "Label")
      if (auto* t = c->gameObject().getComponent<engine::UiText>()) return t->text;
  return "(no label)";
}

}  // namespace

// Today's level borrows the number 2: its dialog names the day, and with level 3 open Next is
// neither shown nor taken (it would start shipped level 3).
TEST(ResultDialogPlayed, ADailyPlayNamesItsDayAndOffersNoNextLevel) {
  const std::string daily = R"({ "lvNum": 2, "daily": "2026-12-24", "ball": { "position": [0, 0.1, 0] },
    "opponents": [ { "kind": "OppUnit1CS", "position": [6, 0.05, 30] } ] })";
  auto ctx = PlayTestContext::fromJson(daily, {});
  ASSERT_TRUE(ctx && ctx->built()) << (ctx ? ctx->buildError() : "");
  DataMr::instance()->SavePlayResult(true, 5, 0, 0);  // levels up to 6 open
  ResultDialogCS& d = *ctx->world().findObjectOfType<ResultDialogCS>(true);
  d.DoShowResult(2, ResultDialogCS::PlayEndType::Goalin, 4, 0);
  EXPECT_EQ(d.UI_lv->text, "Daily level, 2026-12-24");
  EXPECT_EQ(d.UI_collectedGold->text, "+4") << "a daily play keeps its gold";
  EXPECT_FALSE(d.go_nextBtn->activeSelf());
  pressInFrame(ctx->world(), [&d] { d.DoBtnNext(); });
  ctx->step();
  EXPECT_EQ(ctx->world().currentScene(), sceneOfLevel(2));
}

// The same play started from each place of the editor: the line names it, the gold is not kept,
// and both home buttons (the pause panel's and the result's) say where they go.
TEST(ResultDialogPlayed, AnEditorPlayNamesItselfKeepsNoGoldAndSaysWhereHomeGoes) {
  struct Case {
    const char* what;
    bool testPlaying;
    bool playback;
    const char* name;
    const char* line;
    const char* back;
  } cases[] = {
      {"test play", true, false, "", "Test play", "Editor"},
      {"show play", true, true, "Corner", "The check's play: Corner", "Editor"},
      {"my levels", false, false, "Corner", "My level: Corner", "My levels"},
  };
  auto lv =
      parseLevelFile(R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] }, "opponents": [] })", "e.json");
  ASSERT_TRUE(lv.ok());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      engine::World world;
      EditorSession& s = editorSession();
      s.playLevel = std::make_shared<const LevelFile>(*lv);
      s.testPlaying = c.testPlaying;
      s.playName = c.name;
      s.playbackScript = c.playback ? "0.5 mouse down pitch 0 20\n0.6 mouse up pitch 0 20\n" : "";
      s.playbackSeed = 1;
      GameOptions o;
      o.headless = true;
      setUpGameWorld(world, o);
      world.loadScene(kCustomLevelScene);
      ResultDialogCS* d = world.findObjectOfType<ResultDialogCS>(true);
      ASSERT_NE(d, nullptr);
      d->DoShowResult(2, ResultDialogCS::PlayEndType::Goalin, 2, 0);
      EXPECT_EQ(d->UI_lv->text, c.line);
      EXPECT_EQ(d->UI_collectedGold->text, ResultDialogCS::kGoldNotKept) << "no \"+2\" that is not stored";
      EXPECT_FALSE(d->go_coin->activeSelf());
      EXPECT_FALSE(d->go_nextBtn->activeSelf());
      EXPECT_EQ(labelOf(world, "ResultHomeBtn"), c.back);
      EXPECT_EQ(labelOf(world, level_scene::kHomeButton), c.back);
    }
  }
}

// "Rate this game" shows that it was taken, and a tap on Replay right after it is not lost.
TEST(ResultDialogPlayed, RateAnswersOnScreenAndTheNextTapIsTaken) {
  PlayTestContext ctx(2);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ResultDialogCS& d = *ctx.world().findObjectOfType<ResultDialogCS>(true);
  d.DoShowResult(2, ResultDialogCS::PlayEndType::BallLose, 0, 0);
  pressInFrame(ctx.world(), [&d] { d.DoBtnRate(); });
  EXPECT_EQ(ctx.world().platform().openedUrls().size(), 1u);
  EXPECT_EQ(engine::overlay_ui::shownNotice(ctx.world()), GlobalMr::kRateOpenedNotice);
  // A second rate press within the second opens no second page.
  pressInFrame(ctx.world(), [&d] { d.DoBtnRate(); });
  EXPECT_EQ(ctx.world().platform().openedUrls().size(), 1u);

  const int loads = ctx.count("scene_loaded");
  ctx.runSeconds(0.2f);
  pressInFrame(ctx.world(), [&d] { d.DoBtnReplay(); });
  ctx.runFrames(2);
  EXPECT_EQ(ctx.count("scene_loaded"), loads + 1) << "Replay 0.2 s after Rate loads";
  EXPECT_EQ(ctx.world().currentScene(), sceneOfLevel(2));
}
