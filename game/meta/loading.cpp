#include "game/meta/loading.h"

#include <algorithm>

#include "engine/core/world.h"

int32_t LoadingCS::s_loadSceneNum = -1;

namespace {
engine::World& world() { return engine::World::current(); }
}  // namespace

// Our loader has no priority to raise: a background load already advances every frame.
void LoadingCS::LoadPlayScene(int sceneNo) {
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
  world().loadScene(current + 1 <= LAST_PLAY_SCENE_NO ? current + 1 : current);
}

int32_t LoadingCS::GetCurrentBuildIndex() { return world().currentScene(); }

void LoadingCS::start() {
  if (s_loadSceneNum < 0) s_loadSceneNum = HOME_SCENE_NUM;
  startSequence(ProcessLoading());
}

engine::Sequence LoadingCS::ProcessLoading() {
  _load = world().loadSceneAsync(s_loadSceneNum);
  if (!_load) co_return;  // the engine has logged the bad number
  _load->allowSceneActivation = false;
  // A held-back load stops at 0.9 once it has finished loading.
  while (_load->progress < 0.9f) co_await engine::NextFrame{};
  co_await engine::WaitSeconds{0.25f};
  _load->allowSceneActivation = true;
}
