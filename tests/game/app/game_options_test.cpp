// The command line: every flag reaches its option; a bad one gives one line naming it.
#include "game/app/game_options.h"

#include <gtest/gtest.h>

// Feeds argument lists to parseGameOptions and checks the result, which holds either a filled
// GameOptions or an error with one line of text. The first test reads three good parses: a long
// list of flags, an empty list for the defaults, and a level file with a screenshot. A table of
// bad lists then compares the whole error text, and the last test takes values that sit exactly on
// the accepted limits. Every parse works from its own list, so the order of the tests does not
// matter.
TEST(GameOptions, EveryFlagReachesItsOption) {
  // A value may be the next argument or follow an equals sign; --events=e.jsonl is the second
  // form. A switch such as --touch takes no value, so the --mute after it is read as a flag of its
  // own.
  auto o = parseGameOptions({"--headless",
                             "--level",
                             "7",
                             "--script",
                             "s.txt",
                             "--events=e.jsonl",
                             "--frames",
                             "90",
                             "--frame-time",
                             "0.02",
                             "--seed",
                             "4294967295",
                             "--size",
                             "800x600",
                             "--data-dir",
                             "d",
                             "--touch",
                             "--mute",
                             "--fullscreen",
                             "--stats",
                             "--msaa",
                             "off",
                             "--parts-per-draw",
                             "1"});
  // The text after << is evaluated only when the assertion fails, so error() is not asked of a
  // result that holds options.
  ASSERT_TRUE(o) << o.error().message();
  EXPECT_EQ(o->msaa, "off");
  EXPECT_EQ(o->partsPerDraw, 1);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->level, 7);
  EXPECT_EQ(o->script, "s.txt");
  EXPECT_EQ(o->events, "e.jsonl");
  EXPECT_EQ(o->frames, 90);
  EXPECT_FLOAT_EQ(o->frameTime, 0.02f);
  EXPECT_TRUE(o->frameTimeGiven);
  // The largest seed accepted, 2^32 - 1. It does not fit a signed 32-bit integer, so the option
  // and the parsing both have to be unsigned or wider.
  EXPECT_EQ(o->seed, 4294967295u);
  EXPECT_EQ(o->width, 800);
  EXPECT_EQ(o->height, 600);
  EXPECT_EQ(o->dataDir, "d");
  EXPECT_TRUE(o->touch && o->mute && o->fullscreen && o->stats);
  EXPECT_FALSE(o->help);

  auto d = parseGameOptions({});
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->headless);
  EXPECT_EQ(d->level, 1);
  // Zero lies outside what --frames accepts (from 1), so it can only mean that the flag was not
  // given. The 0 of partsPerDraw below works the same way.
  EXPECT_EQ(d->frames, 0);
  EXPECT_FLOAT_EQ(d->frameTime, 1.0f / 60.0f);
  EXPECT_FALSE(d->frameTimeGiven);  // the window keeps the clock
  EXPECT_EQ(d->width, 1280);
  EXPECT_EQ(d->height, 720);
  EXPECT_TRUE(d->dataDir.empty());
  EXPECT_EQ(d->msaa, "auto");
  EXPECT_EQ(d->partsPerDraw, 0);

  // These two need a list of their own: --level-file is refused beside --level, which the first
  // list uses.
  auto f = parseGameOptions({"--level-file", "mine.json", "--screenshot", "shot.png"});
  ASSERT_TRUE(f) << f.error().message();
  EXPECT_EQ(f->levelFile, "mine.json");
  EXPECT_EQ(f->screenshot, "shot.png");
  EXPECT_TRUE(gameUsage().find("--level-file FILE") != std::string::npos);
}

// One row of the table: the arguments, and the complete error text they must give, prefix and
// quotes included.
struct BadFlags {
  std::vector<std::string> args;
  std::string message;
};

// Holds no state; it only gives TEST_P its parameter type. Each row runs as a test of its own, so
// one failing row does not hide the others.
class GameOptionsBad : public ::testing::TestWithParam<BadFlags> {};

TEST_P(GameOptionsBad, OneLineNamesTheFlag) {
  engine::Result<GameOptions> o = parseGameOptions(GetParam().args);
  // Has to stop the test here, since the next line reads an error that a successful parse does not
  // have.
  ASSERT_FALSE(o);
  EXPECT_EQ(o.error().message(), GetParam().message);
}

