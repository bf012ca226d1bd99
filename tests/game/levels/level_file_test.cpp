// Level files: a good one reads back every value; every bad one stops with one line that names
// the file and the field.
#include "game/levels/level_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/resources.h"

namespace {

// A level with only its required keys and room for more. The extra text must bring its own leading
// comma, and lvNum is pasted in as raw JSON, so a test can pass 2.5 or a quoted "4". With no extra
// the text is 47 characters long, which the expected column 48 of the first NUL case rests on.
std::string withBody(const std::string& extra, const std::string& lvNum = "4") {
  return "{\"lvNum\": " + lvNum + ", \"ball\": {\"position\": [0, 0.1, 0]}" + extra + "}";
}

// A level with one opponent of `kind` and these "fields".
std::string withFields(const std::string& kind, const std::string& fields) {
  // The spot (0, 10) lies on the default pitch, so the kind and its fields are what is under test.
  // The fields are raw JSON too, which lets a case repeat a key or give an array as a value.
  return withBody(", \"opponents\": [{\"kind\": \"" + kind +
                  "\", \"position\": [0, 0, 10], \"fields\": " + fields + "}]");
}

// A level with `n` field orcs standing in a row.
std::string withOpponents(size_t n) {
  // z runs from 0 to 79 and starts again, so opponent 80 stands where opponent 0 does. That keeps
  // the spots inside the default pitch, whose z goes from -18 to 82, however large n is.
  std::string list;
  for (size_t i = 0; i < n; ++i)
    list += std::string(i ? ", " : "") + "{\"kind\": \"OppUnit1CS\", \"position\": [0, 0, " +
            std::to_string(i % 80) + "]}";
  return withBody(", \"opponents\": [" + list + "]");
}

// "daily" holding `depth` arrays in arrays, and the line a level file that deep is refused with.
std::string deepDaily(int depth) {
  // The brackets balance, so the text is sound JSON at any depth: the nesting limit has to stop
  // it, not a syntax error.
  return withBody(", \"daily\": " + std::string(depth, '[') + std::string(depth, ']'));
}
std::string deepDailyMessage() {
  // The first '[' stands at depth 2 (the top object is 1): the 64th is one too many.
  const size_t firstBracket = withBody(", \"daily\": ").size() - 1;
  // withBody ends with one '}', so size minus 1 is the index where the first '[' will stand: 57,
  // or column 58 counted from 1. The 64th bracket is 63 further on, and 58 + 63 = 121, which is
  // firstBracket + 64.
  return "line 1, column " + std::to_string(firstBracket + 64) + ": nested deeper than 64 arrays and objects";
}

}  // namespace

TEST(LevelFile, ReadsEveryField) {
  // The pitch is shorter than the default, and its far end moves with it: a length of 100 gives z
  // up to 82 and 60 gives 42, so 90 gives 72. The goalkeeper at 68 still fits; beyond 72 the level
  // would be refused.
  auto lv = parseLevelFile(R"({
      "lvNum": 7,
      "ball": { "position": [1.5, 0.1, -2] },
      "fieldLength": 90, "fieldWidth": 50,
      "leftUnitPos": [-10, 20], "rightUnitPos": null,
      "opponents": [
        { "kind": "LineKeepOppCS", "position": [3, 0, 30], "facingY": 170,
          "fields": { "itsLeapSpeed": 12, "itsRadius": 0.25 } },
        { "kind": "GoalKeeperCS", "position": [0, 0, 68] }
      ] })",
                           "level07.json");
  // The text streamed after an assertion is evaluated only when it fails, so error() is not asked
  // for on a level that loaded. ASSERT also stops the test before the dereferences below.
  ASSERT_TRUE(lv) << lv.error().message();
  EXPECT_EQ(lv->source, "level07.json");
  EXPECT_EQ(lv->lvNum, 7);
  EXPECT_EQ(lv->ballPosition, engine::Vec3(1.5f, 0.1f, -2.0f));
  EXPECT_EQ(lv->fieldLength, 90.0f);
  EXPECT_EQ(lv->fieldWidth, 50.0f);
  ASSERT_TRUE(lv->leftUnitPos);
  EXPECT_EQ(*lv->leftUnitPos, engine::Vec2(-10.0f, 20.0f));
  // An explicit null reads the same as a key that is left out.
  EXPECT_FALSE(lv->rightUnitPos);
  ASSERT_EQ(lv->opponents.size(), 2u);
  ASSERT_NE(lv->opponents[0].kind, nullptr);
  EXPECT_EQ(lv->opponents[0].kind->name, "LineKeepOppCS");
  EXPECT_EQ(lv->opponents[0].kind->type, UnitCharType::LineKeeperOrc);
  EXPECT_EQ(lv->opponents[0].position, engine::Vec3(3.0f, 0.0f, 30.0f));
  EXPECT_EQ(lv->opponents[0].facingY, 170.0f);
  // Typed and checked: each value knows its field of the kind (the JSON object's key order).
  ASSERT_EQ(lv->opponents[0].fields.size(), 2u);
  EXPECT_EQ(lv->opponents[0].fields[0].field->name, "itsLeapSpeed");
  EXPECT_EQ(lv->opponents[0].fields[0].value, 12.0f);
  EXPECT_EQ(lv->opponents[0].fields[1].field->name, "itsRadius");
  EXPECT_EQ(lv->opponents[0].fields[1].value, 0.25f);
  EXPECT_EQ(lv->opponents[1].kind->name, "GoalKeeperCS");
  // The same path that error messages use for this opponent, counted from 0.
  EXPECT_EQ(lv->opponents[0].where, "opponents[0]");
  EXPECT_EQ(lv->opponents[1].facingY, 180.0f) << "opponents face the player's side by default";
  EXPECT_TRUE(lv->opponents[1].fields.empty());
}

