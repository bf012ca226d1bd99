#pragma once
// A world set up to play levels: the level scenes in their places of the build list, the
// templates, the seed, the screen and the input path. The app adds the menus around it
// (game/app/build_list.h); the proof plays in worlds like this of its own, which never leave
// their level.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/world.h"
#include "game/levels/level_file.h"
#include "game/levels/play_code.h"
#include "game/services/scene_numbers.h"

// How the level scene builds of one build list went, for whoever set up the world: the latest
// build's outcome (a missing or bad level file, or opponents that do not fit; the scene is then
// built as far as it could) and whether a failed build is also logged. The binary turns logging
// off for the start level, whose error it prints itself as the one line of a failed start.
struct SceneBuildLog {
  engine::Status latest;
  bool logErrors = true;
};

// What a run sets on a fresh world before its first scene (the command line's defaults).
struct PlayWorldSettings {
  uint32_t seed = 1;
  int width = 1280, height = 720;
  bool touch = false;
  bool headless = false;
};

// Each play of a level starts its random numbers afresh from a seed of its own: the run's seed
// for the run's first play (so a run started in a level plays as it always has), then seeds
// made from the run's seed and the play's count. A play is then its level, its seed and its
// input, and can be kept and played back exactly from those alone.
struct PlaySeeds {
  uint32_t runSeed = 1;
  int plays = 0;         // level scenes built so far
  uint32_t current = 1;  // the seed of the play on screen
  uint32_t next();       // the next play's seed (and now the current one)
};

// The uniform bonuses every later play of the world runs with, instead of the worn uniforms'
// (a shared play replays with the bonuses it was made with).
void usePlayBonuses(engine::World& w, const PlayBonuses& bonuses);
// The next level built plays a shared play (--play-code, #play=): a replay of someone's play, it
// stores nothing (no level opens, no gold, no score, no best), as Watch best does not.
void markSharedPlayReplay(engine::World& w);

// Builds the scene of `level`: `chosen` when it is given, else the bundled file of that number;
// with neither, an empty scene with a camera, and the error in `log`.
void buildLevelOrMissing(engine::World& w, int level, const LevelFile* chosen, SceneBuildLog& log);

// The level scenes, each reading its bundled file when it loads; `override`, when given,
// replaces the bundled file of its own level. The other places (home, loading, the editor's)
// build an empty scene with a camera. The builds report to `log`.
std::vector<engine::SceneBuilder> makeLevelBuildList(std::shared_ptr<const LevelFile> override,
                                                     std::shared_ptr<SceneBuildLog> log);

// Sets the settings, the level build list and the templates on a fresh world; returns the log
// its level builds report to.
std::shared_ptr<SceneBuildLog> setUpPlayWorld(engine::World& world, const PlayWorldSettings& settings,
                                              std::shared_ptr<const LevelFile> override = nullptr);
