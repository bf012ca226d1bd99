/*
 * Moves the run between home, loading and play scenes by scene number, leaving the target in a
 * static for the loading scene to pick up.
 */
#include "game/services/loading.h"

#include <algorithm>

#include "engine/core/world.h"

thread_local int32_t LoadingCS::s_loadSceneNum = -1;

namespace {
engine::World& world() { return engine::World::current(); }
}  // namespace

// Our loader has no priority to raise: a background load already advances every frame.
void LoadingCS::LoadPlayScene(int sceneNo) {
  // Level 1 is scene 2; a level of 0 or less is also raised to scene 2.
  s_loadSceneNum = std::max(sceneNo + 1, static_cast<int>(PLAY_SCENE_START_NO));
  world().loadScene(LOADING_SCENE_NUM);
}

void LoadingCS::LoadHomeScene() {
  s_loadSceneNum = HOME_SCENE_NUM;
  world().loadScene(LOADING_SCENE_NUM);
}

void LoadingCS::LoadCurrentScene() { world().loadScene(world().currentScene()); }

void LoadingCS::LoadNextScene() {
  const int current = world().currentScene();
  // Scene 30 goes on to 31, while 31, the last, loads itself again.
  world().loadScene(current + 1 <= LAST_PLAY_SCENE_NO ? current + 1 : current);
}

int32_t LoadingCS::GetCurrentBuildIndex() { return world().currentScene(); }