TEST(LevelFile, OptionalPartsTakeTheirDefaults) {
  // 30 is also the highest lvNum taken; 31 is refused in the table below. Leaving out the
  // opponents gives an empty list and is no error, while lvNum and ball.position have no default.
  auto lv = parseLevelFile(R"({"lvNum": 30, "ball": {"position": [0, 0.1, 0]}})", "l.json");
  ASSERT_TRUE(lv) << lv.error().message();
  EXPECT_EQ(lv->fieldLength, 100.0f);
  EXPECT_EQ(lv->fieldWidth, 60.0f);
  EXPECT_FALSE(lv->leftUnitPos);
  EXPECT_FALSE(lv->rightUnitPos);
  EXPECT_TRUE(lv->opponents.empty());
  EXPECT_FALSE(lv->starPasses);
  EXPECT_EQ(lv->daily, "");
}

TEST(LevelFile, StarThresholdsAndTheDayAreRead) {
  // 0 is the lowest threshold allowed, so it must come back as a set value and not be mistaken for
  // none. The pair has to rise strictly: [3, 3] is refused in the table below.
  auto lv = parseLevelFile(withBody(R"(, "starPasses": [0, 4], "daily": "2026-12-24")"), "l.json");
  ASSERT_TRUE(lv) << lv.error().message();
  ASSERT_TRUE(lv->starPasses);
  EXPECT_EQ(lv->starPasses->second, 0);
  EXPECT_EQ(lv->starPasses->third, 4);
  EXPECT_EQ(lv->daily, "2026-12-24");
}

// Every shipped level carries star thresholds (levelcheck --write-stars proposed them).
TEST(LevelFile, EveryShippedLevelHasStarThresholds) {
  for (int n = 1; n <= kLevelCount; ++n) {
    auto lv = loadBundledLevel(n);
    ASSERT_TRUE(lv) << lv.error().message();
    // The parser treats thresholds as optional, so a shipped level without them would still load;
    // only this line would notice.
    EXPECT_TRUE(lv->starPasses) << "level " << n;
  }
}

// One row of the table. The name becomes the end of the test's name, so it must be unique and made
// of letters, digits and underscores, as GoogleTest requires. The text is a std::string because
// two rows hold a NUL byte, at which a C string would end.
struct BadLevel {
  const char* name;
  std::string text;
  std::string message;  // the whole line after "bad.json: "
};

class LevelFileBad : public ::testing::TestWithParam<BadLevel> {};

