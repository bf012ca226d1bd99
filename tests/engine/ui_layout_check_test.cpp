// The layout check: texts measured against their boxes with the fonts' own metrics, controls
// against the screen, the page's overlays and each other, layer by layer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/font_atlas.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"

using namespace engine;

namespace {

constexpr int kW = 800, kH = 450;  // one pixel per reference unit

struct Screen {
  World world;
  GameObject* canvas = nullptr;

  Screen() {
    world.input().setScreenSize(kW, kH);
    canvas = &world.createObject("Canvas");
    canvas->addComponent<Canvas>();
  }
  GameObject& node(const char* name, GameObject* parent, Vec2 centre, Vec2 size) {
    GameObject& g = world.createObject(name, &(parent ? parent : canvas)->transform());
    auto& rt = g.addComponent<RectTransform>();
    rt.setAnchor(Vec2(0.0f));
    if (parent) rt.setAnchor(Vec2(0.5f));
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    return g;
  }
  // A button with its label filling it, as the menus make them.
  GameObject& button(const char* name, Vec2 centre, Vec2 size, const std::string& label, int fontSize = 28) {
    GameObject& b = node(name, nullptr, centre, size);
    b.addComponent<UiImage>().picture = "button";
    b.addComponent<UiButton>();
    GameObject& text = world.createObject("Label", &b.transform());
    auto& rt = text.addComponent<RectTransform>();
    rt.anchorMin = Vec2(0.0f);
    rt.anchorMax = Vec2(1.0f);
    rt.sizeDelta = Vec2(0.0f);
    auto& t = text.addComponent<UiText>();
    t.text = label;
    t.fontSize = fontSize;
    t.bold = true;
    return b;
  }
  std::vector<LayoutFault> check(const std::vector<ScreenOverlay>& overlays = {}) {
    world.flushAwake();
    return checkLayout(world, kW, kH, overlays);
  }
};

std::string faultsText(const std::vector<LayoutFault>& faults) {
  std::string s;
  for (const LayoutFault& f : faults) s += f.describe() + "\n";
  return s;
}

struct Case {
  const char* name;
  std::function<void(Screen&)> build;
  std::vector<ScreenOverlay> overlays;
  // The faults expected, as (kind, control, other); empty: the screen fits.
  std::vector<std::tuple<LayoutFault::Kind, std::string, std::string>> faults;
};

using K = LayoutFault::Kind;

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"two buttons side by side fit",
       [](Screen& s) {
         s.button("PlayBtn", {200, 100}, {220, 64}, "PLAY");
         s.button("RankBtn", {440, 100}, {220, 64}, "Rank");
       },
       {},
       {}},
      {"an over-long label runs off its button",
       [](Screen& s) {
         s.button("RateBtn", {200, 100}, {170, 64}, "Rate this game, please");
       },
       {},
       {{K::TextWide, "RateBtn/Label", "its box"}}},
      {"a label too big for its button's height",
       [](Screen& s) {
         s.button("PlayBtn", {200, 100}, {300, 40}, "PLAY", 60);
       },
       {},
       {{K::TextTall, "PlayBtn/Label", "its box"}}},
      {"a label whose box is wider than its button leaves the button",
       [](Screen& s) {
         GameObject& b = s.button("KindBtn", {200, 100}, {120, 64}, "");
         GameObject& text = s.node("Caption", &b, {0, 0}, {400, 40});
         auto& t = text.addComponent<UiText>();
         t.text = "Field orc, the sliding kind";
         t.fontSize = 24;
       },
       {},
       {{K::TextOffBacking, "KindBtn/Caption", "KindBtn"}}},
      {"two buttons moved onto each other",
       [](Screen& s) {
         s.button("PlayBtn", {300, 100}, {220, 64}, "PLAY");
         s.button("SettingsBtn", {380, 120}, {220, 64}, "Settings");
       },
       {},
       // Once, by the buttons (their labels clash too, as part of them).
       {{K::Overlap, "PlayBtn", "SettingsBtn"}}},
      {"a title text running under a button",
       [](Screen& s) {
         auto& t = s.node("Title", nullptr, {400, 400}, {600, 90}).addComponent<UiText>();
         t.text = "ORC PASS";
         t.fontSize = 72;
         s.button("MyLevelsBtn", {640, 400}, {170, 56}, "My levels", 24);
       },
       {},
       {{K::Overlap, "Title", "MyLevelsBtn"}}},
      {"a text box wider than its words does not count as the words",
       [](Screen& s) {
         auto& t = s.node("Title", nullptr, {400, 400}, {780, 90}).addComponent<UiText>();
         t.text = "ORC";
         t.fontSize = 60;
         s.button("MyLevelsBtn", {700, 400}, {170, 56}, "My levels", 24);
       },
       {},
       {}},
      {"a dialog over the screen is a layer of its own",
       [](Screen& s) {
         s.button("PlayBtn", {400, 200}, {220, 64}, "PLAY");
         GameObject& dialog = s.node("Dialog", nullptr, {400, 225}, {500, 300});
         dialog.addComponent<UiImage>().picture = "panel";
         dialog.addComponent<UiLayer>();
         s.button("OkBtn", {400, 150}, {220, 64}, "OK");
       },
       {},
       // OK is drawn after the dialog: on its layer, over its panel (not a child of it).
       {{K::Overlap, "Dialog", "OkBtn"}}},
      {"a shade over the whole screen starts a layer",
       [](Screen& s) {
         s.button("PlayBtn", {400, 200}, {220, 64}, "PLAY");
         GameObject& shade = s.node("Shade", nullptr, {400, 225}, {800, 450});
         shade.addComponent<UiImage>().color = Vec4(0, 0, 0, 0.6f);
         GameObject& box = s.node("Box", &shade, {0, 0}, {420, 300});
         box.addComponent<UiImage>().picture = "panel";
       },
       {},
       {}},
      {"a declared overlap is let be, and only with the control it names",
       [](Screen& s) {
         s.button("LockerBtn", {290, 100}, {220, 64}, "Locker");
         GameObject& badge = s.node("Badge", nullptr, {400, 130}, {30, 30});
         badge.addComponent<UiImage>().picture = "round";
         badge.addComponent<UiOverlap>().with = {"LockerBtn"};
         s.button("RankBtn", {430, 150}, {60, 40}, "R", 20);
       },
       {},
       {{K::Overlap, "Badge", "RankBtn"}}},
      {"a hidden control is not measured",
       [](Screen& s) {
         s.button("PlayBtn", {300, 100}, {220, 64}, "PLAY");
         s.button("SettingsBtn", {320, 100}, {220, 64}, "Settings").setActive(false);
       },
       {},
       {}},
      {"a control partly off the screen",
       [](Screen& s) {
         s.button("BackBtn", {60, 20}, {220, 64}, "Back");
       },
       {},
       {{K::OffScreen, "BackBtn", "the screen"}}},
      {"a button under the page's full-screen button",
       [](Screen& s) {
         s.button("SettingsBtn", {740, 40}, {110, 64}, "Set", 20);
       },
       webPageOverlays(kW, kH),
       {{K::UnderOverlay, "SettingsBtn", "the page's full-screen button"}}},
  };
  return all;
}

