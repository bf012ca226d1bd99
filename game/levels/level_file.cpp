/*
 * Reads level-file JSON into a LevelFile, or refuses it with an error that names the source, the
 * field and what was expected. parseLevelFile bounds the size and parses strictly, then checkLevel
 * walks the document with one Checker, which records the first fault and stops the walk. The ball
 * and the pitch size are read before any spot or opponent, because onThePitch measures against
 * them. loadLevelFile adds reading from disk, and loadBundledLevel adds finding a shipped level by
 * its number.
 */
#include "game/levels/level_file.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/file_read.h"
#include "engine/core/resources.h"
#include "engine/core/strict_json.h"
#include "game/levels/daily_date.h"

using nlohmann::json;

namespace {

// The names carry their article so that they fit straight after "got " in a message.
const char* typeName(const json& j) {
  switch (j.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float:
      return "a number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "something else";
  }
}

// A string's first `limit` bytes as JSON text, cut at a character's start.
std::string briefString(const std::string& s, size_t limit) {
  if (s.size() <= limit) return json(s).dump();
  // s[cut] is the first byte dropped. If it has the form 10xxxxxx it continues a UTF-8 character,
  // so the cut moves back to that character's first byte; dump() would throw on half a character.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
  return json(s.substr(0, cut)).dump();
}

// Appends `j` as JSON text until `out` is longer than `limit`: a bad value in a message is seen by
// its start, and a huge or deep one costs no more than a short one.
void brief(const json& j, std::string& out, size_t limit) {
  // The result may run past the limit and leave brackets open, which is fine for a text that
  // shortText cuts anyway. Each nested array or object adds a bracket before going deeper, so with
  // a limit of 40 the recursion ends after about 41 levels, however deep the value is.
  if (out.size() > limit) return;
  if (j.is_array() || j.is_object()) {
    out += j.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (out.size() > limit) return;
      if (!first) out += ',';
      first = false;
      if (j.is_object()) out += briefString(it.key(), limit) + ":";
      brief(it.value(), out, limit);
    }
    out += j.is_array() ? ']' : '}';
  } else if (j.is_string()) {
    out += briefString(j.get_ref<const std::string&>(), limit);
  } else {
    out += j.dump();
  }
}

// Up to 40 bytes are shown whole. A longer text keeps at most 37 bytes and gets "...", so the
// result never exceeds 40.
std::string shortText(const json& j) {
  std::string s;
  brief(j, s, 40);
  if (s.size() > 40) {
    size_t cut = 37;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
    s = s.substr(0, cut) + "...";
  }
  return s;
}

// %g gives six significant digits without trailing zeros, so 30.0 reads "30" and 47.5 reads
// "47.5".
std::string fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Carries the source name and the first fault through all checks. A check that returns false has
// set the error, so callers only pass the false upwards, and checkLevel then returns that error.
class Checker {
 public:
  explicit Checker(const std::string& source) : source_(source) {}

  std::optional<engine::Error> error;  // the first fault found

  // Returns false in every case, so a check can record its fault and leave in one statement. Later
  // faults do not replace the first.
  bool fail(const std::string& field, const std::string& what) {
    if (!error) error = engine::Error{source_, "field \"" + field + "\"", what};
    return false;
  }

  // Expects obj to be an object, which callers test first. Without this check a misspelt optional
  // key, such as "facingy", would be ignored and the default used with no message.
  bool onlyKeys(const json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = false;
      for (const char* a : allowed) known = known || it.key() == a;
      if (!known) {
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        return fail(join(where, it.key()), "unknown key (expected one of: " + list + ")");
      }
    }
    return true;
  }

  // The range is tested on the double, before it is narrowed to float. On a fault, out keeps its
  // old value.
  bool number(const json& j, const std::string& field, float& out) {
    if (!j.is_number()) return fail(field, std::string("expected a number, got ") + typeName(j));
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e6)
      return fail(field, "number " + shortText(j) + " is out of range");
    out = static_cast<float>(d);
    return true;
  }

  // out must have room for n floats. A bad element is named by its index, as in
  // "ball.position[1]"; the elements before it have then already been written.
  bool vec(const json& j, const std::string& field, size_t n, float* out) {
    std::string expected = "expected an array of " + std::to_string(n) + " numbers";
    if (!j.is_array()) return fail(field, expected + ", got " + typeName(j));
    if (j.size() != n) return fail(field, expected + ", got " + std::to_string(j.size()) + " values");
    for (size_t i = 0; i < n; ++i)
      if (!number(j[i], field + "[" + std::to_string(i) + "]", out[i])) return false;
    return true;
  }

  // Builds the path shown in messages: "opponents[2]" and "kind" give "opponents[2].kind", while a
  // key at the top level stands alone.
  static std::string join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
  }

 private:
  // A reference, so the string given to the constructor must outlive the Checker.
  const std::string& source_;
};

