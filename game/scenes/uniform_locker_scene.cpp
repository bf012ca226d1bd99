/*
 * Lays out the uniform locker: a dimmed layer with a display figure, a shirts and a shorts panel
 * behind two tabs, the coin count, a reward button and the way back. Each table entry becomes a
 * carousel tile that carries the entry's values, and each panel gets its carousel and price
 * controls. The group component gets the panels, tabs and materials, and the buttons call back
 * into the group or their panel. The figure wears the same showing materials the group holds, so
 * the two stay in step without a call between them.
 */
#include "game/scenes/uniform_locker_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "game/meta/slider.h"
#include "game/meta/uniform_group.h"
#include "game/meta/uniform_inform.h"
#include "game/meta/uniform_panel.h"
#include "game/scenes/palette.h"
#include "game/scenes/ui_build.h"
#include "game/services/uniform_materials.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec4;
using engine::World;

namespace {

// The carousel's layout.
constexpr float kElementSize = 90.0f;
constexpr float kElementMargin = 22.0f;
// From one element's middle to the next: 90 + 22 = 112 units. The fade limits and the width of the
// content node are derived from it, so a new size or margin moves them too.
constexpr float kStride = kElementSize + kElementMargin;
// Elements further than this from the middle fade out: there is no clipping, and the row would
// otherwise run over the display figure.
constexpr float kVisibleHalfWidth = 2.0f * kStride + 10.0f;
// The fade takes the last 56 units inside kVisibleHalfWidth, which is 2 * 112 + 10 = 234, so it
// starts 178 units from the middle.
constexpr float kFadeWidth = 0.5f * kStride;
// The panels and the display figure, from the screen's centre.
constexpr float kPanelX = 120.0f;
constexpr float kFigureX = -250.0f;

// ---- controls: the shared menu builders, with the locker's argument order for buttons

using ui_build::uiImage;
using ui_build::uiNode;
using ui_build::uiStretch;
using ui_build::uiText;

engine::UiButton& uiButton(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                           const char* label, Vec4 color, std::function<void()> onClick) {
  // The label's text size is fixed at 26 for the buttons made through here.
  return ui_build::uiButton(w, name, parent, anchor, pos, label, std::move(onClick), size, 26, color);
}

// Searches depth first, testing g itself before its children, and returns the first match or null.
// Where a name occurs twice, the one met first in child order wins.
GameObject* findNamed(GameObject& g, const char* name) {
  if (g.name() == name) return &g;
  for (Transform* c : g.transform().children())
    if (GameObject* f = findNamed(c->gameObject(), name)) return f;
  return nullptr;
}

// Fades the carousel elements far from the middle (presentation only; the carousel moves them).
class CarouselWindowCS : public engine::Behaviour {
 public:
  engine::Ref<SliderCS> slider;

  // Runs after the frame's update calls, so a move made in one of them is faded in the same frame.
  // Elements that are gone or have no RectTransform are skipped.
  void lateUpdate() override {
    SliderCS* s = slider.get();
    if (!s) return;
    for (const auto& ref : s->SlideElements) {
      GameObject* e = ref.get();
      auto* rt = e ? e->getComponent<engine::RectTransform>() : nullptr;
      if (!rt) continue;
      // At x = 112, (234 - 112) / 56 is above 1 and is clamped to fully opaque; at 206 it is 28 /
      // 56 = 0.5; from 234 outward it is 0. The sign of x does not matter, so both sides fade
      // alike.
      float a = std::clamp((kVisibleHalfWidth - std::abs(rt->anchoredPosition.x)) / kFadeWidth, 0.0f, 1.0f);
      setAlpha(*e, a);
    }
  }

