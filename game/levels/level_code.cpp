/*
 * Packs a level into a short code, reads such a code back, and writes a level as level-file text.
 * levelCode passes the bytes of writeLevelBytes to packCode; parseLevelCode unpacks them and lets
 * readLevelBytes rebuild a JSON document for parseLevelFile. The bytes carry no names or
 * separators, so writer and reader must keep exactly the same order of values. Kinds and fields
 * travel as positions in the opponentKinds() tables, so reordering those tables changes what
 * existing codes mean.
 */
#include "game/levels/level_code.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

using nlohmann::ordered_json;

// Level values are mostly multiples of 0.05 (positions in halves, 0.05 and 0.1 heights, speeds
// in halves): those go as a small whole number of twentieths, the rest as the float's bytes.
constexpr double kStep = 20.0;

// The lowest bit of the varint tells the two forms apart: 0 for twentieths, 1 for a float's bytes.
// The sign is folded into the bit above it, so small negative values stay short: -0.5 is k = -10,
// folded to 19 and written as 38.
void writeNum(engine::ByteWriter& w, float v) {
  const double k = std::round(static_cast<double>(v) * kStep);
  // Twentieths are used only when dividing back gives the very same float. The 1e12 limit keeps
  // the cast and the shifts within 64 bits. Negative zero goes as bytes, since an integer 0 would
  // lose its sign.
  if (std::isfinite(v) && std::fabs(k) < 1e12 && static_cast<float>(k / kStep) == v &&
      !(v == 0.0f && std::signbit(v))) {
    w.varint(static_cast<uint64_t>((static_cast<int64_t>(k) << 1) ^ (static_cast<int64_t>(k) >> 63)) << 1);
  } else {
    w.varint(1);
    w.f32(v);
  }
}

// The value as a JSON number that parses back to the same float.
ordered_json readNum(engine::ByteReader& r) {
  const uint64_t u = r.varint();
  if (u & 1) {
    // 1 is a float's bytes; any other odd tag is no number (null: the parser names the field).
    if (u != 1) return ordered_json();
    const float f = r.f32();
    return std::isfinite(f) ? ordered_json(static_cast<double>(f)) : ordered_json();
  }
  const uint64_t z = u >> 1;
  // Undoes the folding of the sign: 38 gives z = 19, then 9 ^ -1 = -10, and -10 / 20 is -0.5.
  const int64_t k = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
  // Whole values become JSON integers, which lvNum-style checks and short text both favour: k =
  // 140 is 7, not 7.0.
  if (k % static_cast<int64_t>(kStep) == 0) return k / static_cast<int64_t>(kStep);
  return static_cast<double>(k) / kStep;
}

ordered_json num(float v) {
  // Whole numbers as whole, the rest as the double nearest the float's own decimal reading.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9) return static_cast<int64_t>(v);
  // Takes the fewest digits that read back to the same float: 0.05f stops at one digit and gives
  // 0.05, where a plain cast to double would print as 0.05000000074505806. Nine digits are enough
  // for every finite float.
  for (int digits = 1; digits <= 9; ++digits) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) return std::strtod(buf, nullptr);
  }
  return static_cast<double>(v);
}

// Each bit says that an optional part follows; the parts come in the order of the bits.
enum Flags : uint64_t { kLeft = 1, kRight = 2, kStars = 4, kDaily = 8 };

}  // namespace

