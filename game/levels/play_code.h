#pragma once
// One play as a short code (#play=CODE): the level (as a level code holds it), the game's seed
// and the input of the play as script events, times kept relative and rounded as scripts write
// them (a ten-thousandth of a second, a thousandth of a unit or pixel). Plays are deterministic,
// so the same level, seed and input give the same play on every device. The code reads back
// through parseLevelFile and InputScript::parse, the checks a file gets.
#include <cstdint>
#include <string>

#include "engine/app/input_script.h"
#include "engine/core/error.h"
#include "game/levels/level_file.h"

inline constexpr char kPlayCodeTag[] = "P1";
inline constexpr std::size_t kMaxPlayCodeBytes = 256 * 1024;

// What the player's uniforms add to the team's run speed in a play: part of the play, since
// a faster team makes another play of the same input.
struct PlayBonuses {
  float runSpeedTop = 0.0f;
  float runSpeedBottom = 0.0f;
  bool operator==(const PlayBonuses&) const = default;
};

struct PlayCode {
  LevelFile level;
  uint32_t seed = 1;
  PlayBonuses bonuses;
  std::string scriptText;      // the input as script lines, as InputScript::parse reads them
  engine::InputScript script;  // parsed
};

// Fails when an event cannot be coded exactly (a time or a point finer than scripts write),
// since a replay of a rounded play might end differently.
engine::Result<std::string> playCode(const LevelFile& level, uint32_t seed, const engine::InputScript& script,
                                     const PlayBonuses& bonuses = {});
engine::Result<PlayCode> parsePlayCode(const std::string& code, const std::string& source = "play code");