 private:
  static void setAlpha(GameObject& g, float a) {
    // The alpha is set, not multiplied, so a part built translucent takes the tile's fade value
    // instead of its own. The recursion below brings the swatch and the name along with the tile.
    if (auto* img = g.getComponent<engine::UiImage>()) img->color.a = a;
    if (auto* txt = g.getComponent<engine::UiText>()) txt->color.a = a;
    for (Transform* c : g.transform().children()) setAlpha(c->gameObject(), a);
  }
};

std::string displayName(const UniformEntry& u) {
  // Codes from 100 up are shorts and count from there: 103 gives "Shorts 3", while 3 gives "Shirt
  // 3".
  int code = static_cast<int>(u.code);
  return code >= 100 ? "Shorts " + std::to_string(code - 100) : "Shirt " + std::to_string(code);
}

// One carousel element: a tile with a swatch of the kit part and its name.
GameObject& buildElement(World& w, Transform* content, const UniformEntry& u, bool top) {
  // The object's name keeps the full code, so shirt 3 ("Uniform_3") and shorts 3 ("Uniform_103")
  // stay distinct.
  GameObject& e = uiNode(w, ("Uniform_" + std::to_string(static_cast<int>(u.code))).c_str(), content,
                         Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(kElementSize));
  uiImage(e, "panel", colour::tile);
  GameObject& swatch = uiNode(w, "Swatch", &e.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f, 8.0f),
                              Vec2(58.0f, top ? 58.0f : 40.0f));
  auto& img = uiImage(swatch, "");
  img.raycastTarget = false;
  auto mat = std::make_shared<engine::Material>();
  // A shirt and the shorts of the same number share one texture: 3 and 103 both lead to
  // "uniform3".
  int n = static_cast<int>(u.code) % 100;
  mat->mainTexture = "uniform" + std::to_string(n);
  // The scale and offset pick the part of that texture to show: for a shirt the quarter that
  // starts at (0, 0), for shorts the full-width half that starts at 0.5 in the second coordinate.
  // The material is made per tile because these values differ between tiles.
  mat->textureScale = top ? Vec2(0.5f, 0.5f) : Vec2(1.0f, 0.5f);
  mat->textureOffset = top ? Vec2(0.0f) : Vec2(0.0f, 0.5f);
  img.sharedMaterial = std::move(mat);
  GameObject& name =
      uiNode(w, "Name", &e.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 13.0f), Vec2(kElementSize, 20.0f));
  uiText(name, displayName(u), 15, Vec4(0.1f, 0.12f, 0.2f, 1.0f)).outline = false;

  // The entry's values go onto the tile itself, because the table need not outlive the building:
  // the overload that loads it drops it on return.
  auto& inform = e.addComponent<UniformInformCS>();
  inform.uniformCode = u.code;
  inform.capacityKind = u.capacityKind;
  inform.itsCapacity = u.itsCapacity;
  inform.price = u.price;
  inform.isFree = u.isFree;
  return e;
}

