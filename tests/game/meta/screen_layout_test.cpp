// The menus at every screen shape a phone or a window gives: wide (16:9), tall (9:16), 4:3 and a
// small 480 x 320. Every shown control lies inside the screen, and in portrait every button is at
// least a thumb's width tall (56 px, about 9 mm at 160 dpi). Also the buttons' looks: held down,
// greyed where they cannot be pressed, and the settings switches reading ON or OFF.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/button_look.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/look/palette.h"
#include "game/meta/level_map.h"
#include "game/meta/main_scene.h"
#include "game/playscreen/play_ui.h"
#include "game/playscreen/result_dialog.h"
#include "game/services/data_mr.h"
#include "game/services/sound_manager.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

struct Shape {
  int w, h;
};
const Shape kShapes[] = {{1280, 720}, {720, 1280}, {1024, 768}, {480, 320}};

// Every shown control under `root` with a rectangle of its own, in screen pixels.
void collect(engine::GameObject& g, int w, int h, std::vector<std::pair<std::string, engine::Rect>>& out) {
  if (!g.activeInHierarchy()) return;
  // Faded right out (carousel tiles far from the middle): not on show.
  if (auto* img = g.getComponent<engine::UiImage>(); img && img->color.a < 0.01f) return;
  if (auto* rt = g.getComponent<engine::RectTransform>()) {
    const bool stretched = rt->anchorMin.x != rt->anchorMax.x || rt->anchorMin.y != rt->anchorMax.y;
    const bool drawn = g.getComponent<engine::UiImage>() || g.getComponent<engine::UiText>() ||
                       g.getComponent<engine::UiButton>() || g.getComponent<engine::UiToggle>();
    if (!stretched && drawn) out.emplace_back(g.name(), rt->screenRect(w, h));
    // What lies under a clip shows only inside it (the level map's window): the window counts.
    if (g.getComponent<engine::UiClip>()) {
      out.emplace_back(g.name(), rt->screenRect(w, h));
      return;
    }
  }
  for (engine::Transform* c : g.transform().children()) collect(c->gameObject(), w, h, out);
}

void expectOnScreen(engine::GameObject& root, Shape s, const char* what) {
  std::vector<std::pair<std::string, engine::Rect>> rects;
  collect(root, s.w, s.h, rects);
  ASSERT_FALSE(rects.empty()) << what;
  for (const auto& [name, r] : rects) {
    EXPECT_GE(r.x, -0.5f) << what << " " << name << " at " << s.w << "x" << s.h;
    EXPECT_GE(r.y, -0.5f) << what << " " << name << " at " << s.w << "x" << s.h;
    EXPECT_LE(r.x + r.width, s.w + 0.5f) << what << " " << name << " at " << s.w << "x" << s.h;
    EXPECT_LE(r.y + r.height, s.h + 0.5f) << what << " " << name << " at " << s.w << "x" << s.h;
  }
}

void expectThumbSized(engine::GameObject& root, Shape s, const char* what) {
  if (s.h <= s.w) return;
  std::vector<engine::Behaviour*> controls;
  for (auto* b : root.world().findObjectsOfType<engine::UiButton>()) controls.push_back(b);
  for (auto* b : controls) {
    engine::GameObject& g = b->gameObject();
    bool under = false;
    for (engine::Transform* t = &g.transform(); t; t = t->parent()) under |= t == &root.transform();
    if (!under || !g.activeInHierarchy() || !static_cast<engine::UiButton*>(b)->interactable) continue;
    const engine::Rect r = g.getComponent<engine::RectTransform>()->screenRect(s.w, s.h);
    if (r.width >= s.w - 1.0f) continue;  // a full-screen catcher, not a target
    EXPECT_GE(r.height, 56.0f) << what << " " << g.name();
    EXPECT_GE(r.width, 56.0f) << what << " " << g.name();
  }
}

MainSceneCS& home(PlayTestContext& ctx) {
  ctx.world().loadScene(kHomeSceneNum);
  ctx.runFrames(2);
  return *ctx.world().findObjectOfType<MainSceneCS>(true);
}

}  // namespace

TEST(ScreenLayout, TheHomeMenuAndSettingsFitEveryShape) {
  for (const Shape s : kShapes) {
    PlayTestContext::Options o;
    o.width = s.w;
    o.height = s.h;
    PlayTestContext ctx(1, o);
    ASSERT_TRUE(ctx.built());
    MainSceneCS& h = home(ctx);
    expectOnScreen(*h.mainMenuPanel, s, "home");
    expectThumbSized(*h.mainMenuPanel, s, "home");
    h.DoShowSettingGroup();
    ctx.runFrames(2);
    expectOnScreen(*h.SettingMenuPanel, s, "settings");
    expectThumbSized(*h.SettingMenuPanel, s, "settings");
  }
}

TEST(ScreenLayout, TheResultDialogFitsEveryShape) {
  for (const Shape s : kShapes) {
    PlayTestContext::Options o;
    o.width = s.w;
    o.height = s.h;
    PlayTestContext ctx(2, o);
    ASSERT_TRUE(ctx.built());
    engine::GameObject& group = *ctx.ui().go_resultGroup;
    group.getComponent<ResultDialogCS>()->DoShowResult(2, ResultDialogCS::PlayEndType::BallLose, 3, 0);
    group.setActive(true);
    ctx.runSeconds(0.5f);
    expectOnScreen(group.transform().find("ResultBox")->gameObject(), s, "result");
    expectThumbSized(group, s, "result");
  }
}

