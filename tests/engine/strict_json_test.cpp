#include "engine/core/strict_json.h"

#include <gtest/gtest.h>

namespace {

TEST(StrictJsonTest, RefusesWhatPlainJsonWouldLetThrough) {
  struct Case {
    std::string text;
    std::string message;  // empty: accepted
  } cases[] = {
      {R"({"a": 1})", ""},
      {"\xEF\xBB\xBF{\"a\": 1}", ""},      // an editor's byte-order mark
      {R"({"a": 1, "b": {"a": 2}})", ""},  // the same key in two objects is fine
      {R"({"a": 1, "a": 2})", R"(f.json: field "a": the key appears twice)"},
      {R"({"l": [{"x": 1}, {"x": 1, "x": 2}]})", R"(f.json: field "l[1].x": the key appears twice)"},
      {R"({"l": [[0], {"k": {"d": 1, "d": 1}}]})", R"(f.json: field "l[1].k.d": the key appears twice)"},
      // The empty key given twice, then broken text: found by the fuzzer, it once reached the
      // second parse and threw.
      {"{\"\": 1, \"\": 2, x}", R"(f.json: field "": the key appears twice)"},
      {std::string("{\"a\": 1}\0{\"b\": 2}", 17),
       "f.json: line 1, column 9: a NUL byte; a JSON file is text"},
      {"{\"a\": \n  }", "f.json: line 2, column 3: not valid JSON (syntax error"},
      // A number too large for a double would become infinity.
      {R"({"l": [1, 1e999]})", R"(f.json: field "l[1]": not a finite number)"},
  };
  for (const Case& c : cases) {
    auto r = engine::parseStrictJson(c.text, "f.json");
    if (c.message.empty()) {
      EXPECT_TRUE(r) << c.text << ": " << r.error().message();
    } else {
      ASSERT_FALSE(r) << c.text;
      EXPECT_EQ(r.error().message().rfind(c.message, 0), 0u) << r.error().message();
    }
  }
}

TEST(StrictJsonTest, NestingPastTheLimitIsRefusedAtItsPlace) {
  constexpr int kMaxJsonDepth = 64;  // the reader's limit
  auto nested = [](int depth, const char* open, const char* close) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
  };
  EXPECT_TRUE(engine::parseStrictJson(nested(kMaxJsonDepth, "[", "]"), "f.json"));
  // Brackets in strings and escaped quotes are text, not nesting.
  EXPECT_TRUE(engine::parseStrictJson("{\"a\": \"\\\"" + std::string(200, '[') + "\"}", "f.json"));
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {nested(kMaxJsonDepth + 1, "[", "]"), "f.json: line 1, column 65: nested deeper than 64"},
      {"{\"a\":\n" + nested(kMaxJsonDepth, "{\"b\":", "}"), "f.json: line 2, column 316: nested deeper"},
      // Deep enough to have overflowed the stack of anything that walks the value recursively.
      {"{\"daily\": " + nested(200'000, "[", "]") + "}", "f.json: line 1, column 74: nested deeper"},
      {"[" + std::string(100'000, '['), "f.json: line 1, column 65: nested deeper"},
  };
  for (const Case& c : cases) {
    auto r = engine::parseStrictJson(c.text, "f.json");
    ASSERT_FALSE(r) << c.text.substr(0, 80);
    EXPECT_EQ(r.error().message().rfind(c.message, 0), 0u) << r.error().message();
  }
}

}  // namespace
