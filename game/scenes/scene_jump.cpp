#include "game/scenes/scene_jump.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "game/scenes/level_file.h"

int SceneJumpCS::openedLevelScene() {
  int cleared = engine::World::current().storage().loadInt("maxClearedLv", 0);
  int opened = std::clamp(cleared + 1, 1, kLevelCount);
  return opened + 1;
}

void SceneJumpCS::start() {
  engine::World& w = engine::World::current();
  w.loadScene(targetScene < 0 ? openedLevelScene() : targetScene);
}
