/*
 * Lists the scene builders in the order the scene numbers count on, with level builders that pick
 * their level file only when they run.
 */
#include "game/app/build_list.h"

#include "game/menus/daily_entry.h"
#include "game/menus/editor_scene.h"
#include "game/menus/home_scene.h"
#include "game/scenes/level_scene.h"

std::vector<engine::SceneBuilder> makeBuildList(std::shared_ptr<const LevelFile> override,
                                                std::shared_ptr<SceneBuildLog> log) {
  if (!log) log = std::make_shared<SceneBuildLog>();
  std::vector<engine::SceneBuilder> list;
  list.push_back(buildHomeScene);
  list.push_back(buildLoadingScene);
  for (int level = 1; level <= kLevelCount; ++level)
    list.push_back([level, override, log](engine::World& w) {
      // The home screen's daily entry plays the day's level in the scene of its number.
      const std::shared_ptr<const LevelFile> daily = dailyPlay();
      // The day's level wins over `override`, and each counts only in the scene of its own lvNum;
      // otherwise null goes on. The local `daily` keeps the level behind the raw pointer alive
      // during the build.
      const LevelFile* chosen = daily && daily->lvNum == level         ? daily.get()
                                : override && override->lvNum == level ? override.get()
                                                                       : nullptr;
      buildLevelOrMissing(w, level, chosen, *log);
    });
  list.push_back(buildCustomLevelScene);  // kCustomLevelScene
  list.push_back(buildEditorScene);       // kEditorScene
  return list;
}
