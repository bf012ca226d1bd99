// The home screen's level map, driven as a player drives it: real taps and drags on its spots,
// the keys and the pad, the wheel; and what it shows of the save (cleared, next, locked, stars).
#include "game/menus/level_map.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/input_script.h"
#include "engine/render/font_atlas.h"
#include "engine/ui/focus.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/levels/level_file.h"
#include "game/levels/play_code.h"
#include "game/look/palette.h"
#include "game/match/play_flow.h"
#include "game/meta/level_map.h"
#include "game/meta/main_scene.h"
#include "game/scenes/best_play_watch.h"
#include "game/services/best_plays.h"
#include "game/services/data_mr.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

struct Home {
  PlayTestContext ctx;
  MainSceneCS* home = nullptr;
  LevelMapCS* map = nullptr;

  static PlayTestContext::Options shape(int w, int h, bool touch) {
    PlayTestContext::Options o;
    o.width = w;
    o.height = h;
    o.touch = touch;
    return o;
  }
  // A run that has cleared `cleared` levels, on its home screen.
  explicit Home(int cleared, int w = 1280, int h = 720, bool touch = false) : ctx(1, shape(w, h, touch)) {
    EXPECT_TRUE(ctx.built());
    for (int lv = 1; lv <= cleared; ++lv) DataMr::instance()->SavePlayResult(true, lv, 0, 0);
    ctx.world().loadScene(kHomeSceneNum);
    ctx.runFrames(3);  // the layout settles on the first frames
    home = ctx.world().findObjectOfType<MainSceneCS>(true);
    map = ctx.world().findObjectOfType<LevelMapCS>(true);
    EXPECT_NE(home, nullptr);
    EXPECT_NE(map, nullptr);
  }
  engine::ScrollView& view() { return *map->ui_scroll; }
  engine::GameObject& spot(int lv) { return *ctx.world().findByName(level_map::spotName(lv)); }
  engine::Rect rectOf(engine::GameObject& g) {
    const engine::Input& in = ctx.world().input();
    return g.getComponent<engine::RectTransform>()->screenRect(in.screenWidth(), in.screenHeight());
  }
  // Whether a spot lies wholly inside the map's window as drawn now.
  bool inView(int lv) {
    const engine::Rect v = rectOf(map->gameObject()), s = rectOf(spot(lv));
    return s.x >= v.x - 0.5f && s.y >= v.y - 0.5f && s.x + s.width <= v.x + v.width + 0.5f &&
           s.y + s.height <= v.y + v.height + 0.5f;
  }
  void tap(engine::Vec2 at) {
    ctx.mouseMove(at);
    ctx.mouseDown(at);
    ctx.step();
    ctx.mouseUp(at);
    ctx.step();
  }
  void tapSpot(int lv) { tap(ctx.pixelOfControl(level_map::spotName(lv))); }
  void press(engine::Key k) {
    ctx.key(k, true);
    ctx.step();
    ctx.key(k, false);
    ctx.step();
  }
  bool tripTo(int lv, float seconds = 2.0f) {
    return ctx.runUntil([&] { return ctx.world().currentScene() == sceneOfLevel(lv); }, seconds);
  }
  bool stillHome(float seconds = 1.5f) {
    ctx.runSeconds(seconds);
    return ctx.world().currentScene() == kHomeSceneNum;
  }
};

}  // namespace