TEST(LayoutCheck, FindsEachFaultByName) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    Screen s;
    c.build(s);
    const std::vector<LayoutFault> found = s.check(c.overlays);
    std::vector<std::tuple<LayoutFault::Kind, std::string, std::string>> got;
    for (const LayoutFault& f : found) got.emplace_back(f.kind, f.control, f.other);
    EXPECT_EQ(got, c.faults) << faultsText(found);
  }
}

// Larger text grows a label only as far as its box is wide: what fits at the normal size still
// fits (drawn smaller than the larger size), and what runs off at the normal size runs off at
// the larger one too.
TEST(LayoutCheck, MeasuresLargerTextAsItIsDrawn) {
  FontLibrary& fonts = FontLibrary::shared();
  const float normal = 26.0f, large = 26.0f * 1.3f, box = 150.0f;
  struct Label {
    const char* text;
    size_t faults;
  };
  for (const Label& l : {Label{"Rank", 0}, Label{"Settings", 0}, Label{"Rate this game", 1}}) {
    SCOPED_TRACE(l.text);
    Screen s;
    UiSystem::setTextScale(1.3f);
    s.button("RateBtn", {200, 100}, {box, 64}, l.text, 26);
    const auto found = s.check();
    EXPECT_EQ(found.size(), l.faults) << faultsText(found);
    auto* text = s.world.findByName("Label")->getComponent<UiText>();
    const float px = UiDrawList::textPixels({0, 0, box, 64}, *text, 1.0f, 1.3f);
    if (fonts.measure(l.text, large, true) <= box) {
      EXPECT_FLOAT_EQ(px, large);
    } else {
      EXPECT_LT(px, large);
      EXPECT_GE(px, normal);
    }
  }
  // "Settings" is the one that needs the holding down here.
  EXPECT_GT(fonts.measure("Settings", large, true), box);
  EXPECT_LT(fonts.measure("Settings", normal, true), box);
}

