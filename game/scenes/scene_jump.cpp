/*
 * Picks the scene to load, either the one set on the component or one worked out from the save,
 * and loads it on start.
 */
#include "game/scenes/scene_jump.h"

#include <algorithm>

#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "game/meta/data_mr.h"
#include "game/scenes/level_file.h"

int SceneJumpCS::openedLevelScene() {
  int opened = DataMr::instance
                   ? DataMr::instance->openedMaxLv()
                   : std::clamp(engine::World::current().storage().loadInt(DataMr::Key_maxClearedLv, 0) + 1, 1,
                                kLevelCount);
  // Not every level has its file yet: the last one that does.
  while (opened > 1 && engine::Resources::find(levelResourcePath(opened)).empty()) --opened;
  // Level L is scene L + 1: without DataMr, a saved 4 opens level 5, so scene 6 if that level has
  // its file.
  return opened + 1;
}

void SceneJumpCS::start() {
  engine::World& w = engine::World::current();
  w.loadScene(targetScene < 0 ? openedLevelScene() : targetScene);
}
