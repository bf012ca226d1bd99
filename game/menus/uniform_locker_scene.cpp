#include "game/menus/uniform_locker_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/ui/button_look.h"
#include "engine/ui/layout_check.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/ui_model_view.h"
#include "game/look/palette.h"
#include "game/look/ui_build.h"
#include "game/look/unit_figure.h"
#include "game/meta/slider.h"
#include "game/meta/uniform_group.h"
#include "game/meta/uniform_inform.h"
#include "game/meta/uniform_panel.h"
#include "game/services/uniform_materials.h"

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec4;
using engine::World;

namespace {

// The carousel's layout, in the locker's designed units (the whole locker is zoomed to fit).
constexpr float kElementSize = 96.0f;
constexpr float kElementMargin = 16.0f;
constexpr float kStride = kElementSize + kElementMargin;
// Elements fade out as they leave the middle three, and are gone before they reach the arrows:
// the board clips nothing itself.
constexpr float kVisibleEdge = 1.5f * kStride;
constexpr float kFadeWidth = 0.5f * kStride;
// Low enough that the chosen (larger) tile's badge stays under the tabs.
constexpr float kCarouselY = 74.0f;
// The board (tabs, carousel, texts, buttons) and the side column (gold, figure, advert).
constexpr float kBoardW = 540.0f, kBoardH = 430.0f;
constexpr float kWideW = 780.0f, kWideH = 430.0f;
constexpr float kTallW = 560.0f, kTallH = 930.0f;
// The display figure's own place (it is moved with the side column).
constexpr float kFigureX = -250.0f;

// ---- controls: the shared menu builders, with the locker's argument order for buttons

using ui_build::uiImage;
using ui_build::uiNode;
using ui_build::uiStretch;
using ui_build::uiText;

engine::UiButton& uiButton(World& w, const char* name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                           const char* label, Vec4 color, std::function<void()> onClick, int fontSize = 26) {
  return ui_build::uiButton(w, name, parent, anchor, pos, label, std::move(onClick), size, fontSize, color);
}

GameObject* findNamed(GameObject& g, const char* name) {
  if (g.name() == name) return &g;
  for (Transform* c : g.transform().children())
    if (GameObject* f = findNamed(c->gameObject(), name)) return f;
  return nullptr;
}

// Fades the carousel elements far from the middle, and lets only the visible ones be tapped;
// sizes the carousel for the locker's zoom (presentation only; the carousel moves them).
class CarouselWindowCS : public engine::Behaviour {
 public:
  engine::Ref<SliderCS> slider;
  engine::Ref<engine::FitToScreen> fit;

  void lateUpdate() override {
    SliderCS* s = slider.get();
    if (!s) return;
    const float z = fit.get() ? fit->zoom() : 1.0f;
    if (z != zoom_) {
      zoom_ = z;
      s->Element_Size = Vec2(kElementSize * z);
      s->Element_Margin = kElementMargin * z;
    }
    for (const auto& ref : s->SlideElements) {
      GameObject* e = ref.get();
      auto* rt = e ? e->getComponent<engine::RectTransform>() : nullptr;
      if (!rt) continue;
      rt->sizeDelta = s->Element_Size;
      const float x = std::abs(rt->anchoredPosition.x) / z;
      const float a = std::clamp((kVisibleEdge - x) / kFadeWidth, 0.0f, 1.0f);
      setAlpha(*e, a);
      if (auto* b = e->getComponent<engine::UiButton>()) b->interactable = a > 0.5f;
    }
  }

