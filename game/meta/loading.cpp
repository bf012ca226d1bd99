// The loading scene's own behaviour; the scene numbers and the trips that lead here are run-wide
// and live with the class declaration in game/services/loading.cpp.
#include "game/services/loading.h"

#include "engine/core/world.h"

void LoadingCS::start() {
  if (s_loadSceneNum() < 0) s_loadSceneNum() = HOME_SCENE_NUM;
  startSequence(ProcessLoading());
}

engine::Sequence LoadingCS::ProcessLoading() {
  _load = engine::World::current().loadSceneAsync(s_loadSceneNum());
  if (!_load) co_return;  // the engine has logged the bad number
  _load->allowSceneActivation = false;
  // A held-back load stops at 0.9 once it has finished loading.
  while (_load->progress < 0.9f) co_await engine::NextFrame{};
  co_await engine::WaitSeconds{0.25f};
  _load->allowSceneActivation = true;
}
