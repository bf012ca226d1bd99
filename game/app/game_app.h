#pragma once
// One run of the game: sets up the World (scenes, templates, save folder, seed, screen, input
// path, silent audio), loads the chosen level and runs it headless (engine::HeadlessApp) or in a
// window (engine::WindowApp). The binary is a thin shell around runGame().
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/input_script.h"
#include "engine/core/error.h"
#include "game/app/build_list.h"
#include "game/app/game_options.h"
#include "game/levels/level_file.h"
#include "game/levels/play_code.h"

namespace engine {
class World;
}

// Loads the level the options name (--level-file, else the bundled --level).
engine::Result<std::shared_ptr<const LevelFile>> loadStartLevel(const GameOptions& options);

// Everything a run sets on a fresh World before its first scene: build list (with
// `overrideLevel`, when given, replacing the bundled file of its own level), seed, screen size,
// touch path, templates. The save folder is left to the caller (tests keep the in-memory store).
// Returns the log the level scene builds report to.
std::shared_ptr<SceneBuildLog> setUpGameWorld(engine::World& world, const GameOptions& options,
                                              std::shared_ptr<const LevelFile> overrideLevel = nullptr);

// A shared play (--play-code) brings its own seed, input and uniform bonuses: parses it, sets
// `options.seed` (and a fixed frame time) and returns it; nothing when no play code is given.
// The caller feeds its script and hands its bonuses to the world (usePlayBonuses).
engine::Result<std::optional<PlayCode>> takePlayCode(GameOptions& options);

// Whether the run plays a level of its own (a file, a code, a day's) rather than a bundled one.
bool ownLevel(const GameOptions& options);

// Runs the game as the options say. Messages go to `err`, --help and --stats to `out`.
// Returns the process exit code: 0, 1 (no window), 2 (bad flags or files).
int runGame(const GameOptions& options, std::FILE* out, std::FILE* err);