// Many rows sit just past a limit: levels 0 and 31 surround the range 1 to 30, and "2x" shows that
// a leading digit is not enough. Size has two limits, a side and an area: 7680x7680 passes the
// first, but its 58982400 pixels exceed the 33177600 of 7680x4320. A repeated flag is named as it
// was spelled the second time, hence "-h" after "--help".
INSTANTIATE_TEST_SUITE_P(
    Table, GameOptionsBad,
    ::testing::Values(
        BadFlags{{"--bogus"}, "orcpass: unknown flag \"--bogus\" (see --help)"},
        BadFlags{{"level"}, "orcpass: unexpected argument \"level\" (see --help)"},
        BadFlags{{"--level"}, "orcpass: flag \"--level\" needs a value"},
        BadFlags{{"--level", "0"}, "orcpass: flag \"--level\": expected a level from 1 to 30, got \"0\""},
        BadFlags{{"--level", "31"}, "orcpass: flag \"--level\": expected a level from 1 to 30, got \"31\""},
        BadFlags{{"--level", "2x"}, "orcpass: flag \"--level\": expected a level from 1 to 30, got \"2x\""},
        BadFlags{{"--frames", "-5"},
                 "orcpass: flag \"--frames\": expected a whole number from 1 to 100000000, got \"-5\""},
        // Past the limit it said "at least 1", which 900000000 is.
        BadFlags{
            {"--frames", "900000000"},
            "orcpass: flag \"--frames\": expected a whole number from 1 to 100000000, got \"900000000\""},
        BadFlags{{"--frame-time", "0"},
                 "orcpass: flag \"--frame-time\": expected seconds from 0.0001 to 0.1, got \"0\""},
        BadFlags{{"--frame-time", "nan"},
                 "orcpass: flag \"--frame-time\": expected seconds from 0.0001 to 0.1, got \"nan\""},
        // So short that the float game clock would never move.
        BadFlags{{"--frame-time", "1e-40"},
                 "orcpass: flag \"--frame-time\": expected seconds from 0.0001 to 0.1, got \"1e-40\""},
        // A flag twice used to take the last value silently.
        BadFlags{{"--level", "2", "--level=3"}, "orcpass: flag \"--level\" is given twice"},
        BadFlags{{"--mute", "--headless", "--mute"}, "orcpass: flag \"--mute\" is given twice"},
        BadFlags{{"--help", "-h"}, "orcpass: flag \"-h\" is given twice"},
        // Outside text is escaped and cut: one line, never a 50 MB echo.
        BadFlags{{"--a\x1b[2Jb"}, "orcpass: unknown flag \"--a\\x1b[2Jb\" (see --help)"},
        BadFlags{{"--seed", std::string(100000, '7')},
                 "orcpass: flag \"--seed\": expected a whole number from 0 to 4294967295, got \"" +
                     std::string(334, '7') + "\xE2\x80\xA6"},
        BadFlags{{"--seed", "-1"},
                 "orcpass: flag \"--seed\": expected a whole number from 0 to 4294967295, got \"-1\""},
        BadFlags{{"--size", "1280"},
                 "orcpass: flag \"--size\": expected WIDTHxHEIGHT in pixels (16 to 7680 a side, at most "
                 "7680x4320 in all), got \"1280\""},
        BadFlags{{"--size", "0x720"},
                 "orcpass: flag \"--size\": expected WIDTHxHEIGHT in pixels (16 to 7680 a side, at most "
                 "7680x4320 in all), got \"0x720\""},
        // Gigabytes of buffers and seconds a frame: it was taken.
        BadFlags{{"--size", "16384x16384"},
                 "orcpass: flag \"--size\": expected WIDTHxHEIGHT in pixels " +
                     std::string("(16 to 7680 a side, at most 7680x4320 in all)") + ", got \"16384x16384\""},
        BadFlags{{"--size", "7680x7680"},
                 "orcpass: flag \"--size\": expected WIDTHxHEIGHT in pixels " +
                     std::string("(16 to 7680 a side, at most 7680x4320 in all)") + ", got \"7680x7680\""},
        BadFlags{{"--headless=yes"}, "orcpass: flag \"--headless\" takes no value"},
        BadFlags{{"--msaa", "8x"}, "orcpass: flag \"--msaa\": expected auto, on or off, got \"8x\""},
        BadFlags{{"--parts-per-draw", "0"},
                 "orcpass: flag \"--parts-per-draw\": expected a whole number from 1 to 24, got \"0\""},
        BadFlags{{"--events="}, "orcpass: flag \"--events\" needs a non-empty value"},
        BadFlags{{"--level", "2", "--level-file", "x.json"},
                 "orcpass: flags \"--level\" and \"--level-file\" cannot be used together"}));

TEST(GameOptions, TheLargestSizeAndFrameCountAreTaken) {
  // The first element spells out its type so that the type of the list can be deduced; the bare
  // braces after it are converted to match. The upright 4320x7680 has the same area as 7680x4320,
  // so the area limit must not depend on which side is longer.
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--size", "7680x4320"},
                                               {"--size", "4320x7680"},
                                               {"--size", "16x16"},
                                               {"--frames", "100000000"}}) {
    engine::Result<GameOptions> o = parseGameOptions(args);
    EXPECT_TRUE(o) << args[0] << " " << args[1] << ": " << (o ? std::string() : o.error().message());
  }
}