 private:
  static void setAlpha(GameObject& g, float a) {
    if (auto* img = g.getComponent<engine::UiImage>()) img->color.a = a;
    if (auto* txt = g.getComponent<engine::UiText>()) txt->color.a = a;
    for (Transform* c : g.transform().children()) setAlpha(c->gameObject(), a);
  }
  float zoom_ = 0.0f;
};

// One carousel element: a tile with a swatch of the kit part, its name, and a badge once owned.
GameObject& buildElement(World& w, Transform* content, const UniformEntry& u, bool top, int index,
                         engine::Ref<UniformPanelCS> panel) {
  GameObject& e = uiNode(w, ("Uniform_" + std::to_string(static_cast<int>(u.code))).c_str(), content,
                         Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(kElementSize));
  e.addComponent<engine::FitKeep>();  // the carousel places and sizes the tiles itself
  uiImage(e, "panel", colour::tile);
  e.addComponent<engine::UiButton>().onClick = [panel, index] {
    if (UniformPanelCS* p = panel.get()) p->BtnSelectElement(index);
  };
  GameObject& swatch = uiNode(w, "Swatch", &e.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f, 5.0f),
                              Vec2(top ? 54.0f : 60.0f, top ? 54.0f : 40.0f));
  auto& img = uiImage(swatch, "");
  img.raycastTarget = false;
  auto mat = std::make_shared<engine::Material>();
  int n = static_cast<int>(u.code) % 100;
  mat->mainTexture = "uniform" + std::to_string(n);
  mat->textureScale = top ? Vec2(0.5f, 0.5f) : Vec2(1.0f, 0.5f);
  mat->textureOffset = top ? Vec2(0.0f) : Vec2(0.0f, 0.5f);
  img.sharedMaterial = std::move(mat);
  GameObject& name = uiNode(w, "Name", &e.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 13.0f),
                            Vec2(kElementSize - 6.0f, 20.0f));
  uiText(name, u.name, 13, Vec4(0.1f, 0.12f, 0.2f, 1.0f)).outline = false;
  GameObject& badge = uiNode(w, UniformPanelCS::kBadge, &e.transform(), Vec2(0.5f, 1.0f), Vec2(0.0f, -2.0f),
                             Vec2(70.0f, 22.0f));
  uiImage(badge, "button", Vec4(0.25f, 0.3f, 0.45f, 1.0f)).raycastTarget = false;
  uiText(uiStretch(w, "BadgeText", &badge.transform()), "OWNED", 13).bold = true;
  badge.setActive(false);

  auto& inform = e.addComponent<UniformInformCS>();
  inform.uniformCode = u.code;
  inform.capacityKind = u.capacityKind;
  inform.itsCapacity = u.itsCapacity;
  inform.price = u.price;
  inform.isFree = u.isFree;
  inform.displayName = u.name;
  inform.description = u.description;
  return e;
}

