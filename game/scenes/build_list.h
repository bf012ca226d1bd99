#pragma once
// The game's scenes by number: 0 home, 1 loading, level L is scene L + 1 (2 to 31).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/scenes/level_file.h"

inline constexpr int kHomeSceneNum = 0;
inline constexpr int kLoadingSceneNum = 1;
inline constexpr int kFirstLevelScene = 2;
inline int sceneOfLevel(int level) { return level + 1; }

// Level scenes read their bundled file when they load. `override`, when given, replaces the
// bundled file of its own level (orcpass --level-file).
std::vector<engine::SceneBuilder> makeBuildList(std::shared_ptr<const LevelFile> override = nullptr);

// What went wrong in the latest level scene build ("" when it went well): a missing or bad
// level file, or opponent overrides that do not fit. The scene is then built as far as it could.
const std::string& lastSceneBuildError();
// Level scene builds log their errors unless this is off; the binary turns it off for the start
// level, whose error it prints itself as the one line of a failed start.
void setLogSceneBuildErrors(bool log);
