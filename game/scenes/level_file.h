#pragma once
// A level file (content/levels/levelNN.json): what a scene editor would have set on one level
// scene. Loaded with nlohmann-json and checked strictly, since a typo in a level should stop the
// game with a message, not quietly play a different level:
//   { "lvNum": 2,
//     "ball": { "position": [0, 0.1, 0] },
//     "fieldLength": 100, "fieldWidth": 60,                   (optional)
//     "leftUnitPos": [x, z] or null, "rightUnitPos": [x, z] or null,   (optional)
//     "opponents": [ { "kind": "OppUnit1CS", "position": [x, y, z],
//                      "facingY": 180, "fields": { "unitLeapSpeed": 12 } } ] }   (optional)
// Every message names the file and the field: `level01.json: field "opponents[2].kind": ...`.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"

inline constexpr int kLevelCount = 30;

struct OpponentSpec {
  std::string kind;  // one of opponentKindNames()
  engine::Vec3 position{0.0f};
  float facingY = 180.0f;  // degrees about +y; 180 faces the player's side
  // Overrides of the template's fields, applied by the kind's registered field function.
  nlohmann::json fields = nlohmann::json::object();
  std::string where;  // "opponents[2]", for messages about this entry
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
};

// The opponent kinds a level may name.
const std::vector<std::string>& opponentKindNames();

// Parses and checks a level; on a fault returns nullopt and sets `error` to one line
// "<source>: field \"<field>\": <what is wrong>" (or "<source>: line L, column C: ..." for text
// that is not JSON).
std::optional<LevelFile> parseLevelFile(const std::string& text, const std::string& source,
                                        std::string* error);
// Reads a file; messages name it as `source` (the path itself when empty).
std::optional<LevelFile> loadLevelFile(const std::string& path, std::string* error,
                                       const std::string& source = {});

// "levels/level07.json": the resource path of a bundled level.
std::string levelResourcePath(int level);
// A bundled level, found through engine::Resources; also checks that its lvNum is `level`.
std::optional<LevelFile> loadBundledLevel(int level, std::string* error);
