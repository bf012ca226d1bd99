#pragma once
// A level as a short code, to send as text or as a link (#level=CODE): "L1." then the packed
// bytes (engine/storage/packed_code.h) of a compact form of the level. Decoding writes the level
// out as level-file text and reads it with parseLevelFile, so a code is held to every check a
// file is; a damaged, cut, foreign or tampered code is refused with one line.
#include <string>

#include "engine/core/error.h"
#include "engine/storage/packed_code.h"
#include "game/levels/level_file.h"

inline constexpr char kLevelCodeTag[] = "L1";
// Far more than any level a file may hold compactly: the packed form's limit.
inline constexpr std::size_t kMaxLevelCodeBytes = 64 * 1024;

std::string levelCode(const LevelFile& level);
// `source` names the level in its messages and in the result ("level code").
engine::Result<LevelFile> parseLevelCode(const std::string& code, const std::string& source = "level code");

// The level as level-file text that parseLevelFile reads back to the same level (every number
// written as exactly as the level holds it).
std::string levelFileText(const LevelFile& level);

// The compact form itself, for codes that carry a level inside them (a play code).
void writeLevelBytes(engine::ByteWriter& out, const LevelFile& level);
// Reads a level written by writeLevelBytes and checks it with parseLevelFile.
engine::Result<LevelFile> readLevelBytes(engine::ByteReader& in, const std::string& source);