// A spot (x, z) off the pitch would leave a unit out of play for good: checked for the fixed
// spots of the player's units and for every opponent.
bool onThePitch(Checker& c, const std::string& field, const LevelFile& lv, float x, float z) {
  // The pitch is centred on the ball in x and starts 18 behind it in z. With the ball at 0, a
  // width of 60 and a length of 100, x runs from -30 to 30 and z from -18 to 82; the edges count
  // as on the pitch. The ball and both sizes must already be set in lv.
  float left = lv.ballPosition.x - lv.fieldWidth * 0.5f, right = lv.ballPosition.x + lv.fieldWidth * 0.5f;
  float start = lv.ballPosition.z - 18.0f, end = start + lv.fieldLength;
  if (x < left || x > right || z < start || z > end)
    return c.fail(field, "spot (" + fmt(x) + ", " + fmt(z) + ") lies off the pitch (x " + fmt(left) + " to " +
                             fmt(right) + ", z " + fmt(start) + " to " + fmt(end) + ")");
  return true;
}

// A missing key and a null both mean no fixed spot: out stays empty and the result is true. It is
// set only after the spot has passed every check.
bool parseUnitSpot(Checker& c, const json& doc, const char* key, const LevelFile& lv,
                   std::optional<engine::Vec2>& out) {
  auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return true;
  float xz[2];
  if (!c.vec(*it, key, 2, xz)) return false;
  if (!onThePitch(c, key, lv, xz[0], xz[1])) return false;
  out = engine::Vec2(xz[0], xz[1]);
  return true;
}

// Needs out.kind to be set, because the kind decides which fields exist and their ranges.
bool parseFields(Checker& c, const json& f, const std::string& where, OpponentSpec& out) {
  if (!f.is_object()) return c.fail(where, std::string("expected an object, got ") + typeName(f));
  const OpponentKind& kind = *out.kind;
  for (auto it = f.begin(); it != f.end(); ++it) {
    const std::string field = where + "." + it.key();
    const OpponentField* def = kind.field(it.key());
    if (!def) {
      // A reference is a name the kind knows but a level may not set, so it gets its own message
      // instead of "unknown field".
      if (kind.isReference(it.key()))
        return c.fail(field, "a reference set by the template; a level cannot change it");
      std::string list;
      for (const OpponentField& d : kind.fields) list += (list.empty() ? "" : ", ") + std::string(d.name);
      return c.fail(field, "unknown field of " + std::string(kind.name) + " (expected one of: " + list + ")");
    }
    const json& v = it.value();
    const std::string range = "expected a number from " + fmt(def->lo) + " to " + fmt(def->hi);
    if (!v.is_number()) return c.fail(field, range + ", got " + typeName(v));
    // Compared as the float the field holds: "0.05" is the bound 0.05, not a hair below it.
    const float d = static_cast<float>(v.get<double>());
    // Written as a negated range test so that a NaN, which fails every comparison, would be
    // refused as well.
    if (!(d >= def->lo && d <= def->hi)) return c.fail(field, range + ", got " + shortText(v));
    // The pointer to the definition is kept, not the name: writeLevelBytes turns it back into a
    // position in the kind's field table.
    out.fields.push_back({def, d});
  }
  return true;
}

