// Keyboard and pad focus over the screen controls: which control a move reaches, which controls
// can take the focus at all, the topmost layer, and the keys that show, press and back out.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/focus.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A home-like screen on an 800 x 450 unit canvas: a two-by-two block (A B / C D) above a wide
// button E, a toggle T to the right of B, and an overlay canvas (hidden) with two buttons.
struct FocusScreen {
  World world;
  std::map<std::string, Behaviour*> controls;
  std::map<std::string, int> clicks;
  GameObject* overlay = nullptr;

  FocusScreen() {
    world.input().setScreenSize(800, 450);
    GameObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    button(canvas, "A", {-100, 60}, {160, 60});
    button(canvas, "B", {100, 60}, {160, 60});
    button(canvas, "C", {-100, -20}, {160, 60});
    button(canvas, "D", {100, -20}, {160, 60});
    button(canvas, "E", {0, -120}, {400, 60});
    GameObject& t = node(canvas, "T", {300, 60}, {100, 60});
    controls["T"] = &t.addComponent<UiToggle>();

    GameObject& top = world.createObject("Overlay");
    top.addComponent<Canvas>().sortOrder = 100;
    button(top, "Close", {0, -60}, {200, 60}).cancel = true;
    button(top, "Ok", {0, 40}, {200, 60}).focusFirst = true;
    top.setActive(false);
    overlay = &top;
    world.flushAwake();
    world.afterInputHook = [] { UiSystem::processInput(); };
  }
  GameObject& node(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject& g = world.createObject(name, &parent.transform());
    auto& rt = g.addComponent<RectTransform>();
    rt.anchoredPosition = at;
    rt.sizeDelta = size;
    return g;
  }
  UiButton& button(GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
    auto& b = node(parent, name, at, size).addComponent<UiButton>();
    b.onClick = [this, name] { ++clicks[name]; };
    controls[name] = &b;
    return b;
  }
  std::string nameOf(Behaviour* b) const { return b ? b->gameObject().name() : std::string("none"); }
  std::string focused() const { return nameOf(UiFocus::focused()); }
  void frame(const std::function<void()>& in = {}) { world.frame(kDt, in); }
  void key(Key k) {
    frame([&] {
      world.input().keyEvent(k, true);
      world.input().keyEvent(k, false);
    });
  }
  void pad(PadButton b) {
    frame([&] {
      world.input().padButtonEvent(b, true);
      world.input().padButtonEvent(b, false);
    });
  }
  ~FocusScreen() { UiFocus::clear(); }
};

}  // namespace

TEST(UiFocusOrder, EachMoveReachesTheNearestControlInItsDirection) {
  FocusScreen s;
  std::vector<Behaviour*> among;
  UiFocus::navigable(among);
  struct Case {
    const char* from;
    UiFocus::Move move;
    const char* to;
  } cases[] = {
      {"A", UiFocus::Move::Right, "B"},    {"B", UiFocus::Move::Right, "T"},
      {"T", UiFocus::Move::Right, "none"},  // the edge: no wrap
      {"A", UiFocus::Move::Down, "C"},     {"C", UiFocus::Move::Down, "E"},
      {"D", UiFocus::Move::Down, "E"},     {"E", UiFocus::Move::Up, "C"},  // a tie goes to tree order
      {"E", UiFocus::Move::Down, "none"},  {"D", UiFocus::Move::Up, "B"},
      {"B", UiFocus::Move::Left, "A"},     {"C", UiFocus::Move::Left, "none"},
      {"T", UiFocus::Move::Down, "D"},  // below and left: the nearest of what lies below
      {"A", UiFocus::Move::Next, "B"},     {"T", UiFocus::Move::Next, "A"},  // Tab wraps, in tree order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    EXPECT_EQ(s.nameOf(UiFocus::step(s.controls[c.from], c.move, among)), c.to);
  }
}

