#include "game/scenes/build_list.h"

#include "engine/core/log.h"
#include "engine/render/render_components.h"
#include "game/match/game_events.h"
#include "game/meta/data_mr.h"
#include "game/scenes/level_scene.h"
#include "game/scenes/scene_jump.h"

namespace {
std::string g_lastError;
bool g_logErrors = true;

void report() {
  if (g_logErrors) engine::logError(g_lastError);
}

void buildStub(engine::World& w, int scene, int target) {
  // The home scene, the first of the app, holds the progress store.
  if (scene == kHomeSceneNum) w.createObject("DataMr").addComponent<DataMr>();
  engine::GameObject& g = w.createObject(scene == kHomeSceneNum ? "Home" : "Loading");
  // A camera keeps the window from showing last frame's picture while the jump is pending.
  g.addComponent<engine::Camera>();
  g.addComponent<SceneJumpCS>().targetScene = target;
  GameEvents::emit("scene_loaded", {{"scene", scene}, {"level", 0}});
}

void buildLevel(engine::World& w, int level, const std::shared_ptr<const LevelFile>& override) {
  g_lastError.clear();
  std::optional<LevelFile> bundled;
  const LevelFile* lv = nullptr;
  if (override && override->lvNum == level) {
    lv = override.get();
  } else {
    bundled = loadBundledLevel(level, &g_lastError);
    if (bundled) lv = &*bundled;
  }
  if (!lv) {
    // Nothing to play: an empty pitch-less scene with a camera, and the message in the log.
    report();
    engine::GameObject& g = w.createObject("MissingLevel");
    g.addComponent<engine::Camera>();
    GameEvents::emit("scene_loaded", {{"scene", sceneOfLevel(level)}, {"level", level}});
    return;
  }
  if (!buildLevelScene(w, *lv, &g_lastError)) report();
}
}  // namespace

const std::string& lastSceneBuildError() { return g_lastError; }
void setLogSceneBuildErrors(bool log) { g_logErrors = log; }

std::vector<engine::SceneBuilder> makeBuildList(std::shared_ptr<const LevelFile> override) {
  std::vector<engine::SceneBuilder> list;
  list.push_back([](engine::World& w) { buildStub(w, kHomeSceneNum, -1); });
  list.push_back([](engine::World& w) { buildStub(w, kLoadingSceneNum, kHomeSceneNum); });
  for (int level = 1; level <= kLevelCount; ++level)
    list.push_back([level, override](engine::World& w) { buildLevel(w, level, override); });
  return list;
}