UniformPanelCS& buildPanel(World& w, Transform* parent, const char* name,
                           const std::vector<UniformEntry>& list, bool top, UniformGroupCS& group,
                           engine::UiText& totalCoins) {
  GameObject& p = uiStretch(w, name, parent);
  auto& panel = p.addComponent<UniformPanelCS>();
  // The button callbacks below hold this Ref and test it on each press, so a press does nothing
  // once the panel is gone.
  engine::Ref<UniformPanelCS> ref(&panel);

  // The tiles are anchored to the middle of this node, so the x that CarouselWindowCS reads is the
  // distance from the carousel's middle, and kPanelX does not enter into it.
  GameObject& content = uiNode(w, "ScrollContent", &p.transform(), Vec2(0.5f, 0.5f), Vec2(kPanelX, 50.0f),
                               Vec2(5.0f * kStride, kElementSize + 20.0f));
  auto& slider = p.addComponent<SliderCS>();
  slider.ScrollContent = content.getComponent<engine::RectTransform>();
  slider.Element_Size = Vec2(kElementSize);
  slider.Element_Margin = kElementMargin;
  // Tiles are added in table order, all at the middle of the content node; the size and margin
  // given to the slider above are what it has to spread them by. An empty list leaves the carousel
  // empty.
  for (const UniformEntry& u : list)
    slider.SlideElements.emplace_back(&buildElement(w, &content.transform(), u, top));
  p.addComponent<CarouselWindowCS>().slider = &slider;

  uiButton(w, "LeftArrow", &p.transform(), Vec2(0.5f, 0.5f), Vec2(kPanelX - 150.0f, -30.0f),
           Vec2(64.0f, 52.0f), "<", colour::button, [ref] {
             if (UniformPanelCS* pp = ref.get()) pp->BtnLeftScroll();
           });
  uiButton(w, "RightArrow", &p.transform(), Vec2(0.5f, 0.5f), Vec2(kPanelX + 150.0f, -30.0f),
           Vec2(64.0f, 52.0f), ">", colour::button, [ref] {
             if (UniformPanelCS* pp = ref.get()) pp->BtnRightScroll();
           });
  GameObject& capacity =
      uiNode(w, "CapacitySpec", &p.transform(), Vec2(0.5f, 0.5f), Vec2(kPanelX, -30.0f), Vec2(220.0f, 40.0f));
  auto& specText = uiText(capacity, "", 26, Vec4(0.6f, 1.0f, 0.6f, 1.0f));
  specText.bold = true;

  GameObject& coin = uiNode(w, "PriceImg", &p.transform(), Vec2(0.5f, 0.5f), Vec2(kPanelX - 50.0f, -82.0f),
                            Vec2(36.0f, 36.0f));
  auto& coinImg = uiImage(coin, "coin");
  coinImg.raycastTarget = false;
  GameObject& price = uiNode(w, "PriceText", &p.transform(), Vec2(0.5f, 0.5f), Vec2(kPanelX + 20.0f, -82.0f),
                             Vec2(110.0f, 40.0f));
  auto& priceText = uiText(price, "", 30, colour::gold);
  priceText.bold = true;
  priceText.align = engine::TextAlign::Left;

  auto& unlock = uiButton(w, "UnlockBtn", &p.transform(), Vec2(0.5f, 0.5f), Vec2(kPanelX, -140.0f),
                          Vec2(220.0f, 60.0f), "Buy", colour::buy, [ref] {
                            if (UniformPanelCS* pp = ref.get()) pp->BtnUnlockAndSelect();
                          });
  // Lies exactly where the buy button does, so the two must not show together; both start hidden.
  // It has no callback and is not interactable, so it serves as a notice only.
  auto& lock = uiButton(w, "LockBtn", &p.transform(), Vec2(0.5f, 0.5f), Vec2(kPanelX, -140.0f),
                        Vec2(220.0f, 60.0f), "Locked", colour::locked, {});
  lock.interactable = false;
  unlock.gameObject().setActive(false);
  lock.gameObject().setActive(false);

  // Handed over once all the controls exist. totalCoins is the one text that both panels share;
  // the others belong to this panel alone.
  panel.totalCoins = &totalCoins;
  panel.priceText = &priceText;
  panel.capacitySpec = &specText;
  panel.priceImg = &coinImg;
  panel.unlockButton = &unlock;
  panel.lockButton = &lock;
  panel.sliderCs = &slider;
  panel.uniformGroup = &group;
  return panel;
}

// The display figure, seen from the front, built from the same blocks as a unit: head, arms and
// legs in skin, shirt and shorts wearing the locker's showing materials.
void buildFigure(World& w, Transform* parent) {
  GameObject& fig =
      uiNode(w, "DisplayModel", parent, Vec2(0.5f, 0.5f), Vec2(kFigureX, -5.0f), Vec2(200.0f, 320.0f));
  auto part = [&](const char* name, Vec2 pos, Vec2 size, const char* picture,
                  Vec4 color) -> engine::UiImage& {
    auto& img = uiImage(uiNode(w, name, &fig.transform(), Vec2(0.5f, 0.5f), pos, size), picture, color);
    img.raycastTarget = false;
    return img;
  };
  part("Shadow", Vec2(0.0f, -152.0f), Vec2(150.0f, 30.0f), "blob", Vec4(1.0f));
  // Later parts lie over earlier ones, so the legs come before the shorts: the legs reach up to y
  // = -65 and the shorts down to -71, which hides the joint under 6 units of overlap.
  part("LegL", Vec2(-24.0f, -105.0f), Vec2(34.0f, 80.0f), "", colour::skin);
  part("LegR", Vec2(24.0f, -105.0f), Vec2(34.0f, 80.0f), "", colour::skin);
  part("ArmL", Vec2(-68.0f, 25.0f), Vec2(24.0f, 96.0f), "", colour::skin);
  part("ArmR", Vec2(68.0f, 25.0f), Vec2(24.0f, 96.0f), "", colour::skin);
  // The shorts here and the shirt below take the shared material objects themselves, not copies,
  // so a texture put on them through the group shows on the figure without building it again.
  part("Shorts", Vec2(0.0f, -48.0f), Vec2(104.0f, 46.0f), "", Vec4(1.0f)).sharedMaterial =
      UniformMaterials::shared().showingBottom;
  part("Shirt", Vec2(0.0f, 35.0f), Vec2(112.0f, 124.0f), "", Vec4(1.0f)).sharedMaterial =
      UniformMaterials::shared().showingTop;
  part("Head", Vec2(0.0f, 126.0f), Vec2(58.0f, 58.0f), "round", colour::skin);
}

