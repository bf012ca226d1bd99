#include "game/scenes/build_list.h"

#include "engine/core/log.h"
#include "engine/render/render_components.h"
#include "game/match/game_events.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/level_scene.h"
#include "game/services/data_mr.h"

namespace {
std::string g_lastError;
bool g_logErrors = true;

void report() {
  if (g_logErrors) engine::logError(g_lastError);
}

void buildLevel(engine::World& w, int level, const std::shared_ptr<const LevelFile>& override) {
  g_lastError.clear();
  std::optional<LevelFile> bundled;
  const LevelFile* lv = nullptr;
  if (override && override->lvNum == level) {
    lv = override.get();
  } else if (auto loaded = loadBundledLevel(level)) {
    bundled = std::move(*loaded);
    lv = &*bundled;
  } else {
    g_lastError = loaded.error().message();
  }
  if (!lv) {
    // Nothing to play: an empty pitch-less scene with a camera, and the message in the log.
    report();
    engine::GameObject& g = w.createObject("MissingLevel");
    g.addComponent<engine::Camera>();
    GameEvents::emit("scene_loaded", {{"scene", sceneOfLevel(level)}, {"level", level}});
    return;
  }
  if (engine::Status built = buildLevelScene(w, *lv); !built) {
    g_lastError = built.error().message();
    report();
  }
}
}  // namespace

const std::string& lastSceneBuildError() { return g_lastError; }
void setLogSceneBuildErrors(bool log) { g_logErrors = log; }

std::vector<engine::SceneBuilder> makeBuildList(std::shared_ptr<const LevelFile> override) {
  std::vector<engine::SceneBuilder> list;
  list.push_back(buildHomeScene);
  list.push_back(buildLoadingScene);
  for (int level = 1; level <= kLevelCount; ++level)
    list.push_back([level, override](engine::World& w) { buildLevel(w, level, override); });
  return list;
}
