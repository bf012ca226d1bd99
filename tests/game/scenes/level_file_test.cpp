// Level files: a good one reads back every value; every bad one stops with one line that names
// the file and the field.
#include "game/scenes/level_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/resources.h"

namespace {

// Builds the smallest level the parser accepts, then lets a test spoil one part. `extra` goes in
// after the ball object and so must start with a comma: `, "fieldLength": 10` adds a
// fourth-level-free sibling of `ball`. `lvNum` is pasted in as raw JSON, so `2.5` stays a fraction
// and a value with its own quotes becomes a string.
std::string withBody(const std::string& extra, const std::string& lvNum = "4") {
  return "{\"lvNum\": " + lvNum + ", \"ball\": {\"position\": [0, 0.1, 0]}" + extra + "}";
}

}  // namespace

// Gives nearly every key a value that differs from its default, such as length 90 against 100, so
// a key the parser ignored would show up here. The second opponent leaves out its optional keys to
// check the defaults inside a list entry.
TEST(LevelFile, ReadsEveryField) {
  std::string error;
  auto lv = parseLevelFile(R"({
      "lvNum": 7,
      "ball": { "position": [1.5, 0.1, -2] },
      "fieldLength": 90, "fieldWidth": 50,
      "leftUnitPos": [-10, 20], "rightUnitPos": null,
      "opponents": [
        { "kind": "LineKeepOppCS", "position": [3, 0, 30], "facingY": 170, "fields": { "unitLeapSpeed": 12 } },
        { "kind": "GoalKeeperCS", "position": [0, 0, 68] }
      ] })",
                           "level07.json", &error);
  // Stops the test on failure, since the lines below dereference `lv`; the parser's own message
  // explains why.
  ASSERT_TRUE(lv) << error;
  EXPECT_EQ(lv->source, "level07.json");
  EXPECT_EQ(lv->lvNum, 7);
  EXPECT_EQ(lv->ballPosition, engine::Vec3(1.5f, 0.1f, -2.0f));
  EXPECT_EQ(lv->fieldLength, 90.0f);
  EXPECT_EQ(lv->fieldWidth, 50.0f);
  ASSERT_TRUE(lv->leftUnitPos);
  EXPECT_EQ(*lv->leftUnitPos, engine::Vec2(-10.0f, 20.0f));
  // An explicit `null` in the file reads the same as a key that was left out.
  EXPECT_FALSE(lv->rightUnitPos);
  // Also a hard stop, because the checks below index the first two entries.
  ASSERT_EQ(lv->opponents.size(), 2u);
  EXPECT_EQ(lv->opponents[0].kind, "LineKeepOppCS");
  EXPECT_EQ(lv->opponents[0].position, engine::Vec3(3.0f, 0.0f, 30.0f));
  EXPECT_EQ(lv->opponents[0].facingY, 170.0f);
  EXPECT_EQ(lv->opponents[0].fields["unitLeapSpeed"], 12);
  // The entry's path inside the file, counted from zero, in the same form the error messages use
  // for a bad opponent.
  EXPECT_EQ(lv->opponents[0].where, "opponents[0]");
  EXPECT_EQ(lv->opponents[1].facingY, 180.0f) << "opponents face the player's side by default";
  EXPECT_TRUE(lv->opponents[1].fields.empty());
}

// Only `lvNum` and the ball's position are required. The number used, 30, is also the highest one
// accepted, so this covers the upper end of the range that the bad-level table probes from
// outside.
TEST(LevelFile, OptionalPartsTakeTheirDefaults) {
  std::string error;
  auto lv = parseLevelFile(R"({"lvNum": 30, "ball": {"position": [0, 0.1, 0]}})", "l.json", &error);
  ASSERT_TRUE(lv) << error;
  EXPECT_EQ(lv->fieldLength, 100.0f);
  EXPECT_EQ(lv->fieldWidth, 60.0f);
  EXPECT_FALSE(lv->leftUnitPos);
  EXPECT_FALSE(lv->rightUnitPos);
  EXPECT_TRUE(lv->opponents.empty());
}

// One row of the table: a broken level text and the exact complaint it must cause. `name` becomes
// part of the generated test's name, so it has to be unique and made of letters, digits or
// underscores.
struct BadLevel {
  const char* name;
  std::string text;
  std::string message;  // the whole line after "bad.json: "
};

class LevelFileBad : public ::testing::TestWithParam<BadLevel> {};