// The kind and field pointers of the level must point into the tables of opponentKinds(), because
// they are written as offsets from the start of those tables.
void writeLevelBytes(engine::ByteWriter& w, const LevelFile& lv) {
  w.varint(static_cast<uint64_t>(lv.lvNum));
  writeNum(w, lv.ballPosition.x);
  writeNum(w, lv.ballPosition.y);
  writeNum(w, lv.ballPosition.z);
  writeNum(w, lv.fieldLength);
  writeNum(w, lv.fieldWidth);
  uint64_t flags = 0;
  if (lv.leftUnitPos) flags |= kLeft;
  if (lv.rightUnitPos) flags |= kRight;
  if (lv.starPasses) flags |= kStars;
  if (!lv.daily.empty()) flags |= kDaily;
  w.varint(flags);
  for (const auto& spot : {lv.leftUnitPos, lv.rightUnitPos})
    if (spot) {
      writeNum(w, spot->x);
      writeNum(w, spot->y);
    }
  if (lv.starPasses) {
    w.varint(static_cast<uint64_t>(lv.starPasses->second));
    w.varint(static_cast<uint64_t>(lv.starPasses->third));
  }
  if (!lv.daily.empty()) w.text(lv.daily);
  // Opponents a column at a time: a level's orcs mostly share heights, facings and fields, and
  // the compressor finds those runs only when they stand side by side.
  w.varint(lv.opponents.size());
  const auto& kinds = opponentKinds();
  for (const OpponentSpec& o : lv.opponents) w.varint(static_cast<uint64_t>(o.kind - kinds.data()));
  for (const OpponentSpec& o : lv.opponents) writeNum(w, o.position.x);
  for (const OpponentSpec& o : lv.opponents) writeNum(w, o.position.y);
  for (const OpponentSpec& o : lv.opponents) writeNum(w, o.position.z);
  for (const OpponentSpec& o : lv.opponents) writeNum(w, o.facingY);
  for (const OpponentSpec& o : lv.opponents) w.varint(o.fields.size());
  for (const OpponentSpec& o : lv.opponents)
    for (const OpponentSpec::FieldValue& f : o.fields) {
      w.varint(static_cast<uint64_t>(f.field - o.kind->fields.data()));
      writeNum(w, f.value);
    }
}

// Flags, counts and table positions are checked here because they steer the reading; the ranges of
// the level's values are left to parseLevelFile. The reader is left just after the level, so a
// caller can read on from there.
engine::Result<LevelFile> readLevelBytes(engine::ByteReader& r, const std::string& source) {
  auto damaged = [&]() -> engine::Result<LevelFile> {
    return engine::Error{source, "", "damaged (its level does not read whole)"};
  };
  ordered_json doc;
  doc["lvNum"] = r.varint();
  ordered_json ball = ordered_json::array();
  for (int i = 0; i < 3; ++i) ball.push_back(readNum(r));
  doc["ball"] = {{"position", ball}};
  doc["fieldLength"] = readNum(r);
  doc["fieldWidth"] = readNum(r);
  const uint64_t flags = r.varint();
  // An unknown flag would announce bytes that nothing here reads, so a value above 15 is refused.
  if (!r.ok() || flags > (kLeft | kRight | kStars | kDaily)) return damaged();
  for (auto [flag, key] : {std::pair{kLeft, "leftUnitPos"}, std::pair{kRight, "rightUnitPos"}})
    if (flags & flag) {
      ordered_json spot = ordered_json::array();
      spot.push_back(readNum(r));
      spot.push_back(readNum(r));
      doc[key] = spot;
    }
  // Values in braces are evaluated left to right, so the two reads follow the order in which they
  // were written.
  if (flags & kStars) doc["starPasses"] = {r.varint(), r.varint()};
  if (flags & kDaily) {
    // A day is plain ASCII; other bytes (a crafted code) are no text the level format can hold.
    const std::string day = r.text(16);
    // dump() below throws on a string that is not valid UTF-8; refusing such bytes here turns that
    // into an ordinary error.
    for (unsigned char c : day)
      if (c < 0x20 || c > 0x7e) return damaged();
    doc["daily"] = day;
  }
  const uint64_t count = r.varint();
  // The count is bounded before it sizes the vectors below.
  if (!r.ok() || count > kMaxOpponents) return damaged();
  const auto& kinds = opponentKinds();
  std::vector<const OpponentKind*> kindOf(count);
  for (auto& k : kindOf) {
    const uint64_t i = r.varint();
    if (!r.ok() || i >= kinds.size()) return damaged();
    k = &kinds[i];
  }
  std::vector<ordered_json> opponents(count);
  for (uint64_t i = 0; i < count; ++i) opponents[i]["kind"] = std::string(kindOf[i]->name);
  // The positions arrive as three columns, so each opponent's array is started with x and grows by
  // y and z in the next two passes.
  for (auto& o : opponents) o["position"] = ordered_json::array({readNum(r)});
  for (auto& o : opponents) o["position"].push_back(readNum(r));
  for (auto& o : opponents) o["position"].push_back(readNum(r));
  for (auto& o : opponents) o["facingY"] = readNum(r);
  std::vector<uint64_t> fieldCount(count);
  for (uint64_t i = 0; i < count; ++i) {
    fieldCount[i] = r.varint();
    if (!r.ok() || fieldCount[i] > kindOf[i]->fields.size()) return damaged();
  }
  for (uint64_t i = 0; i < count; ++i) {
    if (!fieldCount[i]) continue;
    ordered_json fields = ordered_json::object();
    for (uint64_t f = 0; f < fieldCount[i]; ++f) {
      const uint64_t fi = r.varint();
      if (!r.ok() || fi >= kindOf[i]->fields.size()) return damaged();
      // A field position that occurs twice keeps its later value.
      fields[std::string(kindOf[i]->fields[fi].name)] = readNum(r);
    }
    opponents[i]["fields"] = std::move(fields);
  }
  // readNum does not report a short read, so this test covers the numbers read since the last
  // check.
  if (!r.ok()) return damaged();
  doc["opponents"] = opponents;
  return parseLevelFile(doc.dump(2), source);
}