// The next open level carries the ball and its own colour; cleared levels are blue with their best
// stars, locked ones grey with a padlock and no stars; stars earned later show without a new visit.
TEST(LevelMap, MarksTheNextLevelAndGreysTheLockedOnes) {
  for (const int cleared : {0, 5, 29, 30}) {
    SCOPED_TRACE(testing::Message() << cleared << " cleared");
    Home h(cleared);
    DataMr::instance()->SaveLevelStars(1, 2);
    h.ctx.step();
    const int next = std::min(cleared + 1, 30);
    EXPECT_EQ(h.map->openedLv(), next);
    EXPECT_EQ(h.home->playSceneLv(), next) << "the map opens on the next level";
    EXPECT_TRUE(h.inView(next));
    for (int lv = 1; lv <= 30; ++lv) {
      engine::GameObject& s = h.spot(lv);
      const engine::Vec4 disc = s.getComponent<engine::UiImage>()->color;
      const bool locked = lv > next;
      EXPECT_EQ(disc, lv <= cleared ? colour::mapCleared
                      : locked      ? colour::mapLocked
                                    : colour::mapNext)
          << lv;
      EXPECT_EQ(s.transform().find("Lock")->gameObject().activeSelf(), locked) << lv;
      const std::string& stars =
          h.ctx.world().findByName("MapStars" + std::to_string(lv))->getComponent<engine::UiText>()->text;
      EXPECT_EQ(stars, locked ? "" : lv == 1 ? "★★☆" : "☆☆☆") << lv;
    }
    const engine::Rect ball = h.rectOf(*h.map->go_ball), nextSpot = h.rectOf(h.spot(next));
    if (cleared < 30) {
      // On the next spot's shoulder.
      EXPECT_LT(std::abs(ball.x - (nextSpot.x + nextSpot.width)), nextSpot.width * 0.5f);
      EXPECT_TRUE(h.map->go_nextRing->activeSelf());
    } else {
      EXPECT_GT(ball.x, nextSpot.x + nextSpot.width) << "all cleared: the ball is in the goal";
      EXPECT_FALSE(h.map->go_nextRing->activeSelf());
    }
  }
  Home h(3);
  DataMr::instance()->SaveLevelStars(2, 3);
  h.ctx.step();
  EXPECT_EQ(h.ctx.world().findByName("MapStars2")->getComponent<engine::UiText>()->text, "★★★");
}

// A tap on an open level chooses it, a second starts it; a tap on a locked one starts nothing and
// says what opens it; PLAY starts the chosen level.
TEST(LevelMap, ATapChoosesASecondTapStartsAndALockedLevelNeverStarts) {
  {
    Home h(5);
    h.tapSpot(9);  // locked (past the view's edge or not, a tap where it is drawn)
    EXPECT_EQ(h.home->playSceneLv(), 6);
    EXPECT_EQ(h.map->hint(), "Level 9 is locked: clear level 6 first");
    h.tapSpot(7);
    EXPECT_EQ(h.home->playSceneLv(), 6);
    EXPECT_FALSE(h.home->isLocked());
    EXPECT_TRUE(h.stillHome()) << "a locked level started";
    EXPECT_FALSE(h.home->DoSelectPlayLv(7));
    h.home->DoBtnChangePlayLv(1);
    EXPECT_EQ(h.home->playSceneLv(), 6) << "the steps stop at the next open level";

    h.tapSpot(4);
    EXPECT_EQ(h.home->playSceneLv(), 4);
    EXPECT_EQ(h.home->ui_playLvText->text, "Level 4");
    EXPECT_TRUE(h.stillHome(1.0f)) << "the first tap only chooses";
    h.tapSpot(4);
    ASSERT_TRUE(h.tripTo(4));
    EXPECT_EQ(h.ctx.flow().lvNum, 4);
  }
  {
    Home h(5);
    h.tapSpot(5);
    h.tap(h.ctx.pixelOfControl("PlayBtn"));
    ASSERT_TRUE(h.tripTo(5));
  }
}

// A tap on a spot the window cuts (its stars under the window's edge on a tall screen) brings it
// in whole, and a second tap where it now is plays it.
TEST(LevelMap, ATappedSpotPartlyOutOfViewComesInWhole) {
  Home h(12, 720, 1280);
  ASSERT_EQ(h.home->playSceneLv(), 13);
  const engine::Rect view = h.rectOf(h.map->gameObject());
  auto starsInView = [&] {
    const engine::Rect r = h.rectOf(*h.ctx.world().findByName("MapStars11"));
    return r.y >= view.y - 0.5f && r.y + r.height <= view.y + view.height + 0.5f;
  };
  ASSERT_TRUE(h.inView(11));
  ASSERT_FALSE(starsInView()) << "pick a spot the window cuts";
  h.tapSpot(11);
  EXPECT_EQ(h.home->playSceneLv(), 11);
  h.ctx.runSeconds(1.0f);
  EXPECT_TRUE(starsInView());
  EXPECT_TRUE(h.inView(13)) << "the view moved further than it had to";
  h.tapSpot(11);
  ASSERT_TRUE(h.tripTo(11));
}

