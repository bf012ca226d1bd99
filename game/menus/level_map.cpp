#include "game/menus/level_map.h"

#include <string>

#include "engine/ui/layout_check.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui.h"
#include "game/look/palette.h"
#include "game/look/ui_build.h"
#include "game/meta/level_map.h"
#include "game/meta/main_scene.h"

using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using engine::Vec4;
using namespace ui_build;

std::string level_map::spotName(int lv) { return "MapLevel" + std::to_string(lv); }

namespace {
GameObject& piece(engine::World& w, const char* name, engine::Transform* parent, const char* picture,
                  Vec4 colour) {
  GameObject& g = uiNode(w, name, parent, Vec2(0.0f), Vec2(0.0f), Vec2(10.0f));
  uiImage(g, picture, colour).raycastTarget = false;
  g.addComponent<engine::UiDecor>();  // scenery: under and over the spots by design
  return g;
}
}  // namespace

LevelMapCS& buildLevelMap(engine::World& w, engine::Transform* menu, Ref<MainSceneCS> home) {
  GameObject& view = uiStretch(w, level_map::kMap, menu);
  view.addComponent<engine::UiClip>();
  uiImage(view, "", colour::mapGrass);
  auto& scroll = view.addComponent<engine::ScrollView>();
  auto& map = view.addComponent<LevelMapCS>();
  map.cs_home = home;
  map.ui_scroll = &scroll;
  map.clearedColour = colour::mapCleared;
  map.nextColour = colour::mapNext;
  map.lockedColour = colour::mapLocked;
  map.pathColour = colour::mapPath;
  map.pathAheadColour = colour::mapPathAhead;
  // The keys' and the pad's way in: the map takes the focus first, the arrows step the choice
  // along the path, Enter or A plays it. Pointers pass through to the spots and the drag.
  auto& focus = view.addComponent<engine::UiButton>();
  focus.pointerTarget = false;
  focus.focusFirst = true;
  focus.onClick = [home] {
    if (MainSceneCS* h = home.get()) h->DoBtnPlay();
  };
  map.ui_mapFocus = &focus;

  GameObject& content = uiNode(w, "MapContent", &view.transform(), Vec2(0.0f), Vec2(0.0f), Vec2(100.0f));
  scroll.content = content.getComponent<engine::RectTransform>();
  engine::Transform* c = &content.transform();
  for (int i = 0; i < LevelMapCS::STRIPE_COUNT; ++i)
    map.stripes.emplace_back(
        piece(w, "MapStripe", c, "", i % 2 == 0 ? colour::mapGrass : colour::mapGrassDark)
            .getComponent<engine::RectTransform>());
  map.tr_lineA = piece(w, "MapLineA", c, "", colour::mapLine).getComponent<engine::RectTransform>();
  map.tr_lineB = piece(w, "MapLineB", c, "", colour::mapLine).getComponent<engine::RectTransform>();
  GameObject& goal = uiNode(w, "MapGoal", c, Vec2(0.0f), Vec2(0.0f), Vec2(10.0f));
  piece(w, "GoalLine", &goal.transform(), "", colour::mapLine);
  piece(w, "GoalNet", &goal.transform(), "", Vec4(1.0f, 1.0f, 1.0f, 0.25f));
  piece(w, "GoalBack", &goal.transform(), "", Vec4(1.0f));
  piece(w, "GoalPostA", &goal.transform(), "", Vec4(1.0f));
  piece(w, "GoalPostB", &goal.transform(), "", Vec4(1.0f));
  map.go_goal = &goal;
  for (int i = 0; i < (LevelMapCS::LEVEL_COUNT - 1) * LevelMapCS::DOTS_PER_STEP; ++i)
    map.dots.emplace_back(piece(w, "MapDot", c, "round", colour::mapPath).getComponent<engine::UiImage>());
  map.go_nextRing = &piece(w, "MapNextRing", c, "ring", colour::mapNext);
  map.go_chosenRing = &piece(w, "MapChosenRing", c, "ring", colour::mapChosen);

  Ref<LevelMapCS> mapRef(&map);
  for (int lv = 1; lv <= LevelMapCS::LEVEL_COUNT; ++lv) {
    const std::string name = level_map::spotName(lv);
    GameObject& spot = uiNode(w, name.c_str(), c, Vec2(0.0f), Vec2(0.0f), Vec2(64.0f));
    LevelMapCS::Spot s;
    s.go = &spot;
    s.disc = &uiImage(spot, "map_node", colour::mapLocked);
    auto& button = spot.addComponent<engine::UiButton>();
    button.keyTarget = false;  // the keys step through the spots by the map's own control
    button.onClick = [mapRef, lv] {
      if (LevelMapCS* m = mapRef.get()) m->DoTapLevel(lv);
    };
    s.button = &button;
    GameObject& number = uiStretch(w, "Number", &spot.transform());
    auto& text = uiText(number, std::to_string(lv), 28);
    text.bold = true;
    s.number = &text;
    // Under the spot, beside it in the tree: a tap on the stars is a tap on the map.
    const std::string starsName = "MapStars" + std::to_string(lv);
    GameObject& stars = uiNode(w, starsName.c_str(), c, Vec2(0.0f), Vec2(0.0f), Vec2(80.0f, 22.0f));
    s.stars = &uiText(stars, "", 20, colour::gold);
    GameObject& lock = uiNode(w, "Lock", &spot.transform(), Vec2(1.0f), Vec2(0.0f), Vec2(24.0f));
    lock.addComponent<engine::UiOverlap>().with = {"Number"};  // a badge on the spot's corner
    uiImage(lock, "lock", Vec4(0.95f, 0.95f, 0.9f, 1.0f));
    s.lock = &lock;
    map.spots.push_back(s);
  }
  map.go_ball = &piece(w, "MapBall", c, "ball_icon", Vec4(1.0f));

  // A word for a tap on a locked level, over the bottom of the map (it does not scroll).
  GameObject& hint =
      uiNode(w, "MapHint", &view.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 26.0f), Vec2(560.0f, 40.0f));
  hint.addComponent<engine::UiLayer>();  // a word over the map for a moment
  map.ui_hintBack = &uiImage(hint, "panel", Vec4(0.0f, 0.0f, 0.0f, 0.0f));
  map.ui_hintBack->raycastTarget = false;
  GameObject& hintText = uiStretch(w, "MapHintText", &hint.transform());
  map.ui_hint = &uiText(hintText, "", 24);
  return map;
}

void placeLevelMap(LevelMapCS& map, float top, float bottom, float side) {
  auto* rt = map.gameObject().getComponent<engine::RectTransform>();
  if (!rt) return;
  rt->anchorMin = Vec2(0.0f);
  rt->anchorMax = Vec2(1.0f);
  rt->pivot = Vec2(0.5f);
  rt->sizeDelta = Vec2(-2.0f * side, -(top + bottom));
  rt->anchoredPosition = Vec2(0.0f, 0.5f * (bottom - top));
}