std::string levelCode(const LevelFile& level) {
  engine::ByteWriter w;
  writeLevelBytes(w, level);
  return engine::packCode(kLevelCodeTag, w.bytes());
}

engine::Result<LevelFile> parseLevelCode(const std::string& code, const std::string& source) {
  engine::Result<std::string> bytes = engine::unpackCode(code, kLevelCodeTag, kMaxLevelCodeBytes, source);
  if (!bytes) return bytes.error();
  engine::ByteReader r(*bytes);
  engine::Result<LevelFile> level = readLevelBytes(r, source);
  // Only a code that stands alone must end with its level, which is why readLevelBytes leaves this
  // test to its caller.
  if (level && !r.atEnd()) return engine::Error{source, "", "damaged (bytes after its level)"};
  return level;
}

std::string levelFileText(const LevelFile& lv) {
  ordered_json doc;
  doc["lvNum"] = lv.lvNum;
  if (lv.starPasses) doc["starPasses"] = {lv.starPasses->second, lv.starPasses->third};
  doc["ball"] = {{"position", {num(lv.ballPosition.x), num(lv.ballPosition.y), num(lv.ballPosition.z)}}};
  doc["fieldLength"] = num(lv.fieldLength);
  doc["fieldWidth"] = num(lv.fieldWidth);
  auto spot = [](const std::optional<engine::Vec2>& s) {
    // A missing spot is written as null, which parseUnitSpot reads as no spot.
    return s ? ordered_json{num(s->x), num(s->y)} : ordered_json();
  };
  doc["leftUnitPos"] = spot(lv.leftUnitPos);
  doc["rightUnitPos"] = spot(lv.rightUnitPos);
  ordered_json opponents = ordered_json::array();
  for (const OpponentSpec& o : lv.opponents) {
    ordered_json j;
    j["kind"] = std::string(o.kind->name);
    j["position"] = {num(o.position.x), num(o.position.y), num(o.position.z)};
    j["facingY"] = num(o.facingY);
    if (!o.fields.empty()) {
      ordered_json fields = ordered_json::object();
      for (const OpponentSpec::FieldValue& f : o.fields) fields[std::string(f.field->name)] = num(f.value);
      j["fields"] = fields;
    }
    opponents.push_back(std::move(j));
  }
  doc["opponents"] = std::move(opponents);
  if (!lv.daily.empty()) doc["daily"] = lv.daily;
  return doc.dump(2) + "\n";
}