// A window turned from wide to tall rearranges the home menu without a new scene.
TEST(ScreenLayout, TurningTheWindowRearrangesTheHomeMenu) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  MainSceneCS& h = home(ctx);
  // The side buttons grow most (PLAY shares its row with Watch best and DAILY on a tall screen).
  engine::GameObject* locker = ctx.world().findByName("LockerBtn");
  ASSERT_NE(locker, nullptr);
  const float wide = locker->getComponent<engine::RectTransform>()->screenRect(720, 1280).height;
  LevelMapCS* map = ctx.world().findObjectOfType<LevelMapCS>(true);
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->runsUp());
  ctx.world().input().setScreenSize(720, 1280);
  ctx.runFrames(2);
  const float tall = locker->getComponent<engine::RectTransform>()->screenRect(720, 1280).height;
  EXPECT_GT(tall, wide * 1.4f);
  expectOnScreen(*h.mainMenuPanel, {720, 1280}, "turned");
  // The map turns too: its path runs up the screen, and the chosen level is still in view.
  EXPECT_TRUE(map->runsUp());
  EXPECT_TRUE(map->ui_scroll->vertical);
  const engine::Rect view = map->gameObject().getComponent<engine::RectTransform>()->screenRect(720, 1280);
  const engine::Rect spot =
      ctx.world().findByName("MapLevel1")->getComponent<engine::RectTransform>()->screenRect(720, 1280);
  EXPECT_GE(spot.y, view.y - 0.5f);
  EXPECT_LE(spot.y + spot.height, view.y + view.height + 0.5f);
}

// The level map's spots show whether they can be played (cleared, next, locked); a held button
// darkens; the switches say ON or OFF.
TEST(ScreenLayout, ButtonsShowWhetherTheyCanBePressedAndSwitchesTheirState) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  for (int lv = 1; lv <= 2; ++lv) DataMr::instance()->SavePlayResult(true, lv, 0, 0);
  MainSceneCS& h = home(ctx);  // level 3 of 3 opened
  ctx.step();
  auto colourOf = [](engine::Component* c) { return c->gameObject().getComponent<engine::UiImage>()->color; };
  auto spotColour = [&](int lv) {
    return ctx.world().findByName("MapLevel" + std::to_string(lv))->getComponent<engine::UiImage>()->color;
  };
  EXPECT_EQ(spotColour(1), colour::mapCleared);
  EXPECT_EQ(spotColour(2), colour::mapCleared);
  EXPECT_EQ(spotColour(3), colour::mapNext);
  EXPECT_EQ(spotColour(4), colour::mapLocked);
  EXPECT_EQ(spotColour(30), colour::mapLocked);

  // Held down on the play button: darker until let go.
  engine::GameObject* play = ctx.world().findByName("PlayBtn");
  const engine::Vec4 playNormal = colourOf(play->getComponent<engine::UiButton>());
  const engine::Vec2 at = ctx.pixelOfControl("PlayBtn");
  ctx.mouseMove(at);
  ctx.mouseDown(at);
  ctx.step();
  EXPECT_TRUE(play->getComponent<engine::UiButton>()->pressed);
  EXPECT_LT(colourOf(play->getComponent<engine::UiButton>()).g, playNormal.g);
  ctx.mouseMove({5.0f, 5.0f});
  ctx.mouseUp({5.0f, 5.0f});  // let go elsewhere: no click
  ctx.step();
  EXPECT_FALSE(play->getComponent<engine::UiButton>()->pressed);
  EXPECT_EQ(colourOf(play->getComponent<engine::UiButton>()), playNormal);
  EXPECT_FALSE(h.isLocked()) << "a press let go off the button does nothing";

  // The switches read the sound manager's state as words.
  SoundManager::instance()->SetMusicOn(false);
  h.DoShowSettingGroup();
  ctx.step();
  auto stateOf = [&](const char* row) {
    engine::Transform* r = h.SettingMenuPanel->transform().find(row);
    return r->find("Switch")->find("State")->gameObject().getComponent<engine::UiText>()->text;
  };
  EXPECT_EQ(stateOf("SoundToggle"), "ON");
  EXPECT_EQ(stateOf("MusicToggle"), "OFF");
}

TEST(ScreenLayout, TheLockerFitsEveryShapeOnBothTabs) {
  for (const Shape s : kShapes) {
    PlayTestContext::Options o;
    o.width = s.w;
    o.height = s.h;
    PlayTestContext ctx(1, o);
    ASSERT_TRUE(ctx.built());
    MainSceneCS& h = home(ctx);
    h.DoShowUniformSettingGroup();
    ctx.runSeconds(1.0f);
    engine::GameObject* frame = ctx.world().findByName("LockerFrame");
    ASSERT_NE(frame, nullptr);
    expectOnScreen(*frame, s, "locker shirts");
    expectThumbSized(*frame, s, "locker shirts");
    ctx.world().findByName("SelectBottom")->getComponent<engine::UiToggle>()->setIsOn(true);
    ctx.runSeconds(1.0f);
    expectOnScreen(*frame, s, "locker shorts");
  }
}