// A tab toggle: shows on/off by colour; turning one on turns the other off, and a tab cannot be
// turned off by pressing it again (one panel is always shown).
engine::UiToggle& buildTab(World& w, Transform* parent, const char* name, Vec2 pos, const char* label) {
  GameObject& g = uiNode(w, name, parent, Vec2(0.5f, 1.0f), pos, Vec2(170.0f, 50.0f));
  uiImage(g, "button", colour::tabOff);
  // No callback is set yet, because each tab's callback needs the other tab; bindTabs joins them
  // once both exist.
  auto& t = g.addComponent<engine::UiToggle>();
  uiText(uiStretch(w, "Label", &g.transform()), label, 26).bold = true;
  return t;
}

// Works in one direction only, so it is called twice, once with each tab as `mine`. It relies on
// setIsOn running the callback of the toggle it changes, since a tab gets its new colour nowhere
// else.
void bindTabs(engine::UiToggle& mine, engine::UiToggle& other, std::function<void()> onChosen) {
  engine::Ref<engine::UiToggle> self(&mine), peer(&other);
  mine.onValueChanged = [self, peer, onChosen = std::move(onChosen)](bool on) {
    engine::UiToggle* s = self.get();
    engine::UiToggle* p = peer.get();
    if (!s) return;
    if (auto* img = s->gameObject().getComponent<engine::UiImage>())
      img->color = on ? colour::tabOn : colour::tabOff;
    if (!on) {
      // A tab goes off in two ways. If the peer is on, the peer was just chosen and this one must
      // stay off; turning it back on would set the two switching each other without end. If the
      // peer is off too, the player pressed the chosen tab, and it is put back on.
      if (p && !p->isOn()) s->setIsOn(true);  // pressed again: stays the chosen tab
      return;
    }
    // The peer goes off before onChosen runs, so the panel change finds only one tab on.
    if (p) p->setIsOn(false);
    onChosen();
  };
}

}  // namespace

namespace uniform_locker {
// Null when the group has no object of that name, or when that object carries no button.
engine::UiButton* exitButton(GameObject& group) {
  GameObject* g = findNamed(group, kUniformExitButton);
  return g ? g->getComponent<engine::UiButton>() : nullptr;
}
}  // namespace uniform_locker