// A text that fits its box shrinks to it both ways: a wrapped code of more lines than its box
// was made for is drawn with every line inside, and the check finds nothing; without the fit it
// is named as taller than its box.
TEST(LayoutCheck, AFittedTextShrinksToItsBoxBothWays) {
  FontLibrary& fonts = FontLibrary::shared();
  const std::string code = "https://example.org/#play=\nP1.aaaaaaaa\nbbbbbbbb\ncccccccc\ndddddddd\neeeeeeee";
  for (const bool fit : {true, false}) {
    SCOPED_TRACE(fit ? "fitted" : "not fitted");
    Screen s;
    GameObject& g = s.node("ShareCode", nullptr, {400, 200}, {500, 60});
    auto& t = g.addComponent<UiText>();
    t.text = code;
    t.fontSize = 15;
    t.fitBox = fit;
    const auto found = s.check();
    const float px = UiDrawList::textPixels({0, 0, 500, 60}, t, 1.0f, 1.0f);
    if (fit) {
      EXPECT_TRUE(found.empty()) << faultsText(found);
      EXPECT_LE(fonts.lineHeight(px) * 6.0f, 60.0f + 0.01f);
      EXPECT_GT(px, 0.5f * 15.0f);  // shrunk only as far as it must
    } else {
      ASSERT_EQ(found.size(), 1u) << faultsText(found);
      EXPECT_EQ(found[0].control, "ShareCode");
    }
  }
}

// Across, the ink is the run of advances (what the line occupies, outlines or not); up and down
// it is the outline boxes, so a line of capitals is shorter than the line's height.
TEST(LayoutCheck, InkFollowsTheFontsMetrics) {
  FontLibrary& fonts = FontLibrary::shared();
  const Rect box{100.0f, 50.0f, 400.0f, 80.0f};
  const Rect caps = fonts.inkBox("ORC PASS", 40.0f, true, box, TextAlign::Center);
  EXPECT_NEAR(caps.width, fonts.measure("ORC PASS", 40.0f, true), 0.01f);
  EXPECT_NEAR(caps.x + caps.width * 0.5f, box.x + box.width * 0.5f, 0.01f);
  EXPECT_LT(caps.height, fonts.lineHeight(40.0f));
  EXPECT_GT(caps.height, 0.6f * 40.0f);  // a capital's height, give or take
  const Rect left = fonts.inkBox("gy", 40.0f, false, box, TextAlign::Left);
  EXPECT_FLOAT_EQ(left.x, box.x);
  EXPECT_LT(left.y, caps.y);  // descenders reach lower than capitals
  const Rect two = fonts.inkBox("ORC\nPASS", 40.0f, true, box, TextAlign::Center);
  EXPECT_GT(two.height, caps.height + 0.8f * fonts.lineHeight(40.0f));
  EXPECT_EQ(fonts.inkBox("   ", 40.0f, false, box, TextAlign::Center).width, 0.0f);
}

}  // namespace