UniformPanelCS& buildPanel(World& w, Transform* board, const char* name,
                           const std::vector<UniformEntry>& list, bool top, UniformGroupCS& group,
                           engine::UiText& totalCoins, engine::FitToScreen& fit) {
  GameObject& p = uiStretch(w, name, board);
  auto& panel = p.addComponent<UniformPanelCS>();
  engine::Ref<UniformPanelCS> ref(&panel);
  Transform* t = &p.transform();

  GameObject& content = uiNode(w, "ScrollContent", t, Vec2(0.5f, 0.5f), Vec2(0.0f, kCarouselY),
                               Vec2(3.0f * kStride, kElementSize + 20.0f));
  auto& slider = p.addComponent<SliderCS>();
  slider.ScrollContent = content.getComponent<engine::RectTransform>();
  slider.Element_Size = Vec2(kElementSize);
  slider.Element_Margin = kElementMargin;
  for (size_t i = 0; i < list.size(); ++i)
    slider.SlideElements.emplace_back(
        &buildElement(w, &content.transform(), list[i], top, static_cast<int>(i), ref));
  auto& window = p.addComponent<CarouselWindowCS>();
  window.slider = &slider;
  window.fit = &fit;

  uiButton(
      w, "LeftArrow", t, Vec2(0.5f, 0.5f), Vec2(-232.0f, kCarouselY), Vec2(60.0f, 84.0f), "<", colour::button,
      [ref] {
        if (UniformPanelCS* pp = ref.get()) pp->BtnLeftScroll();
      },
      36);
  uiButton(
      w, "RightArrow", t, Vec2(0.5f, 0.5f), Vec2(232.0f, kCarouselY), Vec2(60.0f, 84.0f), ">", colour::button,
      [ref] {
        if (UniformPanelCS* pp = ref.get()) pp->BtnRightScroll();
      },
      36);

  auto& itemName =
      uiText(uiNode(w, "ItemName", t, Vec2(0.5f, 0.5f), Vec2(0.0f, 8.0f), Vec2(480.0f, 36.0f)), "", 28);
  itemName.bold = true;
  auto& itemDescription =
      uiText(uiNode(w, "ItemDescription", t, Vec2(0.5f, 0.5f), Vec2(0.0f, -24.0f), Vec2(500.0f, 26.0f)), "",
             18, Vec4(0.82f, 0.86f, 0.95f, 1.0f));
  itemDescription.outline = false;
  auto& specText =
      uiText(uiNode(w, "CapacitySpec", t, Vec2(0.5f, 0.5f), Vec2(0.0f, -58.0f), Vec2(300.0f, 34.0f)), "", 24,
             Vec4(0.6f, 1.0f, 0.6f, 1.0f));
  specText.bold = true;

  GameObject& coin = uiNode(w, "PriceImg", t, Vec2(0.5f, 0.5f), Vec2(-40.0f, -100.0f), Vec2(36.0f, 36.0f));
  auto& coinImg = uiImage(coin, "coin");
  coinImg.raycastTarget = false;
  GameObject& price = uiNode(w, "PriceText", t, Vec2(0.5f, 0.5f), Vec2(30.0f, -100.0f), Vec2(100.0f, 40.0f));
  auto& priceText = uiText(price, "", 30, colour::gold);
  priceText.bold = true;
  priceText.align = engine::TextAlign::Left;

  // The action button ends short of the board's right edge: the page's full-screen button sits in
  // that corner of a small screen.
  const Vec2 actionPos(50.0f, -167.0f), actionSize(240.0f, 64.0f);
  auto& unlock =
      uiButton(w, "UnlockBtn", t, Vec2(0.5f, 0.5f), actionPos, actionSize, "Buy", colour::buy, [ref] {
        if (UniformPanelCS* pp = ref.get()) pp->BtnUnlockAndSelect();
      });
  auto& lock = uiButton(w, "LockBtn", t, Vec2(0.5f, 0.5f), actionPos, actionSize, "Not enough gold",
                        colour::locked, {}, 24);
  lock.interactable = false;
  auto& wear =
      uiButton(w, "WearBtn", t, Vec2(0.5f, 0.5f), actionPos, actionSize, "Wear", colour::button, [ref] {
        if (UniformPanelCS* pp = ref.get()) pp->BtnUnlockAndSelect();
      });
  unlock.gameObject().setActive(false);
  lock.gameObject().setActive(false);
  wear.gameObject().setActive(false);

  panel.totalCoins = &totalCoins;
  panel.priceText = &priceText;
  panel.capacitySpec = &specText;
  panel.priceImg = &coinImg;
  panel.unlockButton = &unlock;
  panel.lockButton = &lock;
  panel.wearButton = &wear;
  panel.itemName = &itemName;
  panel.itemDescription = &itemDescription;
  panel.sliderCs = &slider;
  panel.uniformGroup = &group;
  return panel;
}

// The display figure: the same jointed figure as the units, wearing the locker's showing
// materials, turning slowly in its rectangle. Its model is kept hidden in the scene, so only the
// locker draws it.
void buildFigure(World& w, Transform* parent) {
  GameObject& fig =
      uiNode(w, "DisplayModel", parent, Vec2(0.5f, 0.5f), Vec2(kFigureX, -5.0f), Vec2(200.0f, 320.0f));
  // The figure stands on its shadow, clear of the gold above it and the advert under it.
  GameObject& shadow =
      uiNode(w, "Shadow", &fig.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f, -124.0f), Vec2(150.0f, 26.0f));
  uiImage(shadow, "blob", Vec4(1.0f)).raycastTarget = false;
  shadow.addComponent<engine::UiOverlap>().with = {"Figure"};
  GameObject& model = w.createObject("DisplayFigure");
  GameObject& body = w.createObject("Body", &model.transform());
  UniformMaterials& mats = UniformMaterials::shared();
  buildPlayerFigure(body, {mats.showingTop, mats.showingBottom, true});
  model.setActive(false);
  GameObject& view =
      uiNode(w, "Figure", &fig.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f, 9.0f), Vec2(200.0f, 290.0f));
  auto& turn = view.addComponent<engine::UiModelView>();
  turn.model = &model;
  turn.yawDeg = -15.0f;
  turn.turnDegPerSecond = 30.0f;
  turn.viewHeight = 2.7f * 290.0f / 320.0f;  // the figure as large as in a 320-unit view
  turn.baseY = -0.12f;
}

