#pragma once
// The game's scenes by number: 0 home, 1 loading, level L is scene L + 1 (2 to 31).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "game/scenes/level_file.h"

inline constexpr int kHomeSceneNum = 0;
inline constexpr int kLoadingSceneNum = 1;
inline constexpr int kFirstLevelScene = 2;
inline int sceneOfLevel(int level) { return level + 1; }

// How the level scene builds of one build list went, for whoever set up the world: the latest
// build's outcome (a missing or bad level file, or opponents that do not fit; the scene is then
// built as far as it could) and whether a failed build is also logged. The binary turns logging
// off for the start level, whose error it prints itself as the one line of a failed start.
struct SceneBuildLog {
  engine::Status latest;
  bool logErrors = true;
};

// Level scenes read their bundled file when they load. `override`, when given, replaces the
// bundled file of its own level (orcpass --level-file). The builds report to `log` (a fresh one
// when none is given: failures are then logged only).
std::vector<engine::SceneBuilder> makeBuildList(std::shared_ptr<const LevelFile> override = nullptr,
                                                std::shared_ptr<SceneBuildLog> log = nullptr);
