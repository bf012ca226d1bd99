// A scrolling window onto a strip of buttons: a tap is a click, a drag moves the view and
// clicks nothing, the wheel turns it, and nothing ever takes the view past the strip's ends.
// What lies outside the window is neither drawn nor pressed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// At 800 x 450 a reference unit is a pixel. The window is 400 x 100, its bottom-left corner at
// (100, 100); the strip is 2000 long, with a 80 x 80 button every 200 units from x = 100.
struct Strip {
  World world;
  ScrollView* view = nullptr;
  std::vector<GameObject*> buttons;
  std::vector<int> clicks;

  explicit Strip(bool touch = false) {
    world.input().setScreenSize(800, 450);
    world.input().setTouchPlatform(touch);
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& window = world.createObject("Window", &canvas.transform());
    auto& rt = window.addComponent<RectTransform>();
    rt.setAnchor(Vec2(0.0f));
    rt.pivot = Vec2(0.0f);
    rt.anchoredPosition = Vec2(100.0f, 100.0f);
    rt.sizeDelta = Vec2(400.0f, 100.0f);
    window.addComponent<UiClip>();
    view = &window.addComponent<ScrollView>();
    GameObject& content = world.createObject("Content", &window.transform());
    auto& crt = content.addComponent<RectTransform>();
    crt.sizeDelta = Vec2(2000.0f, 100.0f);
    view->content = &crt;
    clicks.assign(10, 0);
    for (int i = 0; i < 10; ++i) {
      GameObject& b = world.createObject("B", &content.transform());
      auto& brt = b.addComponent<RectTransform>();
      brt.setAnchor(Vec2(0.0f));
      brt.anchoredPosition = Vec2(100.0f + 200.0f * static_cast<float>(i), 50.0f);
      brt.sizeDelta = Vec2(80.0f);
      b.addComponent<UiImage>();
      b.addComponent<UiButton>().onClick = [this, i] { ++clicks[static_cast<size_t>(i)]; };
      buttons.push_back(&b);
    }
    world.flushAwake();
    world.afterInputHook = [] { UiSystem::processInput(); };
    frame();
  }
  void frame(const std::function<void()>& in = {}) { world.frame(kDt, in); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  Input& input() { return world.input(); }
  // Window pixels (top-left origin) of a point given bottom-left.
  static Vec2 px(Vec2 p) { return {p.x, 450.0f - p.y}; }
  // A mouse drag from `from` by `by`, in steps, then let go.
  void drag(Vec2 from, Vec2 by, int steps = 10) {
    frame([&] {
      input().mouseMove(px(from));
      input().mouseButton(true);
    });
    for (int k = 1; k <= steps; ++k)
      frame([&] { input().mouseMove(px(from + by * (static_cast<float>(k) / static_cast<float>(steps)))); });
    frame([&] { input().mouseButton(false); });
  }
  void tap(Vec2 at) {
    frame([&] {
      input().mouseMove(px(at));
      input().mouseButton(true);
    });
    frame([&] { input().mouseButton(false); });
  }
  int total() const {
    int n = 0;
    for (int c : clicks) n += c;
    return n;
  }
};

}  // namespace

TEST(ScrollView, ATapClicksAndADragScrollsWithoutClicking) {
  Strip s;
  EXPECT_EQ(s.view->maxOffset(), Vec2(1600.0f, 0.0f));
  s.tap({200.0f, 150.0f});  // the first button's centre
  EXPECT_EQ(s.clicks[0], 1);
  EXPECT_EQ(s.view->offset(), Vec2(0.0f));

  // A press that wanders a little is still a tap.
  s.drag({200.0f, 150.0f}, {8.0f, 6.0f}, 4);
  EXPECT_EQ(s.clicks[0], 2);

  // Down on the second button, dragged left by 150 and let go over the same button (it moved
  // with the strip): a drag, not a click, and the button is not left looking pressed.
  s.drag({400.0f, 150.0f}, {-150.0f, 0.0f});
  EXPECT_EQ(s.total(), 2) << "a drag clicked";
  EXPECT_NEAR(s.view->offset().x, 150.0f, 25.0f);  // the glide may add a little after the let-go
  EXPECT_FALSE(s.buttons[1]->getComponent<UiButton>()->pressed);
  EXPECT_EQ(s.view->offset().y, 0.0f) << "a horizontal view does not move up or down";
  s.frames(120);
  const float settled = s.view->offset().x;
  EXPECT_EQ(s.buttons[0]->getComponent<RectTransform>()->anchoredPosition.x, 100.0f);
  EXPECT_EQ(s.view->content->anchoredPosition.x, -settled) << "the strip is drawn where the view is";
}

