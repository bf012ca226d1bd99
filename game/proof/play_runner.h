#pragma once
// Plays one candidate on one level, headless, exactly as `orcpass --headless` would: the real
// level scene, a fixed frame time of 1/60 s, a seed, and input given as an input script. The
// script is written move by move: when the holder is ready, the move is aimed from what the
// scene shows at that moment (units, opponents, goal), and its press and release are parsed as
// script lines and fed in. The text of all the moves is kept, so the play can be replayed with
// `orcpass --headless --level-file F --seed S --script <the text>`.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "game/levels/level_file.h"
#include "game/proof/candidate_plays.h"

namespace play_search {

inline constexpr float kFrameTime = 1.0f / 60.0f;

struct PlayResult {
  bool cleared = false;    // the result of the play was "Goalin"
  float goalTime = 0.0f;   // game time of the goal, seconds from the start of the level
  int receivedPasses = 0;  // passes received before the play ended (a cleared play's)
  // Moves whose press and release were given. Fewer than the candidate has: the play ended, or
  // nobody took the ball, before the next move could be given, so every candidate that starts
  // with these moves plays out the same way.
  int movesGiven = 0;
  // The shot was not given, and no shot at all could have been: no point over the goal line
  // between the posts lay on the screen.
  bool goalOutOfReach = false;
  std::string ending;      // "goal", "ball lost to LineKeepOppCS", "out", "no kick after shoot", ...
  std::string script;      // the input script of the play, one line per mouse event
  std::string buildError;  // the level scene could not be built (the play did not run)
};

// A person's imprecision, for replaying a play as a hand would: every press comes up to `maxLate`
// seconds after the moment the holder is ready, every release up to `maxLate` after its press
// and hold, and every aim point lands up to `maxOff` units from the point the move means, each
// drawn afresh from `seed` (the game's own seed is left alone, so the orcs play as they would).
struct HandJitter {
  uint32_t seed = 1;
  float maxLate = 0.25f;
  float maxOff = 1.5f;
};

// With `trace`, every frame of the play is written there: game time, the ball's state and place,
// and each opponent's kind, place and main behaviour (for working out why a play fails). With
// `hand`, the moves are given with that imprecision.
PlayResult runPlay(const std::shared_ptr<const LevelFile>& level, const Candidate& play, uint32_t seed,
                   std::FILE* trace = nullptr, const HandJitter* hand = nullptr);

}  // namespace play_search