// A drag that starts on a spot moves the map and starts nothing, however it ends; the chosen
// level stays.
TEST(LevelMap, ADragMovesTheMapAndStartsNothing) {
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "finger" : "mouse");
    Home h(20, 1280, 720, touch);
    const engine::Vec2 from = h.ctx.pixelOfControl(level_map::spotName(21));  // the chosen spot
    const engine::Vec2 by(-300.0f, 0.0f);
    const float before = h.view().offset().x;
    if (touch)
      h.ctx.touch(3, engine::TouchPhase::Began, from);
    else {
      h.ctx.mouseMove(from);
      h.ctx.mouseDown(from);
    }
    h.ctx.step();
    for (int k = 1; k <= 12; ++k) {
      const engine::Vec2 at = from + by * (static_cast<float>(k) / 12.0f);
      if (touch)
        h.ctx.touch(3, engine::TouchPhase::Moved, at);
      else
        h.ctx.mouseMove(at);
      h.ctx.step();
    }
    // Let go where the chosen spot now is: it moved with the drag.
    if (touch)
      h.ctx.touch(3, engine::TouchPhase::Ended, from + by);
    else
      h.ctx.mouseUp(from + by);
    h.ctx.step();
    EXPECT_GT(h.view().offset().x, before + 100.0f) << "the map did not follow the drag";
    EXPECT_EQ(h.home->playSceneLv(), 21);
    EXPECT_FALSE(h.home->isLocked());
    EXPECT_TRUE(h.stillHome()) << "a drag started the level";
  }
}

// The keys and the pad step the choice along the path, within the opened levels, and the view
// follows it; Enter plays it. On a tall screen the path runs up: Up is the next level.
TEST(LevelMap, KeysAndPadStepTheChoiceAndTheViewFollows) {
  {
    Home h(20);
    h.press(engine::Key::Down);  // the first key shows the focus: on the map
    EXPECT_EQ(engine::UiFocus::shown(), h.map->ui_mapFocus.get());
    EXPECT_EQ(h.home->playSceneLv(), 21);
    for (int i = 0; i < 17; ++i) h.press(engine::Key::Left);
    EXPECT_EQ(h.home->playSceneLv(), 4);
    h.ctx.runSeconds(1.0f);
    EXPECT_TRUE(h.inView(4)) << "the view did not follow the choice";
    EXPECT_FALSE(h.inView(21));
    EXPECT_EQ(engine::UiFocus::shown(), h.map->ui_mapFocus.get()) << "the steps stay on the map";
    h.ctx.padButton(engine::PadButton::DpadRight, true);
    h.ctx.step();
    h.ctx.padButton(engine::PadButton::DpadRight, false);
    h.ctx.step();
    EXPECT_EQ(h.home->playSceneLv(), 5);
    h.press(engine::Key::Enter);
    ASSERT_TRUE(h.tripTo(5));
  }
  {
    Home h(2, 720, 1280);
    EXPECT_TRUE(h.map->runsUp());
    h.press(engine::Key::Down);  // shows the focus
    h.press(engine::Key::Down);
    h.press(engine::Key::Down);
    EXPECT_EQ(h.home->playSceneLv(), 1);
    h.press(engine::Key::Down);  // past level 1: the focus leaves the map, the choice stays
    EXPECT_EQ(h.home->playSceneLv(), 1);
    EXPECT_NE(engine::UiFocus::shown(), h.map->ui_mapFocus.get());
    h.press(engine::Key::Up);  // back onto the map
    EXPECT_EQ(engine::UiFocus::shown(), h.map->ui_mapFocus.get());
    h.press(engine::Key::Right);  // nothing stands beside the map here: left and right step too
    EXPECT_EQ(h.home->playSceneLv(), 2);
    h.press(engine::Key::Left);
    EXPECT_EQ(h.home->playSceneLv(), 1);
    EXPECT_EQ(engine::UiFocus::shown(), h.map->ui_mapFocus.get()) << "a spot took the focus";
    h.press(engine::Key::Up);
    EXPECT_EQ(h.home->playSceneLv(), 2);
    h.press(engine::Key::Up);
    h.press(engine::Key::Up);
    EXPECT_EQ(h.home->playSceneLv(), 3) << "the keys never choose a locked level";
  }
}

