#include "engine/core/strict_json.h"

#include <set>
#include <vector>

namespace engine {

std::string fieldPath(const std::string& base, std::string_view key) {
  return base.empty() ? std::string(key) : base + "." + std::string(key);
}

std::string fieldPath(const std::string& base, std::size_t index) {
  return base + "[" + std::to_string(index) + "]";
}

namespace {

using json = nlohmann::json;

// A first pass that only watches the keys of every object, so a duplicate is named by its
// field path before the document is built.
class DuplicateKeys : public nlohmann::json_sax<json> {
 public:
  bool duplicated = false;
  std::string duplicate;  // field path of the first key given twice (may be empty: the key "")
  std::string syntax;     // the parser's message, when the text is not JSON

  bool null() override { return value(); }
  bool boolean(bool) override { return value(); }
  bool number_integer(number_integer_t) override { return value(); }
  bool number_unsigned(number_unsigned_t) override { return value(); }
  bool number_float(number_float_t, const string_t&) override { return value(); }
  bool string(string_t&) override { return value(); }
  bool binary(binary_t&) override { return value(); }
  bool start_object(std::size_t) override {
    const std::string at = here();
    value();
    stack_.push_back({true, at, {}, {}, 0});
    return true;
  }
  bool key(string_t& k) override {
    Level& l = stack_.back();
    l.key = k;
    if (!l.keys.insert(k).second) {
      duplicated = true;
      duplicate = fieldPath(l.path, std::string_view(k));
      return false;
    }
    return true;
  }
  bool end_object() override {
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override {
    const std::string at = here();
    value();
    stack_.push_back({false, at, {}, {}, 0});
    return true;
  }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
    syntax = ex.what();
    return false;
  }

 private:
  struct Level {
    bool object;
    std::string path;
    std::set<std::string> keys;
    std::string key;
    std::size_t next;  // index of the next array element
  };
  // The field path of the value about to be read.
  std::string here() const {
    if (stack_.empty()) return "";
    const Level& l = stack_.back();
    return l.object ? fieldPath(l.path, std::string_view(l.key)) : fieldPath(l.path, l.next);
  }
  bool value() {
    if (!stack_.empty() && !stack_.back().object) ++stack_.back().next;
    return true;
  }
  std::vector<Level> stack_;
};

}  // namespace

Result<json> parseStrictJson(std::string_view text, const std::string& source) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  if (auto nul = text.find('\0'); nul != std::string_view::npos)
    return Error{source, "byte " + std::to_string(nul + 1), "a NUL byte; this is not a text file"};
  DuplicateKeys check;
  json::sax_parse(text, &check);
  if (!check.syntax.empty()) {
    // "[json.exception.parse_error.101] parse error at line 2, column 9: syntax error ..."
    std::string what = check.syntax;
    if (auto at = what.find(" at line "); at != std::string::npos) {
      what = what.substr(at + 4);
      if (auto colon = what.find(": "); colon != std::string::npos)
        return Error{source, what.substr(0, colon), "not valid JSON: " + what.substr(colon + 2)};
    }
    return Error{source, "", "not valid JSON: " + what};
  }
  if (check.duplicated) return Error{source, "field \"" + check.duplicate + "\"", "given twice"};
  try {
    return json::parse(text);
  } catch (const json::exception& ex) {  // the first pass saw valid JSON; this is only a safety net
    return Error{source, "", std::string("not valid JSON: ") + ex.what()};
  }
}

}  // namespace engine
