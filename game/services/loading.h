#pragma once
// The game's scene numbers and the trips between them. Going home and starting a level from the
// home screen pass through the small loading scene, which loads the target in the background and
// switches once it is ready (and has been on screen a moment); replay and next level load the
// play scene directly.
//
// The trips are run-wide and every screen takes them, so the class lives here with them
// (loading.cpp); the loading scene's own behaviour, start and ProcessLoading, is in
// game/meta/loading.cpp.
#include <cstdint>
#include <memory>

#include "engine/core/behaviour.h"
#include "engine/core/sequence.h"
#include "engine/core/world.h"
#include "game/services/scene_numbers.h"

class LoadingCS : public engine::Behaviour {
 public:
  static constexpr int32_t LAST_PLAY_SCENE_NO = kLastLevelScene;
  static constexpr int32_t LOADING_SCENE_NUM = kLoadingSceneNum;
  static constexpr int32_t HOME_SCENE_NUM = kHomeSceneNum;
  static constexpr int32_t PLAY_SCENE_START_NO = kFirstLevelScene;

  // The run's trip state, kept by the world (World::runState): the scene the loading scene is to
  // load; -1: none chosen (home then).
  struct Trip {
    int32_t s_loadSceneNum = -1;
  };
  static int32_t& s_loadSceneNum();

  // The one way to another scene: at once, or through the loading scene, which then loads
  // `scene` in the background. Of the current world unless one is given (the start of a run).
  enum class Route { Direct, ThroughLoading };
  static bool GoToScene(int scene, Route route = Route::Direct, engine::World* world = nullptr);

  static void LoadPlayScene(int sceneNo);  // sceneNo is a level number
  static void LoadHomeScene();
  static void LoadCurrentScene();
  static void LoadNextScene();
  static int32_t GetCurrentBuildIndex();

  void start() override;

  // The background load this loading scene started (tests read its progress).
  const engine::SceneLoad* currentLoad() const { return _load.get(); }

 private:
  engine::Sequence ProcessLoading();
  std::shared_ptr<engine::SceneLoad> _load;
};
