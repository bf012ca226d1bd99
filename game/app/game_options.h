#pragma once
// The orcpass command line. Every flag is checked here, so the run itself starts only with
// values it can use; a bad one gives one line naming the flag and what is wrong.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/error.h"

// The shortest frame time a run accepts: below it the float game clock would hardly move.
inline constexpr float kMinFrameTime = 0.0001f;

struct GameOptions {
  bool headless = false;
  int level = 1;               // --level N
  std::string levelFile;       // --level-file FILE (instead of the bundled level)
  std::string daily;           // --daily YYYY-MM-DD: that day's level (checked date)
  std::string levelCode;       // --level-code CODE: the level a level code holds
  std::string playCode;        // --play-code CODE: a shared play (its level, seed and input)
  std::string printLevelCode;  // --print-level-code FILE: print the code of a level file, play nothing
  bool printPlayCode = false;  // --print-play-code: print the code of the play the flags describe
  std::string today;           // --today YYYY-MM-DD: the day of the home screen's daily entry
  std::string script;          // --script FILE
  std::string events;          // --events FILE
  int frames = 0;              // --frames N; 0: headless runs until shortly after the result (or a cap)
  float frameTime = 1.0f / 60.0f;
  bool frameTimeGiven = false;
  bool startHome = true;  // no level asked for: the game opens on the home screen  // in a window, only a
                          // given frame time replaces the clock
  uint32_t seed = 1;
  int width = 1280, height = 720;
  std::string dataDir;  // empty: engine::Storage::defaultDataDir()
  bool touch = false;
  bool firstMeetings = false;    // --first-meetings: the cards also in a run with --script
  bool noFirstMeetings = false;  // --no-first-meetings: no cards at all (pictures, measurements)
  bool watchBest = false;        // --watch-best: start watching the best play kept for --level
  bool mute = false;
  bool fullscreen = false;
  std::string screenshot;
  bool stats = false;
  std::string msaa = "auto";  // --msaa auto|on|off: multisampled frames (auto: not on software GL)
  int partsPerDraw = 0;       // --parts-per-draw N: most meshes in one draw call (0: as many as fit)
  bool help = false;
};

// Parses argv[1..]; a bad flag gives an error whose message reads "orcpass: ...".
engine::Result<GameOptions> parseGameOptions(const std::vector<std::string>& args);
std::string gameUsage();

// The run's outputs (--events, --screenshot) never write over what it reads (the level file, the
// script), over each other, or over anything in the save folder `dataDir`: a slip of the
// command line must not destroy a save or a test's input.
engine::Status checkOutputPaths(const GameOptions& options, const std::filesystem::path& dataDir);
