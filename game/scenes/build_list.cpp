/*
 * Turns scene numbers into builder functions: the position in the returned list is the scene
 * number, so the order of the entries must match the constants in the header. A level's builder
 * picks its source when the scene loads, not when the list is made, and leaves the outcome in the
 * log shared by all level builders.
 */
#include "game/scenes/build_list.h"

#include "engine/core/log.h"
#include "engine/render/render_components.h"
#include "game/match/game_events.h"
#include "game/scenes/daily_entry.h"
#include "game/scenes/editor_scene.h"
#include "game/scenes/home_scene.h"
#include "game/scenes/level_scene.h"

namespace {

void buildLevel(engine::World& w, int level, const std::shared_ptr<const LevelFile>& override,
                SceneBuildLog& log) {
  // The log outlives a single build, so the result of the previous scene is cleared first.
  log.latest = {};
  std::optional<LevelFile> bundled;
  const LevelFile* lv = nullptr;
  // The home screen's daily entry plays the day's level in the scene of its number.
  const std::shared_ptr<const LevelFile> daily = dailyPlay();
  if (daily && daily->lvNum == level) {
    lv = daily.get();
  } else if (override && override->lvNum == level) {
    lv = override.get();
  } else if (auto loaded = loadBundledLevel(level)) {
    // Moved out because `loaded` ends with the if chain, while lv must stay valid until
    // buildLevelScene returns.
    bundled = std::move(*loaded);
    lv = &*bundled;
  } else {
    log.latest = loaded.error();
  }
  if (!lv) {
    // Nothing to play: an empty pitch-less scene with a camera, and the message in the log.
    engine::GameObject& g = w.createObject("MissingLevel");
    g.addComponent<engine::Camera>();
    GameEvents::emit("scene_loaded", {{"scene", sceneOfLevel(level)}, {"level", level}});
  } else {
    log.latest = buildLevelScene(w, *lv);
  }
  if (!log.latest && log.logErrors) engine::logError(log.latest.error().message());
}
}  // namespace

std::vector<engine::SceneBuilder> makeBuildList(std::shared_ptr<const LevelFile> override,
                                                std::shared_ptr<SceneBuildLog> log) {
  if (!log) log = std::make_shared<SceneBuildLog>();
  std::vector<engine::SceneBuilder> list;
  list.push_back(buildHomeScene);
  list.push_back(buildLoadingScene);
  for (int level = 1; level <= kLevelCount; ++level)
    list.push_back([level, override, log](engine::World& w) { buildLevel(w, level, override, *log); });
  list.push_back(buildCustomLevelScene);  // kCustomLevelScene
  list.push_back(buildEditorScene);       // kEditorScene
  return list;
}