// Runs once for each row. The whole line is compared, not a fragment, so a change to the wording
// of a message needs its rows changed too.
TEST_P(LevelFileBad, NamesTheFileAndTheField) {
  const BadLevel& c = GetParam();
  auto lv = parseLevelFile(c.text, "bad.json");
  ASSERT_FALSE(lv);
  EXPECT_EQ(lv.error().file, "bad.json");
  const std::string message = lv.error().message();
  EXPECT_EQ(message, "bad.json: " + c.message);
  EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
}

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
                 "leftUnitPos, rightUnitPos, opponents, starPasses, daily)"},
        BadLevel{"StarPassesNotAPair", withBody(", \"starPasses\": [2]"),
                 "field \"starPasses\": expected two whole numbers from 0 to 50, the second larger, got [2]"},
        BadLevel{
            "StarPassesFraction", withBody(", \"starPasses\": [1.5, 3]"),
            "field \"starPasses[0]\": expected two whole numbers from 0 to 50, the second larger, got 1.5"},
        BadLevel{
            "StarPassesNegative", withBody(", \"starPasses\": [-1, 3]"),
            "field \"starPasses[0]\": expected two whole numbers from 0 to 50, the second larger, got -1"},
        BadLevel{
            "StarPassesTooMany", withBody(", \"starPasses\": [2, 51]"),
            "field \"starPasses[1]\": expected two whole numbers from 0 to 50, the second larger, got 51"},
        BadLevel{
            "StarPassesNotRising", withBody(", \"starPasses\": [3, 3]"),
            "field \"starPasses\": expected two whole numbers from 0 to 50, the second larger, got [3,3]"},
        BadLevel{"DailyNotADay", withBody(", \"daily\": \"2026-02-30\""),
                 "field \"daily\": expected a date \"YYYY-MM-DD\" from 2000 to 2199, got \"2026-02-30\""},
        BadLevel{"DailyNotAString", withBody(", \"daily\": 20261224"),
                 "field \"daily\": expected a date \"YYYY-MM-DD\" from 2000 to 2199, got 20261224"},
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
            "FieldValueNotANumber", withFields("OppUnit1CS", "{\"unitLeapSpeed\": [1]}"),
            "field \"opponents[0].fields.unitLeapSpeed\": expected a number from 0.1 to 60, got an array"},
        BadLevel{
            "FieldValueABoolean", withFields("RoundKeepOppCS", "{\"unitKeepRange\": true}"),
            "field \"opponents[0].fields.unitKeepRange\": expected a number from 0 to 50, got a boolean"},
        // The kind's fields are checked by name and range as the file is read, not when the
        // scene is built: a misspelt field is a bad file.
        BadLevel{
            "MisspeltField", withFields("OppUnit1CS", "{\"unitLeapSpeeed\": 12}"),
            "field \"opponents[0].fields.unitLeapSpeeed\": unknown field of OppUnit1CS (expected one of: "
            "unitRadius, catchForwadDist, unitLeapSpeed)"},
        BadLevel{
            "AnotherKindsField", withFields("GoalKeeperCS", "{\"itsLeapSpeed\": 20}"),
            "field \"opponents[0].fields.itsLeapSpeed\": unknown field of GoalKeeperCS (expected one of: "
            "unitRadius, itsMoveSpeed, catchForwadDist)"},
        BadLevel{"FieldBelowItsRange", withFields("OppUnit1CS", "{\"unitLeapSpeed\": -2}"),
                 "field \"opponents[0].fields.unitLeapSpeed\": expected a number from 0.1 to 60, got -2"},
        BadLevel{"FieldAboveItsRange", withFields("LineKeepOppCS", "{\"itsLeapSpeed\": 9, \"itsRadius\": 9}"),
                 "field \"opponents[0].fields.itsRadius\": expected a number from 0.05 to 5, got 9"},
        BadLevel{"FieldIsAReference", withFields("RoundKeepOppCS", "{\"go_leapLine\": 1}"),
                 "field \"opponents[0].fields.go_leapLine\": a reference set by the template; a level cannot "
                 "change it"},
        BadLevel{"RepeatedField", withFields("OppUnit1CS", "{\"unitRadius\": 0.5, \"unitRadius\": 0.6}"),
                 "field \"opponents[0].fields.unitRadius\": the key appears twice"},
        BadLevel{
            "OpponentOffThePitch",
            withBody(", \"opponents\": [{\"kind\": \"OppUnit1CS\", \"position\": [0, 0, 10]}, {\"kind\": "
                     "\"LineKeepOppCS\", \"position\": [31, 0, 10]}]"),
            "field \"opponents[1].position\": spot (31, 10) lies off the pitch (x -30 to 30, z -18 to 82)"},
        BadLevel{
            "OpponentBehindTheGoalLine",
            withBody(", \"fieldLength\": 60, \"opponents\": [{\"kind\": \"GoalKeeperCS\", \"position\": [0, "
                     "0, 43]}]"),
            "field \"opponents[0].position\": spot (0, 43) lies off the pitch (x -30 to 30, z -18 to 42)"},
        BadLevel{"TooManyOpponents", withOpponents(kMaxOpponents + 1),
                 "field \"opponents\": 501 opponents; a level holds at most 500"},
        // JSON would stop at the NUL and take the rest for the end of the text.
        BadLevel{"TextAfterANul", withBody("") + std::string(1, '\0') + "\n{\"lvNum\": 9}",
                 "line 1, column 48: a NUL byte; a level file is text"},
        BadLevel{
            "ANulInAString",
            "{\"lvNum\": 4,\n \"ball\": {\"position\": [0, 0.1, 0]}, \"x" + std::string(1, '\0') + "\": 1}",
            "line 2, column 39: a NUL byte; a level file is text"},
        // Printed whole in the message, this once took the game down with its stack.
        BadLevel{"DailyNestedWithoutEnd", deepDaily(60'000), deepDailyMessage()},
        BadLevel{"DailyNestedPastTheLimit", deepDaily(64), deepDailyMessage()},
        BadLevel{"ALongValueIsShownByItsStart",
                 withBody(", \"daily\": \"" + std::string(100'000, '9') + "\""),
                 "field \"daily\": expected a date \"YYYY-MM-DD\" from 2000 to 2199, got \"" +
                     std::string(36, '9') + "..."},
        BadLevel{"TooLarge", withBody("") + std::string(kMaxLevelFileBytes, ' '),
                 "the level file is larger than 1 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelFile, AFieldAtEitherEndOfItsRangeIsTaken) {
  // The ranges are floats: 0.05 written in a file is the lower bound itself, not below it.
  for (const char* fields :
       {"{\"unitRadius\": 0.05, \"unitLeapSpeed\": 60}", "{\"unitRadius\": 5, \"unitLeapSpeed\": 0.1}"}) {
    // As a double, 0.05f is about 0.05000000075, a little more than 0.05, so comparing the file's
    // double with the widened bound would refuse the bound itself. 0.1f lies above 0.1 in the same
    // way. The two texts swap which field is at its low end and which at its high end, so both
    // ends of both ranges are tried.
    auto lv = parseLevelFile(withFields("OppUnit1CS", fields), "edge.json");
    ASSERT_TRUE(lv.ok()) << fields << ": " << lv.error().message();
    EXPECT_EQ(lv->opponents[0].fields.size(), 2u);
  }
  // 0.0499 must still be refused: taking 0.05 may not come from a loose tolerance.
  EXPECT_FALSE(parseLevelFile(withFields("OppUnit1CS", "{\"unitRadius\": 0.0499}"), "edge.json").ok());
}

TEST(LevelFile, TheFieldOfAFaultIsItsPlace) {
  // Two good opponents come before the bad one, so the index in the place must be its own, 2
  // counted from 0, and not that of the first entry.
  auto lv = parseLevelFile(
      withBody(", \"opponents\": [{\"kind\": \"OppUnit1CS\", \"position\": [0, 0, 10]}, "
               "{\"kind\": \"OppUnit1CS\", \"position\": [0, 0, 20]}, {\"kind\": "
               "\"LineKeepOppCS\", \"position\": [0, 0, 30], \"fields\": {\"itsRadius\": 9}}]"),
      "level01.json");
  ASSERT_FALSE(lv);
  EXPECT_EQ(lv.error().file, "level01.json");
  // The place and the what are the two parts that message() joins after the file name, so a caller
  // can read the field without cutting up the line.
  EXPECT_EQ(lv.error().place, "field \"opponents[2].fields.itsRadius\"");
  EXPECT_EQ(lv.error().what, "expected a number from 0.05 to 5, got 9");
}

TEST(LevelFile, BoundsThatHoldEveryShippedLevel) {
  // As many opponents as the cap allows, on a pitch as long as the rows need.
  auto full = parseLevelFile(withOpponents(kMaxOpponents), "full.json");
  ASSERT_TRUE(full) << full.error().message();
  EXPECT_EQ(full->opponents.size(), kMaxOpponents);
  // A byte order mark at the start is taken as an editor writes it, not as text.
  auto bom = parseLevelFile("\xEF\xBB\xBF" + withBody(""), "bom.json");
  ASSERT_TRUE(bom) << bom.error().message();
  EXPECT_EQ(bom->lvNum, 4);
  // Padding up to the size limit is still a level.
  const std::string body = withBody("");
  // Body and spaces add up to exactly kMaxLevelFileBytes, so the limit itself is still taken. The
  // TooLarge row adds the full limit in spaces to the body and so goes over by the body's 47
  // bytes.
  auto padded = parseLevelFile(body + std::string(kMaxLevelFileBytes - body.size(), ' '), "padded.json");
  EXPECT_TRUE(padded) << padded.error().message();
}

TEST(LevelFile, OnlyARegularFileOfBoundedSizeIsRead) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "orcpass_level_file_kinds";
  // A folder that already exists is no error here, and ofstream empties an old file, so what an
  // earlier run left behind does not matter.
  fs::create_directories(dir);
  const fs::path big = dir / "big.json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before anything reads it. Its size is the limit plus the length of the body.
  std::ofstream(big) << withBody("") << std::string(kMaxLevelFileBytes, ' ');
  struct Case {
    std::string path;
    std::string message;
  };
  // The directory and the device must be refused for what they are, not for what reading them
  // gives: /dev/zero has no end, so a loop that reads to the end would hang. The device path and
  // the system's wording for a missing file are those of POSIX systems.
  const Case cases[] = {
      {"/no/such/dir/level09.json",
       "/no/such/dir/level09.json: cannot open the level file (No such file or directory)"},
      {dir.string(), dir.string() + ": is a directory, not a level file"},
      // Not an endless read.
      {"/dev/zero", "/dev/zero: is not a regular file"},
      {big.string(), big.string() + ": the level file is larger than 1 MiB"},
  };
  for (const Case& c : cases) {
    auto lv = loadLevelFile(c.path);
    ASSERT_FALSE(lv) << c.path;
    EXPECT_EQ(lv.error().message(), c.message);
  }
  fs::remove_all(dir);
}

TEST(LevelFile, AFileOnDiskIsNamedByItsPath) {
  auto path = std::filesystem::temp_directory_path() / "orcpass_level_file_test.json";
  {
    // The inner block ends the stream's life, so the text is written out and closed before
    // loadLevelFile opens the path.
    std::ofstream out(path);
    out << R"({"lvNum": 3, "ball": {"position": [0, 0.1, 0]}, "opponents": [{"kind": "Orc", "position": [0,0,1]}]})";
  }
  auto lv = loadLevelFile(path.string());
  ASSERT_FALSE(lv);
  // rfind from 0 tests only the start of the message; the list of known kinds that follows is
  // pinned by the table above.
  EXPECT_EQ(
      lv.error().message().rfind(path.string() + ": field \"opponents[0].kind\": unknown kind \"Orc\"", 0),
      0u)
      << lv.error().message();
  std::filesystem::remove(path);
}

TEST(LevelFile, TheBundledLevelsLoadAndKnowTheirNumber) {
  // Counts the levels found, because the loop skips numbers with no bundled file; without the
  // count, a build that bundled none would pass.
  int shipped = 0;
  for (int level = 1; level <= kLevelCount; ++level) {
    if (engine::Resources::find(levelResourcePath(level)).empty()) continue;
    ++shipped;
    auto lv = loadBundledLevel(level);
    ASSERT_TRUE(lv) << lv.error().message();
    // The file states its own number, which must agree with the one in its name; a copied file
    // that keeps its old lvNum fails here.
    EXPECT_EQ(lv->lvNum, level);
    EXPECT_EQ(lv->source, levelResourcePath(level));
  }
  EXPECT_GE(shipped, 3);
  // One below and one above the range from 1 to 30: both must come back as a failed Result, not as
  // a neighbouring level.
  EXPECT_FALSE(loadBundledLevel(0));
  EXPECT_FALSE(loadBundledLevel(31));
  EXPECT_EQ(levelResourcePath(7), "levels/level07.json");
}