// The chosen level, and the map's view of it, are still there after a visit to the locker.
TEST(LevelMap, TheChoiceSurvivesTheLockerAndBack) {
  Home h(12);
  h.tapSpot(10);
  ASSERT_EQ(h.home->playSceneLv(), 10);
  const engine::Vec2 offset = h.view().offset();
  h.home->DoShowUniformSettingGroup();
  h.ctx.runSeconds(0.5f);
  h.home->DoShowMainMenuFromUniform();
  h.ctx.runSeconds(0.5f);
  EXPECT_EQ(h.home->playSceneLv(), 10);
  EXPECT_EQ(h.home->ui_playLvText->text, "Level 10");
  EXPECT_EQ(h.view().offset(), offset);
  EXPECT_TRUE(h.inView(10));
  h.tap(h.ctx.pixelOfControl("PlayBtn"));
  ASSERT_TRUE(h.tripTo(10));
}

// At every shape and text size the map lies between the home screen's other controls, shows the
// chosen level whole, its ends can be reached and never passed, and a spot's number fits it.
TEST(LevelMap, FitsEveryShapeAndStopsAtItsEnds) {
  struct Shape {
    int w, h;
  };
  for (const Shape s :
       {Shape{1280, 720}, Shape{720, 1280}, Shape{480, 320}, Shape{844, 390}, Shape{390, 844}})
    for (const float textScale : {1.0f, 1.3f}) {
      SCOPED_TRACE(testing::Message() << s.w << "x" << s.h << " text x" << textScale);
      Home h(7, s.w, s.h);
      engine::UiSystem::setTextScale(textScale);
      h.ctx.runFrames(2);
      const engine::Rect view = h.rectOf(h.map->gameObject());
      EXPECT_GT(view.height, 0.12f * static_cast<float>(s.h));
      EXPECT_TRUE(h.inView(8));
      // No other shown button of the main menu covers the map.
      for (auto* b : h.ctx.world().findObjectsOfType<engine::UiButton>()) {
        engine::GameObject& g = b->gameObject();
        if (!g.activeInHierarchy() || &g == &h.map->gameObject()) continue;
        bool onMap = false;
        for (engine::Transform* t = &g.transform(); t; t = t->parent())
          onMap |= t == &h.map->gameObject().transform();
        if (onMap) continue;
        const engine::Rect r = h.rectOf(g);
        const bool apart = r.x + r.width <= view.x + 0.5f || view.x + view.width <= r.x + 0.5f ||
                           r.y + r.height <= view.y + 0.5f || view.y + view.height <= r.y + 0.5f;
        EXPECT_TRUE(apart) << g.name() << " lies over the map";
      }
      // A spot's number (two digits at most) fits inside it, at the size drawn.
      const engine::UiText& number =
          *h.spot(30).transform().find("Number")->gameObject().getComponent<engine::UiText>();
      const float k = engine::Canvas::scaleFor(s.w);
      EXPECT_LE(engine::FontLibrary::shared().measure(number.text, number.fontSize * k * textScale, true),
                h.rectOf(h.spot(30)).width);
      // Dragged and wheeled far each way: the view stops at the ends, showing level 1, then 30.
      const engine::Vec2 mid(view.x + view.width * 0.5f,
                             static_cast<float>(s.h) - (view.y + view.height * 0.5f));
      for (const float sign : {1.0f, -1.0f}) {
        // Window pixels run down: a drag toward +far (left or down) brings the far end in.
        const engine::Vec2 by = sign *
                                (h.map->runsUp() ? engine::Vec2(0.0f, 1.0f) : engine::Vec2(-1.0f, 0.0f)) *
                                0.4f * std::max(view.width, view.height);
        for (int pass = 0; pass < 24; ++pass) {
          h.ctx.mouseMove(mid);
          h.ctx.mouseDown(mid);
          h.ctx.step();
          for (int k2 = 1; k2 <= 3; ++k2) {
            h.ctx.mouseMove(mid + by * (static_cast<float>(k2) / 3.0f));
            h.ctx.step();
          }
          h.ctx.mouseUp(mid + by);
          h.ctx.step();
          const engine::Vec2 o = h.view().offset();
          ASSERT_GE(std::min(o.x, o.y), 0.0f);
          ASSERT_LE(o.x, h.view().maxOffset().x + 1e-3f);
          ASSERT_LE(o.y, h.view().maxOffset().y + 1e-3f);
        }
        h.ctx.runSeconds(1.5f);
        if (sign > 0) {
          EXPECT_EQ(h.view().offset(), h.view().maxOffset());
          EXPECT_TRUE(h.inView(30));
        } else {
          EXPECT_EQ(h.view().offset(), engine::Vec2(0.0f));
          EXPECT_TRUE(h.inView(1));
        }
      }
      EXPECT_EQ(h.home->playSceneLv(), 8) << "dragging chose a level";
      EXPECT_TRUE(h.stillHome(0.2f));
      engine::UiSystem::setTextScale(1.0f);
    }
}

