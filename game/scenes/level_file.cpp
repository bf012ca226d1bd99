/*
 * Reads a level from JSON text and refuses it with one message naming the source and, where it
 * can, the field at fault. loadBundledLevel finds the file of a level number, loadLevelFile reads
 * it, and parseLevelFile does the work. PathSax first builds the document while tracking the path
 * of the current value; then Checker and the parse helpers test types, ranges and key names and
 * fill a LevelFile. The ball and the field size are read before the unit spots, whose limits come
 * from them. A failure gives nullopt, never a half-filled level.
 */
#include "game/scenes/level_file.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/resources.h"

using nlohmann::json;

namespace {

// Builds the document like json::parse, but keeps the path of the value being read, so that a
// number too large for a double or a repeated key can be reported by field name.
class PathSax : public nlohmann::json_sax<json> {
 public:
  json root;
  std::string error;  // set on failure: "field \"...\": ..." or "line L, column C: ..."

  bool null() override { return add(json(nullptr)); }
  bool boolean(bool v) override { return add(json(v)); }
  bool number_integer(number_integer_t v) override { return add(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return add(json(v)); }
  // Returning false makes the parser stop, so the path still points at the value at fault.
  bool number_float(number_float_t v, const string_t&) override {
    if (!std::isfinite(v)) return fail("field \"" + path() + "\": not a finite number");
    return add(json(v));
  }
  bool string(string_t& v) override { return add(json(v)); }
  bool binary(binary_t& v) override { return add(json::binary(v)); }
  bool start_object(std::size_t) override { return open(json::object(), false); }
  // The key is stored in the frame before the duplicate test, so path() already names the repeated
  // key when the test fails. A plain JSON object would quietly keep just one of the two values.
  bool key(string_t& k) override {
    Frame& f = frames_.back();
    f.key = k;
    if (!f.keys.insert(k).second) return fail("field \"" + path() + "\": the key appears twice");
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array(), true); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    if (!error.empty()) return false;  // our own failure came first
    // Error 406 is the library's number overflow, as for 1e999. It arrives here and not in
    // number_float, and the open frames still tell which field held it.
    if (ex.id == 406) return fail("field \"" + path() + "\": not a finite number");
    // "[json.exception.parse_error.101] parse error at line 2, column 9: syntax error ..."
    std::string what = ex.what();
    if (auto at = what.find(" at line "); at != std::string::npos) {
      // Skips the four characters of " at ", so the message starts with "line". The text up to the
      // next ": " is the position, and the remainder goes into the brackets.
      std::string rest = what.substr(at + 4);  // "line 2, column 9: syntax error ..."
      auto colon = rest.find(": ");
      if (colon != std::string::npos)
        error = rest.substr(0, colon) + ": not valid JSON (" + rest.substr(colon + 2) + ")";
      else
        error = rest + ": not valid JSON";
    } else {
      // Without a position in the text, only the library's "[...] " prefix is cut off.
      if (auto bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
      error = "not valid JSON (" + what + ")";
    }
    return false;
  }

 private:
  // One container still being read. `value` points into the tree under `root`; that stays valid
  // because a parent gets no new element while a child of it is open, so no array holding an open
  // container can move its elements.
  struct Frame {
    json* value;
    bool array;
    size_t index = 0;
    std::string key;
    std::set<std::string> keys;
  };

  // Keeps the first reason, since a later one would be a consequence of it.
  bool fail(std::string why) {
    if (error.empty()) error = std::move(why);
    return false;
  }
  // Joins the open frames from the outside in: key "opponents", array index 2, key "position",
  // index 0 give "opponents[2].position[0]". An object whose first key has not been read adds
  // nothing.
  std::string path() const {
    std::string p;
    for (const Frame& f : frames_) {
      if (f.array) {
        p.push_back('[');
        p.append(std::to_string(f.index));
        p.push_back(']');
      } else if (!f.key.empty()) {
        if (!p.empty()) p.push_back('.');
        p.append(f.key);
      }
    }
    return p;
  }
  // Puts the value where the innermost frame is reading and returns its address in the tree, which
  // open() needs for the new frame. With no frame open the value is the document itself.
  json* place(json v) {
    if (frames_.empty()) {
      root = std::move(v);
      return &root;
    }
    Frame& f = frames_.back();
    if (f.array) {
      f.value->push_back(std::move(v));
      return &f.value->back();
    }
    json& slot = (*f.value)[f.key];
    slot = std::move(v);
    return &slot;
  }
  // A finished value moves its array's index on.
  void finished() {
    // Runs after the value is in place, so during a value the index is its own and not the next
    // one's. Objects need no step, as key() replaces their name.
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
  }
  bool add(json v) {
    place(std::move(v));
    finished();
    return true;
  }
  bool open(json v, bool array) {
    json* p = place(std::move(v));
    frames_.push_back({p, array, 0, {}, {}});
    return true;
  }
  // The frame goes first, so that finished() moves the parent's index: the closed container was
  // itself one element of it.
  bool close() {
    frames_.pop_back();
    finished();
    return true;
  }

  std::vector<Frame> frames_;
};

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

std::string shortText(const json& j) {
  std::string s = j.dump();
  // 37 characters and three dots make 40, the longest text let through uncut.
  if (s.size() > 40) s = s.substr(0, 37) + "...";
  return s;
}

std::string fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Holds the source name and the place for the error, so each test can report and return false in
// one statement. It keeps a reference to the source string, which has to outlive it.
class Checker {
 public:
  Checker(const std::string& source, std::string* error) : source_(source), error_(error) {}