// The kind is resolved before "fields" is read, since parseFields looks names up in it. "facingY"
// and "fields" may be missing, and the defaults of OpponentSpec then stand.
bool parseOpponent(Checker& c, const json& j, size_t index, const LevelFile& lv, OpponentSpec& out) {
  std::string where = "opponents[" + std::to_string(index) + "]";
  out.where = where;
  if (!j.is_object()) return c.fail(where, std::string("expected an object, got ") + typeName(j));
  if (!c.onlyKeys(j, where, {"kind", "position", "facingY", "fields"})) return false;

  auto kind = j.find("kind");
  if (kind == j.end()) return c.fail(where + ".kind", "missing");
  if (!kind->is_string())
    return c.fail(where + ".kind", std::string("expected a string, got ") + typeName(*kind));
  out.kind = findOpponentKind(kind->get<std::string>());
  if (!out.kind)
    return c.fail(where + ".kind", "unknown kind \"" + kind->get<std::string>() +
                                       "\" (expected one of: " + opponentKindList() + ")");

  auto pos = j.find("position");
  if (pos == j.end()) return c.fail(where + ".position", "missing");
  float p[3];
  if (!c.vec(*pos, where + ".position", 3, p)) return false;
  // Only x and z are held against the pitch; the height p[1] has no limit beyond the one in
  // Checker::number.
  if (!onThePitch(c, where + ".position", lv, p[0], p[2])) return false;
  out.position = engine::Vec3(p[0], p[1], p[2]);

  if (auto f = j.find("facingY"); f != j.end())
    if (!c.number(*f, where + ".facingY", out.facingY)) return false;

  if (auto f = j.find("fields"); f != j.end())
    if (!parseFields(c, *f, where + ".fields", out)) return false;
  return true;
}

// The order of the steps matters: the ball and the pitch size come first, then the spots and
// opponents that are measured against them.
engine::Result<LevelFile> checkLevel(const json& doc, const std::string& source) {
  if (!doc.is_object())
    return engine::Error{source, "", std::string("expected a JSON object at the top, got ") + typeName(doc)};
  Checker c(source);
  LevelFile lv;
  lv.source = source;
  // Reads the recorded error, so it may be called only after a check has returned false.
  auto failed = [&c]() -> engine::Result<LevelFile> { return *c.error; };
  if (!c.onlyKeys(doc, "",
                  {"lvNum", "ball", "fieldLength", "fieldWidth", "leftUnitPos", "rightUnitPos", "opponents",
                   "starPasses", "daily"}))
    return failed();

  auto num = doc.find("lvNum");
  // The comma runs fail() first to record the fault, then returns the Result built by failed().
  // The same form is used throughout this function.
  if (num == doc.end()) return c.fail("lvNum", "missing"), failed();
  // A number written with a fraction, even 5.0, is parsed as a float and refused here.
  if (!num->is_number_integer())
    return c.fail("lvNum", std::string("expected a whole number from 1 to 30, got ") +
                               (num->is_number() ? shortText(*num) : typeName(*num))),
           failed();
  // An unsigned value too large for long long turns negative in the conversion, so the test for n
  // < 1 refuses it too.
  long long n = num->get<long long>();
  if (n < 1 || n > kLevelCount)
    return c.fail("lvNum", "expected a whole number from 1 to 30, got " + std::to_string(n)), failed();
  lv.lvNum = static_cast<int>(n);

  auto ball = doc.find("ball");
  if (ball == doc.end()) return c.fail("ball", "missing"), failed();
  if (!ball->is_object())
    return c.fail("ball", std::string("expected an object, got ") + typeName(*ball)), failed();
  if (!c.onlyKeys(*ball, "ball", {"position"})) return failed();
  auto bpos = ball->find("position");
  if (bpos == ball->end()) return c.fail("ball.position", "missing"), failed();
  float b[3];
  if (!c.vec(*bpos, "ball.position", 3, b)) return failed();
  lv.ballPosition = engine::Vec3(b[0], b[1], b[2]);

  // Either size may be missing; the default in LevelFile then stays.
  for (const char* key : {"fieldLength", "fieldWidth"}) {
    auto it = doc.find(key);
    if (it == doc.end()) continue;
    float v = 0.0f;
    if (!c.number(*it, key, v)) return failed();
    // Shorter than the 18 units behind the ball plus a little room, the pitch cannot be played.
    float least = std::string(key) == "fieldLength" ? 30.0f : 20.0f;
    if (v < least || v > 1000.0f)
      return c.fail(key, "expected a number from " + fmt(least) + " to 1000, got " + shortText(*it)),
             failed();
    (std::string(key) == "fieldLength" ? lv.fieldLength : lv.fieldWidth) = v;
  }

  if (!parseUnitSpot(c, doc, "leftUnitPos", lv, lv.leftUnitPos)) return failed();
  if (!parseUnitSpot(c, doc, "rightUnitPos", lv, lv.rightUnitPos)) return failed();

  if (auto opp = doc.find("opponents"); opp != doc.end()) {
    if (!opp->is_array())
      return c.fail("opponents", std::string("expected an array, got ") + typeName(*opp)), failed();
    // Tested before the reserve and the loop, so an oversized list is refused without looking at
    // its entries.
    if (opp->size() > kMaxOpponents)
      return c.fail("opponents", std::to_string(opp->size()) + " opponents; a level holds at most " +
                                     std::to_string(kMaxOpponents)),
             failed();
    lv.opponents.reserve(opp->size());
    for (size_t i = 0; i < opp->size(); ++i) {
      OpponentSpec entry;
      if (!parseOpponent(c, (*opp)[i], i, lv, entry)) return failed();
      lv.opponents.push_back(std::move(entry));
    }
  }

  // Without this key starPasses stays empty. Both numbers must be whole and in range, and the
  // second strictly larger, so two equal numbers are refused.
  if (auto stars = doc.find("starPasses"); stars != doc.end()) {
    const std::string range =
        "expected two whole numbers from 0 to " + std::to_string(kMaxStarPasses) + ", the second larger";
    if (!stars->is_array() || stars->size() != 2)
      return c.fail("starPasses", range + ", got " + shortText(*stars)), failed();
    int t[2] = {0, 0};
    for (size_t i = 0; i < 2; ++i) {
      const json& v = (*stars)[i];
      if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > kMaxStarPasses)
        return c.fail("starPasses[" + std::to_string(i) + "]", range + ", got " + shortText(v)), failed();
      t[i] = static_cast<int>(v.get<long long>());
    }
    if (t[1] <= t[0]) return c.fail("starPasses", range + ", got " + shortText(*stars)), failed();
    lv.starPasses = StarThresholds{t[0], t[1]};
  }

  // The date must be one that exists: "2026-02-30" has the right form but is refused, as that
  // February has 28 days. The text itself is stored, not the parsed date.
  if (auto daily = doc.find("daily"); daily != doc.end()) {
    if (!daily->is_string() || !parseDailyDate(daily->get<std::string>()))
      return c.fail("daily", "expected a date \"YYYY-MM-DD\" from " + std::to_string(kDailyFirstYear) +
                                 " to " + std::to_string(kDailyLastYear) + ", got " + shortText(*daily)),
             failed();
    lv.daily = daily->get<std::string>();
  }
  return lv;
}

}  // namespace