// A tab toggle: shows on/off by colour; turning one on turns the other off, and a tab cannot be
// turned off by pressing it again (one panel is always shown).
engine::UiToggle& buildTab(World& w, Transform* parent, const char* name, Vec2 pos, const char* label) {
  GameObject& g = uiNode(w, name, parent, Vec2(0.5f, 1.0f), pos, Vec2(200.0f, 60.0f));
  uiImage(g, "button", colour::tabOff);
  auto& t = g.addComponent<engine::UiToggle>();
  auto& look = g.addComponent<engine::ButtonLook>();
  look.normal = colour::tabOff;
  look.on = colour::tabOn;
  look.useOn = true;
  uiText(uiStretch(w, "Label", &g.transform()), label, 26).bold = true;
  return t;
}

void bindTabs(engine::UiToggle& mine, engine::UiToggle& other, std::function<void()> onChosen) {
  engine::Ref<engine::UiToggle> self(&mine), peer(&other);
  mine.onValueChanged = [self, peer, onChosen = std::move(onChosen)](bool on) {
    engine::UiToggle* s = self.get();
    engine::UiToggle* p = peer.get();
    if (!s) return;
    if (!on) {
      if (p && !p->isOn()) s->setIsOn(true);  // pressed again: stays the chosen tab
      return;
    }
    if (p) p->setIsOn(false);
    onChosen();
  };
}

}  // namespace

namespace uniform_locker {
engine::UiButton* exitButton(GameObject& group) {
  GameObject* g = findNamed(group, kUniformExitButton);
  return g ? g->getComponent<engine::UiButton>() : nullptr;
}
}  // namespace uniform_locker

