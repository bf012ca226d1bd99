// The UI layer's share of the pointers: which control takes a press (at the screen size of the
// moment), and which presses become clicks.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A canvas with a button at the top-left (centre (50, -50) from the corner, 64 x 64 units) and
// a full-screen overlay canvas above it, hidden until a test shows it.
struct Screen {
  World world;
  GameObject* button = nullptr;
  GameObject* overlay = nullptr;
  int clicks = 0;

  explicit Screen(bool touch, int w = 1600, int h = 900) {
    world.input().setScreenSize(w, h);
    world.input().setTouchPlatform(touch);
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    button = &world.createObject("Button");
    button->transform().setParent(&canvas.transform());
    auto& rt = button->addComponent<RectTransform>();
    rt.setAnchor(Vec2(0.0f, 1.0f));
    rt.anchoredPosition = Vec2(50.0f, -50.0f);
    rt.sizeDelta = Vec2(64.0f, 64.0f);
    button->addComponent<UiButton>().onClick = [this] { ++clicks; };

    GameObject& top = world.createObject("Overlay");
    top.addComponent<Canvas>().sortOrder = 1000;
    overlay = &world.createObject("Blocker");
    overlay->transform().setParent(&top.transform());
    auto& all = overlay->addComponent<RectTransform>();
    all.anchorMin = Vec2(0.0f);
    all.anchorMax = Vec2(1.0f);
    all.sizeDelta = Vec2(0.0f);
    overlay->addComponent<UiButton>();
    top.setActive(false);
    world.flushAwake();
    world.afterInputHook = [] { UiSystem::processInput(); };
  }
  void frame(const std::function<void()>& in = {}) { world.frame(kDt, in); }
  Input& input() { return world.input(); }
  // The button's centre as drawn now, in window pixels (top-left origin).
  Vec2 buttonCentre() {
    Rect r = button->getComponent<RectTransform>()->screenRect(input().screenWidth(), input().screenHeight());
    return {r.x + r.width * 0.5f, static_cast<float>(input().screenHeight()) - (r.y + r.height * 0.5f)};
  }
  ObjectId tookLast(int i = 0) { return input().pointer(i).control; }
};

}  // namespace

// The control that takes a press is the one drawn under the pointer at the size the screen has
// when the press happens, whatever size it had when the controls were made.
TEST(UiPointerCapture, APressIsTakenByTheControlDrawnUnderItAtTheCurrentSize) {
  struct Case {
    int w, h;
    Vec2 at;  // window pixels, top-left origin
    bool taken;
  } cases[] = {
      {1600, 900, {100.0f, 100.0f}, true},  // 2 pixels a unit: x 36..164, y 36..164 from the top
      {1600, 900, {36.0f, 36.0f}, true},    {1600, 900, {164.0f, 100.0f}, false},
      {1600, 900, {100.0f, 164.0f}, false}, {1600, 900, {35.0f, 100.0f}, false},
      {800, 450, {50.0f, 50.0f}, true},  // 1 a unit: x 18..82, y 18..82
      {800, 450, {20.0f, 20.0f}, true},     {800, 450, {100.0f, 100.0f}, false},
      {800, 450, {82.0f, 50.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.at.x << "," << c.at.y);
    Screen s(true);  // made at 1600 x 900
    s.input().setScreenSize(c.w, c.h);
    s.frame([&] { s.input().touchEvent(1, PointerPhase::Began, c.at); });
    ASSERT_EQ(s.input().pointerCount(), 1);
    EXPECT_EQ(s.tookLast() == s.button->id(), c.taken);
    EXPECT_EQ(s.tookLast().valid(), c.taken);
  }
}

TEST(UiPointerCapture, EveryFingerThatGoesDownIsHitTested) {
  Screen s(true);
  const Vec2 onButton = s.buttonCentre();
  s.frame([&] {
    s.input().touchEvent(1, PointerPhase::Began, Vec2(800.0f, 450.0f));
    s.input().touchEvent(2, PointerPhase::Began, onButton);
  });
  ASSERT_EQ(s.input().pointerCount(), 2);
  EXPECT_FALSE(s.tookLast(0).valid()) << "the first finger's press is the game's";
  EXPECT_EQ(s.tookLast(1), s.button->id()) << "the second finger's press is the button's";
}

TEST(UiPointerCapture, AShownOverlayTakesEveryPressAndHiddenOrDisabledControlsNone) {
  Screen s(false);
  const Vec2 onButton = s.buttonCentre();
  auto press = [&](Vec2 at) {
    s.frame([&] {
      s.input().mouseMove(at);
      s.input().mouseButton(true);
    });
    ObjectId took = s.tookLast();
    s.frame([&] { s.input().mouseButton(false); });
    return took;
  };
  s.overlay->transform().parent()->gameObject().setActive(true);
  EXPECT_EQ(press(onButton), s.overlay->id());
  EXPECT_EQ(press(Vec2(800.0f, 450.0f)), s.overlay->id());
  EXPECT_EQ(s.clicks, 0);
  s.overlay->transform().parent()->gameObject().setActive(false);
  s.button->getComponent<UiButton>()->interactable = false;
  EXPECT_FALSE(press(onButton).valid());
  s.button->setActive(false);
  s.button->getComponent<UiButton>()->interactable = true;
  EXPECT_FALSE(press(onButton).valid());
  EXPECT_EQ(s.clicks, 0);
}

// A click is a press and a release of the same pointer on the same control; a press and a
// release within one frame is a click too (shown one frame apart).
TEST(UiPointerCapture, ClicksNeedThePressAndTheReleaseOnTheControl) {
  struct Case {
    const char* name;
    bool pressOn, releaseOn, sameFrame;
    int clicks;
  } cases[] = {
      {"on, on", true, true, false, 1},
      {"on, off", true, false, false, 0},
      {"off, on", false, true, false, 0},
      {"within one frame", true, true, true, 1},
  };
  for (bool touch : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (touch ? ", finger" : ", mouse"));
      Screen s(touch);
      const Vec2 on = s.buttonCentre(), off(800.0f, 450.0f);
      auto down = [&] {
        if (touch) {
          s.input().touchEvent(3, PointerPhase::Began, c.pressOn ? on : off);
        } else {
          s.input().mouseMove(c.pressOn ? on : off);
          s.input().mouseButton(true);
        }
      };
      auto up = [&] {
        if (touch) {
          s.input().touchEvent(3, PointerPhase::Ended, c.releaseOn ? on : off);
        } else {
          s.input().mouseMove(c.releaseOn ? on : off);
          s.input().mouseButton(false);
        }
      };
      if (c.sameFrame) {
        s.frame([&] {
          down();
          up();
        });
      } else {
        s.frame(down);
        s.frame(up);
      }
      s.frame();
      EXPECT_EQ(s.clicks, c.clicks);
    }
  }
}