GameObject& buildUniformLocker(World& w, Transform* canvasRoot, const UniformTable& table) {
  if (!canvasRoot) {
    // With no canvas given, the locker makes its own; sort order 10 puts it above canvases with a
    // lower order.
    GameObject& canvas = w.createObject("UniformCanvas");
    canvas.addComponent<engine::Canvas>().sortOrder = 10;
    canvasRoot = &canvas.transform();
  }
  GameObject& root = uiStretch(w, uniform_locker::kGroup, canvasRoot);
  // Hidden from the start: nothing wakes until the home screen opens the locker.
  root.setActive(false);
  uiImage(root, "", colour::lockerDim);
  auto& group = root.addComponent<UniformGroupCS>();
  engine::Ref<UniformGroupCS> ref(&group);
  UniformMaterials& mats = UniformMaterials::shared();
  // The group gets the worn and the showing materials from the shared set; the showing pair is
  // what buildFigure puts on the figure.
  group.mat_topUniform = mats.topUniform;
  group.mat_bottomUniform = mats.bottomUniform;
  group.mat_showingTop = mats.showingTop;
  group.mat_showingBottom = mats.showingBottom;
  // These names have the form buildElement gives its swatches from code % 100, so the fields cover
  // the numbers 0 to 6.
  group.tx_uniform0 = "uniform0";
  group.tx_uniform1 = "uniform1";
  group.tx_uniform2 = "uniform2";
  group.tx_uniform3 = "uniform3";
  group.tx_uniform4 = "uniform4";
  group.tx_uniform5 = "uniform5";
  group.tx_uniform6 = "uniform6";

  // Built before the panels so that it lies under their controls, and centred on kPanelX as they
  // are.
  GameObject& board =
      uiNode(w, "Board", &root.transform(), Vec2(0.5f, 0.5f), Vec2(kPanelX, 0.0f), Vec2(480.0f, 400.0f));
  uiImage(board, "panel", colour::lockerPanel).raycastTarget = false;
  buildFigure(w, &root.transform());

  GameObject& goldLbl =
      uiNode(w, "GoldLbl", &root.transform(), Vec2(0.0f, 1.0f), Vec2(100.0f, -36.0f), Vec2(170.0f, 52.0f));
  uiImage(goldLbl, "panel", Vec4(0.0f, 0.0f, 0.0f, 0.35f));
  uiImage(uiNode(w, "Coin", &goldLbl.transform(), Vec2(0.0f, 0.5f), Vec2(28.0f, 0.0f), Vec2(38.0f, 38.0f)),
          "coin");
  auto& totalCoins = uiText(
      uiNode(w, "TotalCoins", &goldLbl.transform(), Vec2(0.5f, 0.5f), Vec2(18.0f, 0.0f), Vec2(110.0f, 48.0f)),
      "0", 30, colour::gold);

  UniformPanelCS& top =
      buildPanel(w, &root.transform(), uniform_locker::kTopPanel, table.tops, true, group, totalCoins);
  UniformPanelCS& bottom =
      buildPanel(w, &root.transform(), uniform_locker::kBottumPanel, table.bottoms, false, group, totalCoins);
  // Only the shirts panel is left active, so the locker has one panel to show when it opens.
  bottom.gameObject().setActive(false);
  group.go_topUniformPanel = &top.gameObject();
  group.go_bottumUniformPanel = &bottom.gameObject();
  group.topUniformSet = &top;
  group.bottumUniformSet = &bottom;

  auto& tabTop = buildTab(w, &root.transform(), "SelectTop", Vec2(kPanelX - 95.0f, -45.0f), "Shirts");
  auto& tabBottom = buildTab(w, &root.transform(), "SelectBottom", Vec2(kPanelX + 95.0f, -45.0f), "Shorts");
  bindTabs(tabTop, tabBottom, [ref] {
    if (UniformGroupCS* g = ref.get()) g->BtnTopUniformPanel();
  });
  bindTabs(tabBottom, tabTop, [ref] {
    if (UniformGroupCS* g = ref.get()) g->BtnBottumUniformPanel();
  });
  group.ui_selectTop = &tabTop;
  group.ui_selectBottom = &tabBottom;

  // The label is empty because the button's face is put together below from three pieces, each
  // placed from the left edge of its 210 units: "AD" at 38, the coin at 90 and the reward at 150.
  GameObject& adBtn = uiButton(w, uniform_locker::kRewardAdButton, &root.transform(), Vec2(0.0f, 0.0f),
                               Vec2(125.0f, 40.0f), Vec2(210.0f, 58.0f), "", colour::advert,
                               [ref] {
                                 if (UniformGroupCS* g = ref.get()) g->BtnShowRewardAd();
                               })
                          .gameObject();
  uiText(uiNode(w, "Ad", &adBtn.transform(), Vec2(0.0f, 0.5f), Vec2(38.0f, 0.0f), Vec2(56.0f, 40.0f)), "AD",
         22)
      .bold = true;
  uiImage(uiNode(w, "Coin", &adBtn.transform(), Vec2(0.0f, 0.5f), Vec2(90.0f, 0.0f), Vec2(34.0f, 34.0f)),
          "coin")
      .raycastTarget = false;
  // The amount is plain text, not read from a setting or from the group.
  uiText(uiNode(w, "Reward", &adBtn.transform(), Vec2(0.0f, 0.5f), Vec2(150.0f, 0.0f), Vec2(90.0f, 40.0f)),
         "+1000", 26, colour::gold)
      .bold = true;

  // Named by the same constant that exitButton searches for, which is how other code gets hold of
  // this button.
  uiButton(w, uniform_locker::kUniformExitButton, &root.transform(), Vec2(1.0f, 0.0f), Vec2(-95.0f, 40.0f),
           Vec2(160.0f, 58.0f), "Back", colour::button, [ref] {
             if (UniformGroupCS* g = ref.get()) g->BtnExit();
           });
  return root;
}

GameObject& buildUniformLocker(World& w, Transform* canvasRoot) {
  // The run checked the file at its start; a locker built without that check (a tool) shows
  // an empty carousel rather than stopping.
  engine::Result<UniformTable> table = loadBundledUniformTable();
  if (!table) engine::logError(table.error().message());
  // A failed load is logged and still gives a whole locker, with tabs, figure and Back button,
  // whose two panels have no tiles.
  return buildUniformLocker(w, canvasRoot, table ? *table : UniformTable{});
}
