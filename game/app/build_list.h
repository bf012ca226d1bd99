#pragma once
// The run's whole build list: home, loading, the level scenes (game/scenes/play_world.h), the
// scene that plays a level the player made and the editor (numbers in
// game/services/scene_numbers.h).
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "game/levels/level_file.h"
#include "game/scenes/play_world.h"

// Level scenes read their bundled file when they load. `override`, when given, replaces the
// bundled file of its own level (orcpass --level-file); the day's level, once the daily entry
// has chosen it, plays in the scene of its number. The builds report to `log` (a fresh one
// when none is given: failures are then logged only).
std::vector<engine::SceneBuilder> makeBuildList(std::shared_ptr<const LevelFile> override = nullptr,
                                                std::shared_ptr<SceneBuildLog> log = nullptr);
