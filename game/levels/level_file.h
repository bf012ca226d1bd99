#pragma once
// A level file (content/levels/levelNN.json): what a scene editor would have set on one level
// scene. Loaded with nlohmann-json and checked strictly, since a typo in a level should stop the
// game with a message, not quietly play a different level:
//   { "lvNum": 2,
//     "ball": { "position": [0, 0.1, 0] },
//     "fieldLength": 100, "fieldWidth": 60,                   (optional)
//     "leftUnitPos": [x, z] or null, "rightUnitPos": [x, z] or null,   (optional)
//     "opponents": [ { "kind": "OppUnit1CS", "position": [x, y, z],
//                      "facingY": 180, "fields": { "unitLeapSpeed": 12 } } ] },  (optional)
//     "starPasses": [2, 4],      (optional: a goal after more received passes than each earns a star)
//     "daily": "2026-12-24" }    (optional: the daily level of that day; see daily_level.h)
// Everything is checked here, the opponents' fields against their kind too, and the result is
// plain data: nothing past the parser sees JSON. Every message names the file and the field:
// `level01.json: field "opponents[2].fields.itsRadius": expected a number from 0.05 to 5, got 9`.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/math/math.h"
#include "game/levels/opponent_kinds.h"
#include "game/services/level_stars.h"

inline constexpr int kLevelCount = 30;
// Bounds on what a level file may hold, so that a wrong file is refused rather than read or built
// without end. The shipped levels hold at most 16 opponents in about 2 KB.
inline constexpr std::size_t kMaxLevelFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxOpponents = 500;

struct OpponentSpec {
  const OpponentKind* kind = nullptr;  // a row of opponentKinds()
  engine::Vec3 position{0.0f};         // on the pitch
  float facingY = 180.0f;              // degrees about +y; 180 faces the player's side
  struct FieldValue {
    const OpponentField* field;  // one of the kind's fields
    float value;                 // inside the field's range
  };
  std::vector<FieldValue> fields;  // set on the built opponent, in this order
  std::string where;               // "opponents[2]", for messages about this entry
};

struct LevelFile {
  std::string source;  // the name messages use
  int lvNum = 1;
  engine::Vec3 ballPosition{0.0f, 0.1f, 0.0f};
  float fieldLength = 100.0f;
  float fieldWidth = 60.0f;
  std::optional<engine::Vec2> leftUnitPos;  // (x, z) fixed spot of player unit 1
  std::optional<engine::Vec2> rightUnitPos;
  std::vector<OpponentSpec> opponents;
  // Received passes a goal must exceed for the second and the third star, ascending.
  std::optional<StarThresholds> starPasses;
  // The day this level was made for ("YYYY-MM-DD"), or "": a daily level's play opens no level
  // and posts its score to that day's board.
  std::string daily;
};

// The largest threshold a level file may give.
inline constexpr int kMaxStarPasses = 50;

// Parses and checks a level. The error's file is `source`, its place `field "opponents[1].kind"`
// (or `line L, column C` for text that is not JSON).
engine::Result<LevelFile> parseLevelFile(const std::string& text, const std::string& source);
// Reads a regular file of at most kMaxLevelFileBytes; messages name it as `source` (the path
// itself when empty).
engine::Result<LevelFile> loadLevelFile(const std::string& path, const std::string& source = {});

// "levels/level07.json": the resource path of a bundled level.
std::string levelResourcePath(int level);
// A bundled level, found through engine::Resources; also checks that its lvNum is `level`.
engine::Result<LevelFile> loadBundledLevel(int level);