engine::Result<LevelFile> parseLevelFile(const std::string& text, const std::string& source) {
  // Tested before parsing, so an oversized text costs no parsing work.
  if (text.size() > kMaxLevelFileBytes)
    return engine::Error{source, "",
                         "the level file is larger than " + engine::byteSizeText(kMaxLevelFileBytes)};
  engine::Result<json> doc = engine::parseStrictJson(text, source, "level file");
  if (!doc) return doc.error();
  return checkLevel(*doc, source);
}

// With an empty source, messages from parsing and the level itself name the path instead.
engine::Result<LevelFile> loadLevelFile(const std::string& path, const std::string& source) {
  auto text = engine::readBoundedFile(path, kMaxLevelFileBytes, "level file", source);
  if (!text) return text.error();
  return parseLevelFile(*text, source.empty() ? path : source);
}

// The number is padded to two digits: 7 gives "levels/level07.json".
std::string levelResourcePath(int level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "levels/level%02d.json", level);
  return buf;
}

engine::Result<LevelFile> loadBundledLevel(int level) {
  if (level < 1 || level > kLevelCount)
    return engine::Error{"level " + std::to_string(level), "", "there are levels 1 to 30 only"};
  std::string res = levelResourcePath(level);
  std::string file = engine::Resources::find(res);
  if (file.empty()) return engine::Error{res, "", "no such level file in the content folders"};
  // Passes the resource path as the source, so messages show it and not the place on disk.
  auto lv = loadLevelFile(file, res);
  // A shipped file must hold the level its name says; a copy of level 5 stored as level06.json is
  // refused. Levels read through loadLevelFile alone are not held to this.
  if (lv && lv->lvNum != level)
    return engine::Error{
        res, "field \"lvNum\"",
        std::to_string(lv->lvNum) + " does not match the file's level " + std::to_string(level)};
  return lv;
}