// "Watch best" shows for a chosen level whose best play is kept, and a press replays it once.
TEST(LevelMap, WatchBestIsOfferedOnlyForALevelWithABestPlay) {
  Home h(4);
  std::vector<int> watched;
  bool starts = false;
  h.map->hasBestPlay = [](int lv) { return lv == 2 || lv == 4; };
  h.map->watchBestPlay = [&](int lv) {
    watched.push_back(lv);
    return starts;
  };
  h.tapSpot(3);
  h.ctx.step();
  EXPECT_FALSE(h.map->watchBestShown());
  h.tapSpot(2);
  h.ctx.step();
  ASSERT_TRUE(h.map->watchBestShown());
  // A replay that cannot start frees the menu again.
  h.tap(h.ctx.pixelOfControl("WatchBestBtn"));
  ASSERT_EQ(watched, std::vector<int>{2});
  h.ctx.runSeconds(0.3f);
  EXPECT_FALSE(h.home->isLocked());
  starts = true;
  h.tap(h.ctx.pixelOfControl("WatchBestBtn"));
  h.tap(h.ctx.pixelOfControl("WatchBestBtn"));
  h.tapSpot(2);
  EXPECT_EQ(watched, (std::vector<int>{2, 2})) << "one replay per trip";
  EXPECT_TRUE(h.home->isLocked());
  EXPECT_TRUE(h.stillHome(1.0f)) << "the map's tap did not start the level as well";
}

// With a best play kept in the save, the map offers it for its level only, and Watch best goes
// to that level to replay it.
TEST(LevelMap, WatchBestReplaysTheKeptBestPlayOfTheChosenLevel) {
  std::ifstream in(std::string(ORC_CONTENT_DIR) + "/../tests/e2e/data/events/level01.script");
  std::stringstream text;
  text << in.rdbuf();
  engine::Result<engine::InputScript> known = engine::InputScript::parse(text.str(), "level01.script");
  ASSERT_TRUE(known) << known.error().message();
  engine::Result<LevelFile> level = loadBundledLevel(1);
  ASSERT_TRUE(level);
  engine::Result<std::string> code = playCode(*level, 1, *known);
  ASSERT_TRUE(code) << code.error().message();

  Home h(2);
  ASSERT_TRUE(KeepBestPlay(h.ctx.world(), 1, 3, 3, *code));
  h.tapSpot(2);  // a level without one: no button
  h.ctx.step();
  EXPECT_FALSE(h.map->watchBestShown());
  h.tapSpot(1);
  h.ctx.step();
  ASSERT_TRUE(h.map->watchBestShown());
  h.tap(h.ctx.pixelOfControl("WatchBestBtn"));
  ASSERT_TRUE(h.tripTo(1, 3.0f));
  h.ctx.runFrames(2);
  EXPECT_NE(h.ctx.world().findObjectOfType<WatchBestCS>(true), nullptr)
      << "level 1 opened for a play, not a watch";
}