TEST(UiFocusOrder, OnlyShownPressableControlsOfTheTopmostLayerTakeTheFocus) {
  FocusScreen s;
  auto names = [&] {
    std::vector<Behaviour*> among;
    UiFocus::navigable(among);
    std::string out;
    for (Behaviour* b : among) out += s.nameOf(b) + " ";
    return out;
  };
  EXPECT_EQ(names(), "A B C D E T ");
  static_cast<UiButton*>(s.controls["B"])->interactable = false;
  s.controls["C"]->gameObject().setActive(false);
  static_cast<UiButton*>(s.controls["D"])->onClick = nullptr;  // a blocker, not a button
  EXPECT_EQ(names(), "A E T ");
  s.overlay->setActive(true);
  EXPECT_EQ(names(), "Close Ok ") << "an overlay with controls takes the keys from what is under it";
  std::vector<Behaviour*> among;
  UiFocus::navigable(among);
  EXPECT_EQ(s.nameOf(UiFocus::initial(among)), "Ok");
  EXPECT_EQ(s.nameOf(UiFocus::cancelOf(among)), "Close");
}

TEST(UiFocusKeys, TheFirstKeyShowsTheFocusThenKeysMoveAndPress) {
  FocusScreen s;
  s.frame();
  EXPECT_EQ(UiFocus::shown(), nullptr) << "no ring before a key is used";
  s.key(Key::Down);
  EXPECT_EQ(s.nameOf(UiFocus::shown()), "A") << "the first key shows where the focus starts, no move";
  s.key(Key::Right);
  s.key(Key::Down);
  EXPECT_EQ(s.focused(), "D");
  s.key(Key::Enter);
  EXPECT_EQ(s.clicks["D"], 1);
  s.pad(PadButton::DpadUp);
  s.pad(PadButton::A);
  EXPECT_EQ(s.clicks["B"], 1);
  // A toggle is switched as a click on it would.
  s.key(Key::Right);
  s.key(Key::Space);
  EXPECT_TRUE(static_cast<UiToggle*>(s.controls["T"])->isOn());
  // A pointer press puts the player back on the mouse: the ring goes, the place is kept.
  s.frame([&] { s.world.input().mouseButton(true); });
  s.frame([&] { s.world.input().mouseButton(false); });
  EXPECT_EQ(UiFocus::shown(), nullptr);
  EXPECT_EQ(s.focused(), "T");
}

TEST(UiFocusKeys, BackPressesTheCancelControlAndAClosedLayerHandsTheFocusBack) {
  FocusScreen s;
  s.key(Key::Down);
  s.overlay->setActive(true);
  s.frame();
  EXPECT_EQ(s.nameOf(UiFocus::shown()), "Ok") << "the new layer's first control, at once";
  s.key(Key::Escape);
  EXPECT_EQ(s.clicks["Close"], 1);
  EXPECT_EQ(s.clicks["Ok"], 0);
  s.pad(PadButton::B);
  EXPECT_EQ(s.clicks["Close"], 2);
  s.overlay->setActive(false);
  s.frame();
  EXPECT_EQ(s.nameOf(UiFocus::shown()), "A");
  s.key(Key::Escape);  // this layer has no cancel control: nothing is pressed
  for (const char* n : {"A", "B", "C", "D", "E"}) EXPECT_EQ(s.clicks[n], 0) << n;
}

TEST(UiFocusKeys, TheStickMovesOncePerTiltAndTheKeyPointerTakesTheKeys) {
  FocusScreen s;
  s.key(Key::Tab);  // shows the focus on A
  auto stick = [&](Vec2 v) { s.frame([&] { s.world.input().padStickEvent(v); }); };
  stick({1.0f, 0.0f});
  stick({1.0f, 0.1f});  // still the same tilt
  stick({0.9f, 0.0f});
  EXPECT_EQ(s.focused(), "B");
  stick({0.1f, 0.0f});  // back to rest (inside the dead zone)
  stick({0.8f, 0.0f});
  EXPECT_EQ(s.focused(), "T");
  stick({0.0f, -0.9f});  // a turn is a new tilt
  EXPECT_EQ(s.focused(), "D");
  stick({0.0f, 0.0f});

  // While the game steers its own pointer with the keys, the focus neither moves nor presses.
  s.world.input().setKeyPointer(true, Vec2(10.0f, 10.0f));
  s.key(Key::Left);
  s.key(Key::Enter);
  EXPECT_EQ(s.focused(), "D");
  EXPECT_EQ(s.clicks["D"], 0);
  EXPECT_EQ(UiFocus::shown(), nullptr);
}