GameObject& buildUniformLocker(World& w, Transform* canvasRoot, const UniformTable& table) {
  if (!canvasRoot) {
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
  group.mat_topUniform = mats.topUniform;
  group.mat_bottomUniform = mats.bottomUniform;
  group.mat_showingTop = mats.showingTop;
  group.mat_showingBottom = mats.showingBottom;
  group.tx_uniform0 = "uniform0";
  group.tx_uniform1 = "uniform1";
  group.tx_uniform2 = "uniform2";
  group.tx_uniform3 = "uniform3";
  group.tx_uniform4 = "uniform4";
  group.tx_uniform5 = "uniform5";
  group.tx_uniform6 = "uniform6";

  // Everything sits in one frame that is zoomed to fit the screen; wide screens have the side
  // column left of the board, tall ones above and below it.
  GameObject& frame =
      uiNode(w, "LockerFrame", &root.transform(), Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(kWideW, kWideH));
  auto& fit = frame.addComponent<engine::FitToScreen>();
  fit.maxZoom = 1.4f;
  fit.margin = 10.0f;
  Transform* f = &frame.transform();

  GameObject& board = uiNode(w, "Board", f, Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(kBoardW, kBoardH));
  uiImage(board, "panel", colour::lockerPanel).raycastTarget = false;
  buildFigure(w, f);
  GameObject& figure = *findNamed(frame, "DisplayModel");

  GameObject& goldLbl = uiNode(w, "GoldLbl", f, Vec2(0.5f, 0.5f), Vec2(0.0f), Vec2(210.0f, 56.0f));
  uiImage(goldLbl, "panel", colour::inset);
  uiImage(uiNode(w, "Coin", &goldLbl.transform(), Vec2(0.0f, 0.5f), Vec2(30.0f, 0.0f), Vec2(38.0f, 38.0f)),
          "coin");
  auto& totalCoins = uiText(
      uiNode(w, "TotalCoins", &goldLbl.transform(), Vec2(0.5f, 0.5f), Vec2(22.0f, 0.0f), Vec2(140.0f, 48.0f)),
      "0", 30, colour::gold);
  totalCoins.bold = true;

  UniformPanelCS& top =
      buildPanel(w, &board.transform(), uniform_locker::kTopPanel, table.tops, true, group, totalCoins, fit);
  UniformPanelCS& bottom = buildPanel(w, &board.transform(), uniform_locker::kBottumPanel, table.bottoms,
                                      false, group, totalCoins, fit);
  bottom.gameObject().setActive(false);
  group.go_topUniformPanel = &top.gameObject();
  group.go_bottumUniformPanel = &bottom.gameObject();
  group.topUniformSet = &top;
  group.bottumUniformSet = &bottom;

  auto& tabTop = buildTab(w, &board.transform(), "SelectTop", Vec2(-105.0f, -44.0f), "Shirts");
  auto& tabBottom = buildTab(w, &board.transform(), "SelectBottom", Vec2(105.0f, -44.0f), "Shorts");
  bindTabs(tabTop, tabBottom, [ref] {
    if (UniformGroupCS* g = ref.get()) g->BtnTopUniformPanel();
  });
  bindTabs(tabBottom, tabTop, [ref] {
    if (UniformGroupCS* g = ref.get()) g->BtnBottumUniformPanel();
  });
  group.ui_selectTop = &tabTop;
  group.ui_selectBottom = &tabBottom;

  GameObject& adBtn = uiButton(w, uniform_locker::kRewardAdButton, f, Vec2(0.5f, 0.5f), Vec2(0.0f),
                               Vec2(220.0f, 64.0f), "", colour::advert,
                               [ref] {
                                 if (UniformGroupCS* g = ref.get()) g->BtnShowRewardAd();
                               })
                          .gameObject();
  uiText(uiNode(w, "Ad", &adBtn.transform(), Vec2(0.0f, 0.5f), Vec2(38.0f, 0.0f), Vec2(52.0f, 40.0f)), "AD",
         22)
      .bold = true;
  uiImage(uiNode(w, "Coin", &adBtn.transform(), Vec2(0.0f, 0.5f), Vec2(84.0f, 0.0f), Vec2(32.0f, 32.0f)),
          "coin")
      .raycastTarget = false;
  uiText(uiNode(w, "Reward", &adBtn.transform(), Vec2(0.0f, 0.5f), Vec2(155.0f, 0.0f), Vec2(106.0f, 40.0f)),
         "+1000", 26, colour::gold)
      .bold = true;

  uiButton(w, uniform_locker::kUniformExitButton, &board.transform(), Vec2(0.5f, 0.5f),
           Vec2(-185.0f, -167.0f), Vec2(130.0f, 64.0f), "Back", colour::quiet, [ref] {
             if (UniformGroupCS* g = ref.get()) g->BtnExit();
           });

  // The two arrangements, in designed units; the frame's fit then zooms them to the screen.
  auto& shape = frame.addComponent<engine::ShapeWatch>();
  shape.onShape = [fitRef = engine::Ref<engine::FitToScreen>(&fit),
                   boardRef = engine::Ref<GameObject>(&board), figRef = engine::Ref<GameObject>(&figure),
                   goldRef = engine::Ref<GameObject>(&goldLbl),
                   adRef = engine::Ref<GameObject>(&adBtn)](bool portrait) {
    engine::FitToScreen* ft = fitRef.get();
    if (!ft) return;
    ft->restoreDesign();
    auto at = [](const engine::Ref<GameObject>& g, Vec2 pos) {
      if (GameObject* o = g.get()) o->getComponent<engine::RectTransform>()->anchoredPosition = pos;
    };
    if (portrait) {
      at(goldRef, Vec2(0.0f, 0.5f * kTallH - 28.0f));
      at(figRef, Vec2(0.0f, 0.5f * kTallH - 56.0f - 10.0f - 165.0f));
      at(boardRef, Vec2(0.0f, -0.5f * kTallH + 64.0f + 16.0f + 0.5f * kBoardH));
      at(adRef, Vec2(0.0f, -0.5f * kTallH + 32.0f));
      ft->gameObject().getComponent<engine::RectTransform>()->sizeDelta = Vec2(kTallW, kTallH);
    } else {
      const float side = -0.5f * kWideW + 110.0f;
      at(goldRef, Vec2(side, 0.5f * kWideH - 28.0f));
      at(figRef, Vec2(side, 0.0f));
      at(boardRef, Vec2(0.5f * kWideW - 0.5f * kBoardW, 0.0f));
      at(adRef, Vec2(side, -0.5f * kWideH + 32.0f));
      ft->gameObject().getComponent<engine::RectTransform>()->sizeDelta = Vec2(kWideW, kWideH);
    }
    ft->takeDesign();
    ft->apply();
  };
  return root;
}

GameObject& buildUniformLocker(World& w, Transform* canvasRoot) {
  // The run checked the file at its start; a locker built without that check (a tool) shows
  // an empty carousel rather than stopping.
  engine::Result<UniformTable> table = loadBundledUniformTable();
  if (!table) engine::logError(table.error().message());
  return buildUniformLocker(w, canvasRoot, table ? *table : UniformTable{});
}