  bool fail(const std::string& field, const std::string& what) {
    if (error_) *error_ = source_ + ": field \"" + field + "\": " + what;
    return false;
  }

  bool onlyKeys(const json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool known = false;
      for (const char* a : allowed) known = known || it.key() == a;
      // Refusing unknown keys catches a misspelt optional one, which would otherwise be passed
      // over and leave the default in force.
      if (!known) {
        std::string list;
        for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        return fail(join(where, it.key()), "unknown key (expected one of: " + list + ")");
      }
    }
    return true;
  }

  bool number(const json& j, const std::string& field, float& out) {
    if (!j.is_number()) return fail(field, std::string("expected a number, got ") + typeName(j));
    double d = j.get<double>();
    // Exactly one million either way is still accepted. The test is made on the double, before
    // narrowing to float, and `out` is untouched when it fails.
    if (!std::isfinite(d) || std::fabs(d) > 1e6)
      return fail(field, "number " + shortText(j) + " is out of range");
    out = static_cast<float>(d);
    return true;
  }

  // `out` needs room for n floats. They are written one by one, so after a failure the first ones
  // may already be set.
  bool vec(const json& j, const std::string& field, size_t n, float* out) {
    std::string expected = "expected an array of " + std::to_string(n) + " numbers";
    if (!j.is_array()) return fail(field, expected + ", got " + typeName(j));
    if (j.size() != n) return fail(field, expected + ", got " + std::to_string(j.size()) + " values");
    for (size_t i = 0; i < n; ++i)
      if (!number(j[i], field + "[" + std::to_string(i) + "]", out[i])) return false;
    return true;
  }

  static std::string join(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
  }

