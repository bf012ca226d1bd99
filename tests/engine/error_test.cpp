/*
 * Checks that an error's text joins only its non-empty parts, that shown text is escaped and cut
 * to a limit, and that a result tests true with a value and false with an error.
 */
#include "engine/core/error.h"

#include <gtest/gtest.h>

namespace {

TEST(ErrorTest, MessageJoinsThePartsThatAreThere) {
  struct Case {
    engine::Error e;
    const char* want;
  } cases[] = {
      {{"level01.json", "field \"lvNum\"", "expected an integer"},
       "level01.json: field \"lvNum\": expected an integer"},
      {{"level01.json", "", "cannot be read"}, "level01.json: cannot be read"},
      {{"", "", "no level"}, "no level"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.e.message(), c.want);
}

TEST(ErrorTest, PrintableEscapesControlsAndCutsLongText) {
  // The length 8 is passed because building from the literal alone would stop at the NUL in the
  // middle.
  EXPECT_EQ(engine::printable(std::string("a\nb\tc\0d\x1b", 8)), "a\\nb\\tc\\x00d\\x1b");
  const std::string longKey(50'000, 'k');
  const std::string cut = engine::printable(longKey, 20);
  EXPECT_EQ(cut, std::string(20, 'k') + "\xE2\x80\xA6");
  // A cut never leaves half of a UTF-8 character ("é" is two bytes).
  std::string accents;
  for (int i = 0; i < 30; ++i) accents += "\xC3\xA9";
  const std::string a = engine::printable(accents, 11);
  EXPECT_EQ(a, std::string(accents, 0, 10) + "\xE2\x80\xA6");
  const engine::Error huge{"f", "", longKey};
  // "f: " takes 3 bytes, the cut text 400 and the ellipsis 3, so a huge key cannot flood a log.
  EXPECT_EQ(huge.message().size(), 3u + 400u + 3u);
}

TEST(ErrorTest, ResultHoldsTheValueOrTheError) {
  engine::Result<int> good = 4;
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, 4);
  engine::Result<int> bad = engine::Error{"x", "", "broken"};
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().what, "broken");
  engine::Status fine;
  EXPECT_TRUE(fine);
  engine::Status failed = engine::Error{"", "", "no"};
  EXPECT_FALSE(failed);
}

}  // namespace
