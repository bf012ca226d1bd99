#include "engine/core/strict_json.h"

#include <cmath>
#include <set>
#include <vector>

namespace engine {

namespace {

using json = nlohmann::json;

// Builds the document like json::parse, but keeps the path of the value being read, so that a
// number too large for a double or a repeated key is reported by field name, in one pass.
class PathSax : public nlohmann::json_sax<json> {
 public:
  json root;
  // Set on failure: place `field "..."` or `line L, column C` (or none), and what is wrong.
  bool failed = false;
  std::string where, what;

  bool null() override { return add(json(nullptr)); }
  bool boolean(bool v) override { return add(json(v)); }
  bool number_integer(number_integer_t v) override { return add(json(v)); }
  bool number_unsigned(number_unsigned_t v) override { return add(json(v)); }
  bool number_float(number_float_t v, const string_t&) override {
    if (!std::isfinite(v)) return fail(field(), "not a finite number");
    return add(json(v));
  }
  bool string(string_t& v) override { return add(json(v)); }
  bool binary(binary_t& v) override { return add(json::binary(v)); }
  bool start_object(std::size_t) override { return open(json::object(), false); }
  bool key(string_t& k) override {
    Frame& f = frames_.back();
    f.key = k;
    if (!f.keys.insert(k).second) return fail(field(), "the key appears twice");
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(json::array(), true); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    if (failed) return false;  // our own failure came first
    if (ex.id == 406) return fail(field(), "not a finite number");
    // "[json.exception.parse_error.101] parse error at line 2, column 9: syntax error ..."
    std::string text = ex.what();
    if (auto at = text.find(" at line "); at != std::string::npos) {
      std::string rest = text.substr(at + 4);  // "line 2, column 9: syntax error ..."
      auto colon = rest.find(": ");
      if (colon != std::string::npos)
        return fail(rest.substr(0, colon), "not valid JSON (" + rest.substr(colon + 2) + ")");
      return fail(rest, "not valid JSON");
    }
    if (auto bracket = text.find("] "); bracket != std::string::npos) text = text.substr(bracket + 2);
    return fail("", "not valid JSON (" + text + ")");
  }

 private:
  struct Frame {
    json* value;
    bool array;
    size_t index = 0;
    std::string key;
    std::set<std::string> keys;
  };

  bool fail(std::string at, std::string why) {
    if (!failed) {
      failed = true;
      where = std::move(at);
      what = std::move(why);
    }
    return false;
  }
  std::string field() const { return "field \"" + path() + "\""; }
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
  bool close() {
    frames_.pop_back();
    finished();
    return true;
  }

  std::vector<Frame> frames_;
};

// Where the first NUL byte lies, as the JSON parser counts: "line L, column C". The parser
// would take a NUL for the end of the text and ignore what follows.
std::string placeOf(std::string_view text, size_t at) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Where the first array or object opens past kMaxJsonDepth, or npos. Read before parsing, so the
// place is a line and column (the parser's events carry none); strings are skipped, escapes too.
size_t tooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string_view::npos;
}

}  // namespace

Result<json> parseStrictJson(std::string_view text, const std::string& source, const char* kind) {
  if (size_t nul = text.find('\0'); nul != std::string_view::npos)
    return Error{source, placeOf(text, nul), std::string("a NUL byte; a ") + kind + " is text"};
  if (size_t deep = tooDeep(text); deep != std::string_view::npos)
    return Error{source, placeOf(text, deep),
                 "nested deeper than " + std::to_string(kMaxJsonDepth) + " arrays and objects"};
  PathSax sax;
  if (!json::sax_parse(text, &sax) || sax.failed) {
    if (!sax.failed) return Error{source, "", "not valid JSON"};
    return Error{source, sax.where, sax.what};
  }
  return std::move(sax.root);
}

}  // namespace engine