 private:
  const std::string& source_;
  std::string* error_;
};

// Reads an optional x and z pair. A missing key and an explicit null both succeed and leave `out`
// empty. The ball position and field size in `lv` have to be final by now.
bool parseUnitSpot(Checker& c, const json& doc, const char* key, const LevelFile& lv,
                   std::optional<engine::Vec2>& out) {
  auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return true;
  float xz[2];
  if (!c.vec(*it, key, 2, xz)) return false;
  // A fixed spot off the pitch would leave the unit out of play for good.
  float left = lv.ballPosition.x - lv.fieldWidth * 0.5f, right = lv.ballPosition.x + lv.fieldWidth * 0.5f;
  // The pitch starts 18 units behind the ball: a ball at z 0 and a length of 100 give z -18 to 82.
  // A spot exactly on an edge is allowed.
  float start = lv.ballPosition.z - 18.0f, end = start + lv.fieldLength;
  if (xz[0] < left || xz[0] > right || xz[1] < start || xz[1] > end)
    return c.fail(key, "spot (" + fmt(xz[0]) + ", " + fmt(xz[1]) + ") lies off the pitch (x " + fmt(left) +
                           " to " + fmt(right) + ", z " + fmt(start) + " to " + fmt(end) + ")");
  out = engine::Vec2(xz[0], xz[1]);
  return true;
}

bool parseOpponent(Checker& c, const json& j, size_t index, OpponentSpec& out) {
  std::string where = "opponents[" + std::to_string(index) + "]";
  // Kept with the spec, for example "opponents[1]", so later checks can name the entry too.
  out.where = where;
  if (!j.is_object()) return c.fail(where, std::string("expected an object, got ") + typeName(j));
  if (!c.onlyKeys(j, where, {"kind", "position", "facingY", "fields"})) return false;

  auto kind = j.find("kind");
  if (kind == j.end()) return c.fail(where + ".kind", "missing");
  if (!kind->is_string())
    return c.fail(where + ".kind", std::string("expected a string, got ") + typeName(*kind));
  out.kind = kind->get<std::string>();
  bool known = false;
  // Checked here so that a wrong kind is reported with the list of valid ones while the file is
  // being read.
  for (const std::string& k : opponentKindNames()) known = known || k == out.kind;
  if (!known) {
    std::string list;
    for (const std::string& k : opponentKindNames()) list += (list.empty() ? "" : ", ") + k;
    return c.fail(where + ".kind", "unknown kind \"" + out.kind + "\" (expected one of: " + list + ")");
  }

  auto pos = j.find("position");
  if (pos == j.end()) return c.fail(where + ".position", "missing");
  float p[3];
  if (!c.vec(*pos, where + ".position", 3, p)) return false;
  out.position = engine::Vec3(p[0], p[1], p[2]);

  // Optional: when absent, facingY keeps the default of OpponentSpec.
  if (auto f = j.find("facingY"); f != j.end())
    if (!c.number(*f, where + ".facingY", out.facingY)) return false;

  if (auto f = j.find("fields"); f != j.end()) {
    if (!f->is_object())
      return c.fail(where + ".fields", std::string("expected an object, got ") + typeName(*f));
    for (auto it = f->begin(); it != f->end(); ++it) {
      const json& v = it.value();
      // Template fields are numbers and switches; the kind's own field function checks the names.
      if (!v.is_number() && !v.is_boolean())
        return c.fail(where + ".fields." + it.key(),
                      std::string("expected a number or a boolean, got ") + typeName(v));
    }
    out.fields = *f;
  }
  return true;
}

}  // namespace

const std::vector<std::string>& opponentKindNames() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid. The
  // order is the one error messages list the kinds in.
  static const std::vector<std::string> names = {"OppUnit1CS", "LineKeepOppCS", "RoundKeepOppCS",
                                                 "GoalKeeperCS"};
  return names;
}

