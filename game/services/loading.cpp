/*
 * Turns level numbers and the current scene into a scene to load, then loads it directly or leaves
 * the target in the world's Trip and loads the loading scene instead.
 */
#include "game/services/loading.h"

#include <algorithm>

#include "engine/core/world.h"

namespace {
engine::World& world() { return engine::World::current(); }
}  // namespace

int32_t& LoadingCS::s_loadSceneNum() { return world().runState<Trip>().s_loadSceneNum; }

bool LoadingCS::GoToScene(int scene, Route route, engine::World* w) {
  engine::World& on = w ? *w : world();
  if (route == Route::Direct) return on.loadScene(scene);
  // Stored before the load, so the target is already set when the loading scene starts.
  on.runState<Trip>().s_loadSceneNum = scene;
  return on.loadScene(LOADING_SCENE_NUM);
}

// Our loader has no priority to raise: a background load already advances every frame.
void LoadingCS::LoadPlayScene(int sceneNo) {
  // Level 5 gives scene 6; level 0 or lower is raised to scene 2.
  GoToScene(std::max(sceneNo + 1, static_cast<int>(PLAY_SCENE_START_NO)), Route::ThroughLoading);
}

void LoadingCS::LoadHomeScene() { GoToScene(HOME_SCENE_NUM, Route::ThroughLoading); }

void LoadingCS::LoadCurrentScene() { GoToScene(world().currentScene()); }

void LoadingCS::LoadNextScene() {
  const int current = world().currentScene();
  // Scene 30 leads to 31; 31 has no next level and is loaded again.
  GoToScene(current + 1 <= LAST_PLAY_SCENE_NO ? current + 1 : current);
}

int32_t LoadingCS::GetCurrentBuildIndex() { return world().currentScene(); }