// Compares the whole message, not a fragment, so rewording an error in the parser or adding an
// accepted key means updating the rows that quote it.
TEST_P(LevelFileBad, NamesTheFileAndTheField) {
  const BadLevel& c = GetParam();
  std::string error;
  auto lv = parseLevelFile(c.text, "bad.json", &error);
  EXPECT_FALSE(lv);
  EXPECT_EQ(error, "bad.json: " + c.message);
  // Matters most for rows whose text itself spans lines, such as `NotJson`: the quoted input must
  // not carry its line break into the message.
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
}

// Each row breaks one rule. In `NotJson` the stray `x` is the tenth character of the second line,
// counting the leading space, hence column 10. The level numbers 0 and 31 sit just outside the
// accepted range. `1e999` and `-1e400` are valid JSON syntax but overflow a double.
// `UnitSpotOffThePitch` relies on the default size: width 60 allows x from -30 to 30, so -40 is
// out, and z from -18 to 82 spans the length of 100. `UnknownKind` puts two good opponents first
// to prove that the index in the message is the bad entry's own.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelFileBad,
    ::testing::Values(
        BadLevel{"NotJson", "{\"lvNum\": 1,\n \"ball\": x}",
                 "line 2, column 10: not valid JSON (syntax error while parsing value - invalid literal; "
                 "last read: "
                 "'\"ball\": x')"},
        BadLevel{"Empty", "",
                 "line 1, column 1: not valid JSON (syntax error while parsing value - unexpected end of "
                 "input; expected '[', '{', or a literal)"},
        BadLevel{"TopIsArray", "[1, 2]", "expected a JSON object at the top, got an array"},
        BadLevel{"MissingLvNum", R"({"ball": {"position": [0, 0.1, 0]}})", "field \"lvNum\": missing"},
        BadLevel{"LvNumZero", withBody("", "0"),
                 "field \"lvNum\": expected a whole number from 1 to 30, got 0"},
        BadLevel{"LvNum31", withBody("", "31"),
                 "field \"lvNum\": expected a whole number from 1 to 30, got 31"},
        BadLevel{"LvNumFraction", withBody("", "2.5"),
                 "field \"lvNum\": expected a whole number from 1 to 30, got 2.5"},
        BadLevel{"LvNumString", withBody("", "\"4\""),
                 "field \"lvNum\": expected a whole number from 1 to 30, got a string"},
        BadLevel{"UnknownTopKey", withBody(", \"fieldLenght\": 90"),
                 "field \"fieldLenght\": unknown key (expected one of: lvNum, ball, fieldLength, fieldWidth, "
                 "leftUnitPos, rightUnitPos, opponents)"},
        BadLevel{"RepeatedKey", withBody(", \"fieldWidth\": 50, \"fieldWidth\": 40"),
                 "field \"fieldWidth\": the key appears twice"},
        BadLevel{"MissingBallPosition", R"({"lvNum": 1, "ball": {}})", "field \"ball.position\": missing"},
        BadLevel{"BallPositionTooShort", R"({"lvNum": 1, "ball": {"position": [0, 0.1]}})",
                 "field \"ball.position\": expected an array of 3 numbers, got 2 values"},
        BadLevel{"BallPositionWrongType", R"({"lvNum": 1, "ball": {"position": [0, "up", 0]}})",
                 "field \"ball.position[1]\": expected a number, got a string"},
        BadLevel{"UnknownBallKey", R"({"lvNum": 1, "ball": {"position": [0, 0.1, 0], "spin": 2}})",
                 "field \"ball.spin\": unknown key (expected one of: position)"},
        BadLevel{"NonFiniteNumber", R"({"lvNum": 1, "ball": {"position": [0, 1e999, 0]}})",
                 "field \"ball.position[1]\": not a finite number"},
        BadLevel{"NonFiniteLength", withBody(", \"fieldLength\": -1e400"),
                 "field \"fieldLength\": not a finite number"},
        BadLevel{"PitchTooShort", withBody(", \"fieldLength\": 10"),
                 "field \"fieldLength\": expected a number from 30 to 1000, got 10"},
        BadLevel{"UnitSpotOffThePitch", withBody(", \"leftUnitPos\": [-40, 10]"),
                 "field \"leftUnitPos\": spot (-40, 10) lies off the pitch (x -30 to 30, z -18 to 82)"},
        BadLevel{"UnitSpotWrongShape", withBody(", \"rightUnitPos\": {\"x\": 1}"),
                 "field \"rightUnitPos\": expected an array of 2 numbers, got an object"},
        BadLevel{"OpponentsNotArray", withBody(", \"opponents\": {}"),
                 "field \"opponents\": expected an array, got an object"},
        BadLevel{
            "UnknownKind",
            withBody(
                ", \"opponents\": [{\"kind\": \"OppUnit1CS\", \"position\": [0, 0, 10]}, {\"kind\": "
                "\"GoalKeeperCS\", \"position\": [0, 0, 70]}, {\"kind\": \"Foo\", \"position\": [0, 0, 1]}]"),
            "field \"opponents[2].kind\": unknown kind \"Foo\" (expected one of: OppUnit1CS, LineKeepOppCS, "
            "RoundKeepOppCS, GoalKeeperCS)"},
        BadLevel{"MissingKind", withBody(", \"opponents\": [{\"position\": [0, 0, 10]}]"),
                 "field \"opponents[0].kind\": missing"},
        BadLevel{
            "UnknownOpponentKey",
            withBody(", \"opponents\": [{\"kind\": \"OppUnit1CS\", \"position\": [0, 0, 10], \"speed\": 3}]"),
            "field \"opponents[0].speed\": unknown key (expected one of: kind, position, facingY, fields)"},
        BadLevel{
            "FacingNotNumber",
            withBody(
                ", \"opponents\": [{\"kind\": \"OppUnit1CS\", \"position\": [0, 0, 10], \"facingY\": true}]"),
            "field \"opponents[0].facingY\": expected a number, got a boolean"},
        BadLevel{
            "FieldValueNotScalar",
            withBody(", \"opponents\": [{\"kind\": \"OppUnit1CS\", \"position\": [0, 0, 10], \"fields\": "
                     "{\"unitLeapSpeed\": [1]}}]"),
            "field \"opponents[0].fields.unitLeapSpeed\": expected a number or a boolean, got an array"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened is reported under the path as given, with no field since nothing
// was parsed.
TEST(LevelFile, AMissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(loadLevelFile("/no/such/dir/level09.json", &error));
  EXPECT_EQ(error, "/no/such/dir/level09.json: cannot open the level file");
}

TEST(LevelFile, AFileOnDiskIsNamedByItsPath) {
  auto path = std::filesystem::temp_directory_path() / "orcpass_level_file_test.json";
  {
    // The inner block closes the stream, which flushes the text to disk before `loadLevelFile`
    // reads it.
    std::ofstream out(path);
    out << R"({"lvNum": 3, "ball": {"position": [0, 0.1, 0]}, "opponents": [{"kind": "Orc", "position": [0,0,1]}]})";
  }
  std::string error;
  EXPECT_FALSE(loadLevelFile(path.string(), &error));
  // `rfind` with position 0 can match only at the start, so a result of 0 means the message begins
  // with this text. The list of known kinds that follows is left unchecked here.
  EXPECT_EQ(error.rfind(path.string() + ": field \"opponents[0].kind\": unknown kind \"Orc\"", 0), 0u)
      << error;
  // Reached even when a check above fails, because those are `EXPECT` and not `ASSERT`; the
  // temporary file does not stay behind.
  std::filesystem::remove(path);
}

TEST(LevelFile, TheBundledLevelsLoadAndKnowTheirNumber) {
  int shipped = 0;
  for (int level = 1; level <= kLevelCount; ++level) {
    // Levels with no bundled file are skipped, so the set may have gaps.
    if (engine::Resources::find(levelResourcePath(level)).empty()) continue;
    ++shipped;
    std::string error;
    auto lv = loadBundledLevel(level, &error);
    ASSERT_TRUE(lv) << error;
    // Guards against a level copied to a new file name with its old number left inside.
    EXPECT_EQ(lv->lvNum, level);
    EXPECT_EQ(lv->source, levelResourcePath(level));
  }
  // Without a minimum, the loop would pass even if the resource lookup found nothing and every
  // level was skipped.
  EXPECT_GE(shipped, 3);
  std::string error;
  // 0 and 31 are the nearest numbers outside the valid range, and both must fail to load.
  EXPECT_FALSE(loadBundledLevel(0, &error));
  EXPECT_FALSE(loadBundledLevel(31, &error));
  // Level numbers are padded to two digits in the path, so 7 becomes `07`.
  EXPECT_EQ(levelResourcePath(7), "levels/level07.json");
}