TEST(ScrollView, NothingTakesTheViewPastEitherEnd) {
  struct Case {
    const char* what;
    std::function<void(Strip&)> act;
    float expected;
  };
  const Case cases[] = {
      {"a long drag left",
       [](Strip& s) {
         s.drag({480.0f, 150.0f}, {-3000.0f, 0.0f}, 6);
       },
       1600.0f},
      {"a drag right at the start",
       [](Strip& s) {
         s.drag({150.0f, 150.0f}, {300.0f, 0.0f}, 3);
       },
       0.0f},
      {"a fast fling left",
       [](Strip& s) {
         s.drag({480.0f, 150.0f}, {-380.0f, 0.0f}, 2);
       },
       -1.0f},
      {"the wheel turned away 100 notches",
       [](Strip& s) {
         for (int i = 0; i < 50; ++i) s.frame([&] { s.input().wheelEvent({0.0f, -2.0f}); });
       },
       1600.0f},
      {"the wheel turned back at the start",
       [](Strip& s) { s.frame([&] {
                        s.input().wheelEvent({0.0f, 5.0f});
                      }); }, 0.0f},
      {"centred on a point past the end",
       [](Strip& s) {
         s.view->centreOn({5000.0f, 50.0f});
       },
       1600.0f},
      {"scrolled to before the start",
       [](Strip& s) {
         s.view->scrollTo({-400.0f, 30.0f}, true);
       },
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Strip s;
    s.input().mouseMove(Strip::px({300.0f, 150.0f}));  // the wheel turns what is under the mouse
    c.act(s);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 240; ++i) {
      s.frame();
      lo = std::min(lo, s.view->offset().x);
      hi = std::max(hi, s.view->offset().x);
      ASSERT_EQ(s.view->offset().y, 0.0f);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1600.0f);
    if (c.expected >= 0.0f) EXPECT_FLOAT_EQ(s.view->offset().x, c.expected);
    EXPECT_FALSE(s.view->moving()) << "still moving after four seconds";
    EXPECT_EQ(s.total(), 0);
  }
}

TEST(ScrollView, TheWheelTurnsOnlyTheViewUnderTheMouse) {
  Strip s;
  s.input().mouseMove(Strip::px({300.0f, 300.0f}));  // above the window
  s.frame([&] { s.input().wheelEvent({0.0f, -3.0f}); });
  s.frames(60);
  EXPECT_EQ(s.view->offset(), Vec2(0.0f));
  s.input().mouseMove(Strip::px({300.0f, 150.0f}));
  s.frame([&] { s.input().wheelEvent({0.0f, -3.0f}); });  // toward the player: on to the right
  s.frames(60);
  EXPECT_NEAR(s.view->offset().x, 3.0f * s.view->wheelStep, 0.5f);
  s.frame([&] { s.input().wheelEvent({0.0f, 1.0f}); });
  s.frames(60);
  EXPECT_NEAR(s.view->offset().x, 2.0f * s.view->wheelStep, 0.5f);
}

// Scrolled on, the first button lies left of the window. A press where it would be is outside
// the window and reaches nothing; drawing leaves it out.
TEST(ScrollView, WhatLiesOutsideTheWindowIsNeitherPressedNorDrawn) {
  Strip s(true);
  s.view->scrollTo({150.0f, 0.0f}, true);
  s.frame();
  // Button 0 now spans x 10..90 on the screen, left of the window (x from 100).
  s.frame([&] { s.input().touchEvent(1, PointerPhase::Began, Strip::px({60.0f, 150.0f})); });
  EXPECT_FALSE(s.input().pointer(0).control.valid());
  s.frame([&] { s.input().touchEvent(1, PointerPhase::Ended, Strip::px({60.0f, 150.0f})); });
  EXPECT_EQ(s.total(), 0);

  UiDrawList list;
  list.build(s.world, 800, 450);
  ASSERT_FALSE(list.vertices().empty());
  for (const DynVertex& v : list.vertices()) {
    EXPECT_GE(v.position.x, 100.0f - 1e-3f);
    EXPECT_LE(v.position.x, 500.0f + 1e-3f);
    EXPECT_GE(v.position.y, 100.0f - 1e-3f);
    EXPECT_LE(v.position.y, 200.0f + 1e-3f);
  }
  // Button 1 spans 210..290: wholly inside, drawn whole; button 2 (410..490) too; button 3
  // (610..) is out. So two quads of six vertices... and nothing of the others.
  EXPECT_EQ(list.vertices().size(), 12u);
}

// Revealing a part of the strip moves the view by as little as brings it in, and not at all when
// it is in view already.
TEST(ScrollView, RevealMovesTheViewOnlyAsFarAsItMust) {
  struct Case {
    float x, width, from, expected;
  };
  const Case cases[] = {
      {500.0f, 80.0f, 300.0f, 300.0f},    // wholly in view (300..700): stays
      {250.0f, 80.0f, 300.0f, 250.0f},    // its left end out: the view goes left to it
      {680.0f, 80.0f, 300.0f, 360.0f},    // its right end out: the view goes right to it
      {1950.0f, 80.0f, 300.0f, 1600.0f},  // past the far end: as far as the end allows
      {100.0f, 900.0f, 300.0f, 300.0f},   // wider than the window: left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "reveal " << c.x << "+" << c.width << " from " << c.from);
    Strip s;
    s.view->scrollTo({c.from, 0.0f}, true);
    s.view->reveal({c.x, 20.0f, c.width, 60.0f});
    s.frames(120);
    EXPECT_NEAR(s.view->offset().x, c.expected, 0.5f);
  }
}