std::optional<LevelFile> parseLevelFile(const std::string& text, const std::string& source,
                                        std::string* error) {
  PathSax sax;
  // sax_parse returns false as soon as a handler does, and text after the closing brace also fails
  // it.
  if (!json::sax_parse(text, &sax) || !sax.error.empty()) {
    if (error) *error = source + ": " + (sax.error.empty() ? std::string("not valid JSON") : sax.error);
    return std::nullopt;
  }
  const json& doc = sax.root;
  if (!doc.is_object()) {
    if (error) *error = source + ": expected a JSON object at the top, got " + typeName(doc);
    return std::nullopt;
  }
  Checker c(source, error);
  LevelFile lv;
  lv.source = source;
  if (!c.onlyKeys(doc, "",
                  {"lvNum", "ball", "fieldLength", "fieldWidth", "leftUnitPos", "rightUnitPos", "opponents"}))
    return std::nullopt;

  auto num = doc.find("lvNum");
  // The comma runs fail() for its message and then yields nullopt as the return value; the checks
  // below use the same form.
  if (num == doc.end()) return c.fail("lvNum", "missing"), std::nullopt;
  // The test goes by how the number is written: 3 passes, while 3.0 is stored as a float and is
  // refused.
  if (!num->is_number_integer())
    return c.fail("lvNum", std::string("expected a whole number from 1 to 30, got ") +
                               (num->is_number() ? shortText(*num) : typeName(*num))),
           std::nullopt;
  // Read as long long and narrowed after the range test; as a 32-bit int, 4294967297 could wrap to
  // 1 and pass.
  long long n = num->get<long long>();
  if (n < 1 || n > kLevelCount)
    return c.fail("lvNum", "expected a whole number from 1 to 30, got " + std::to_string(n)), std::nullopt;
  lv.lvNum = static_cast<int>(n);

  auto ball = doc.find("ball");
  if (ball == doc.end()) return c.fail("ball", "missing"), std::nullopt;
  if (!ball->is_object())
    return c.fail("ball", std::string("expected an object, got ") + typeName(*ball)), std::nullopt;
  if (!c.onlyKeys(*ball, "ball", {"position"})) return std::nullopt;
  auto bpos = ball->find("position");
  if (bpos == ball->end()) return c.fail("ball.position", "missing"), std::nullopt;
  float b[3];
  if (!c.vec(*bpos, "ball.position", 3, b)) return std::nullopt;
  lv.ballPosition = engine::Vec3(b[0], b[1], b[2]);

  for (const char* key : {"fieldLength", "fieldWidth"}) {
    auto it = doc.find(key);
    // Both sizes are optional and keep the defaults of LevelFile when absent.
    if (it == doc.end()) continue;
    float v = 0.0f;
    if (!c.number(*it, key, v)) return std::nullopt;
    // Shorter than the 18 units behind the ball plus a little room, the pitch cannot be played.
    float least = std::string(key) == "fieldLength" ? 30.0f : 20.0f;
    // The lower limit depends on the key: 25 is accepted as a width and refused as a length.
    if (v < least || v > 1000.0f)
      return c.fail(key, "expected a number from " + fmt(least) + " to 1000, got " + shortText(*it)),
             std::nullopt;
    (std::string(key) == "fieldLength" ? lv.fieldLength : lv.fieldWidth) = v;
  }

  // Has to follow the ball and the field sizes, or the spots would be measured against default
  // limits.
  if (!parseUnitSpot(c, doc, "leftUnitPos", lv, lv.leftUnitPos)) return std::nullopt;
  if (!parseUnitSpot(c, doc, "rightUnitPos", lv, lv.rightUnitPos)) return std::nullopt;

  // No "opponents" key means a level without opponents. One bad entry refuses the whole level.
  if (auto opp = doc.find("opponents"); opp != doc.end()) {
    if (!opp->is_array())
      return c.fail("opponents", std::string("expected an array, got ") + typeName(*opp)), std::nullopt;
    for (size_t i = 0; i < opp->size(); ++i) {
      OpponentSpec entry;
      if (!parseOpponent(c, (*opp)[i], i, entry)) return std::nullopt;
      lv.opponents.push_back(std::move(entry));
    }
  }
  return lv;
}

// `source` is the name used in messages and in the level's own `source`; when empty, the path
// serves.
std::optional<LevelFile> loadLevelFile(const std::string& path, std::string* error,
                                       const std::string& source) {
  const std::string& name = source.empty() ? path : source;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = name + ": cannot open the level file";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // Opening can succeed and reading still fail, so this is tested before the text is parsed; a
  // cut-off file would otherwise be reported as bad JSON.
  if (in.bad()) {
    if (error) *error = name + ": cannot read the level file";
    return std::nullopt;
  }
  return parseLevelFile(ss.str(), name, error);
}

// The number is padded to two digits: 7 gives "levels/level07.json".
std::string levelResourcePath(int level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "levels/level%02d.json", level);
  return buf;
}

std::optional<LevelFile> loadBundledLevel(int level, std::string* error) {
  // Tested first, so a number out of range is reported as such and not as a missing file.
  if (level < 1 || level > kLevelCount) {
    if (error) *error = "level " + std::to_string(level) + ": there are levels 1 to 30 only";
    return std::nullopt;
  }
  std::string res = levelResourcePath(level);
  std::string file = engine::Resources::find(res);
  if (file.empty()) {
    if (error) *error = res + ": no such level file in the content folders";
    return std::nullopt;
  }
  // Passes the resource path as the source, so messages name "levels/level07.json" and not the
  // place where it was found.
  auto lv = loadLevelFile(file, error, res);
  // Catches a file saved under the wrong number: level05.json with lvNum 6 is refused, though it
  // parsed well.
  if (lv && lv->lvNum != level) {
    if (error)
      *error = res + ": field \"lvNum\": " + std::to_string(lv->lvNum) + " does not match the file's level " +
               std::to_string(level);
    return std::nullopt;
  }
  return lv;
}
