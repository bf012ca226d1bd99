#pragma once
// Builds the home screen's level map (game/meta/level_map.h) on the main menu: a band across the
// screen that the home layout places (placeLevelMap) for each screen shape.
#include "engine/core/ref.h"
#include "engine/core/world.h"

class LevelMapCS;
class MainSceneCS;

namespace level_map {
inline constexpr const char* kMap = "LevelMap";
// A level's spot: "MapLevel7".
std::string spotName(int lv);
}  // namespace level_map

LevelMapCS& buildLevelMap(engine::World& w, engine::Transform* menu, engine::Ref<MainSceneCS> home);
// Puts the map's band between `top` and `bottom` reference units from the menu's top and bottom
// edges, `side` from its left and right.
void placeLevelMap(LevelMapCS& map, float top, float bottom, float side);
