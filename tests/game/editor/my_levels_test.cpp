/*
 * Runs the my_levels functions against real files on disk, with no world or scene. Text goes in
 * through save or importFile and lands where fileOf puts it under a name that safeName has
 * cleaned; list, readCheck and exportLevel then read it back. A check mark is tied to the level
 * text it was written for, so the tests change that text to see the mark drop out. The fixture
 * gives each of its tests an empty folder, passed to every call as the data folder.
 */
#include "game/editor/my_levels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// A level that save accepts. The text holds "70" just once, in the keeper's position, so a test
// can swap it for "60" and get another valid level.
const char* kGood = R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] },
  "opponents": [ { "kind": "GoalKeeperCS", "position": [0, 0.05, 70] } ] })";

class MyLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs at the same time out of each other's folders.
    // What an interrupted run left under the same name is removed before the test starts.
    dir = fs::temp_directory_path() / ("orcpass-my-levels-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  void write(const fs::path& p, const std::string& text) {
    // An ofstream does not create missing folders, so they come first. Binary mode writes the
    // bytes as given, NUL included.
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  fs::path dir;
};

TEST(MyLevelsNameTest, UserTextBecomesAFileNameThatStaysInItsFolder) {
  const struct {
    const char* text;
    const char* name;
  } cases[] = {
      {"My level", "My level"},
      {"../../etc/passwd", "etc_passwd"},
      {"..", "level"},
      {"", "level"},
      {"a/b\\c", "a_b_c"},
      {".hidden", "hidden"},
      {"tab\there\nnew", "tab_here_new"},
      {"  spaced  ", "spaced"},
      {"caf\xC3\xA9 level", "caf_ level"},
  };
  // Separators and control characters inside a name become underscores, while dots and spaces at
  // its ends go. The two UTF-8 bytes of the accented letter give one underscore, and a name with
  // nothing left becomes "level".
  for (const auto& c : cases) EXPECT_EQ(my_levels::safeName(c.text), c.name) << c.text;
  const std::string longName(500, 'x');
  EXPECT_EQ(my_levels::safeName(longName).size(), my_levels::kMaxNameBytes);
  const fs::path base = "/data";
  // fileOf gets the raw text here, so it has to clean the name itself: even "../../etc/passwd"
  // must end up directly in /data/levels.
  for (const auto& c : cases) EXPECT_EQ(my_levels::fileOf(base, c.text).parent_path(), base / "levels");
}

TEST_F(MyLevelsTest, SavedLevelsAreListedWithTheirCheckWhileTheTextIsTheSame) {
  ASSERT_TRUE(my_levels::save(dir, "Alpha", kGood).ok());
  // The level's text is passed along with the mark, since the mark counts only while the saved
  // file has that same text.
  my_levels::writeCheck(dir, "Alpha", kGood, {my_levels::CheckState::Clearable, 4});
  auto entries = my_levels::list(dir);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "Alpha");
  EXPECT_EQ(my_levels::checkText(entries[0].check), "Clearable \xE2\x80\x94 4 plays found");

  // Saved again with other text, the old check no longer holds.
  const std::string changed = std::string(kGood).replace(std::string(kGood).find("70"), 2, "60");
  ASSERT_TRUE(my_levels::save(dir, "Alpha", changed).ok());
  EXPECT_EQ(my_levels::list(dir)[0].check.state, my_levels::CheckState::Unchecked);
  // A check mark written for other text is not taken for this one either.
  my_levels::writeCheck(dir, "Alpha", kGood, {my_levels::CheckState::NotClearable, 0});
  EXPECT_EQ(my_levels::readCheck(dir, "Alpha").state, my_levels::CheckState::Unchecked);

  // A file edited by hand into a bad one is listed with its fault, not read as a level.
  write(my_levels::fileOf(dir, "Broken"), "{ \"lvNum\": 99 }");
  entries = my_levels::list(dir);
  ASSERT_EQ(entries.size(), 2u);
  // Index 1 relies on the list giving Alpha before Broken.
  EXPECT_NE(entries[1].error.find("Broken.json"), std::string::npos) << entries[1].error;
  EXPECT_NE(entries[1].error.find("lvNum"), std::string::npos) << entries[1].error;
}

TEST_F(MyLevelsTest, SaveRefusesTextTheGameWouldRefuse) {
  // Valid JSON, but without a ball: the message must name the missing field, and no file may be
  // left behind.
  const engine::Status s = my_levels::save(dir, "Bad", "{ \"lvNum\": 2 }");
  ASSERT_FALSE(s.ok());
  EXPECT_NE(s.error().message().find("ball"), std::string::npos);
  EXPECT_FALSE(fs::exists(my_levels::fileOf(dir, "Bad")));
}

TEST_F(MyLevelsTest, ImportValidatesAsAShippedLevelAndNamesTheFaultyField) {
  // The first two are well-formed JSON with a value out of range, so the fault is the path of the
  // field, such as opponents[0].position. The other two fail before any field is read. The binary
  // text needs its length of 3, because a plain C string would end at the leading NUL and be
  // empty.
  const struct {
    const char* file;
    std::string text;   // a string of its own: the binary one holds NUL bytes
    const char* fault;  // in the message, beside the file's name
  } bad[] = {
      {"offside.json",
       R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] },
            "opponents": [ { "kind": "OppUnit1CS", "position": [90, 0.05, 20] } ] })",
       "opponents[0].position"},
      {"toofast.json",
       R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] },
            "opponents": [ { "kind": "OppUnit1CS", "position": [0, 0.05, 20], "fields": { "unitLeapSpeed": 61 } } ] })",
       "opponents[0].fields.unitLeapSpeed"},
      {"notjson.json", "{ \"lvNum\": 2, ", "line"},
      {"binary.json", std::string("\0\x01\x02", 3), "binary.json"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.file);
    // The files lie beside the levels folder, not in it, so the empty list after the loop shows
    // that no refused import was kept.
    const fs::path p = dir / "outside" / c.file;
    write(p, c.text);
    auto got = my_levels::importFile(dir, p);
    ASSERT_FALSE(got.ok());
    const std::string m = got.error().message();
    EXPECT_NE(m.find(c.file), std::string::npos) << m;
    EXPECT_NE(m.find(c.fault), std::string::npos) << m;
  }
  EXPECT_TRUE(my_levels::list(dir).empty());

  // A good one is saved under a name of its own, a second copy beside it.
  const fs::path good = dir / "outside" / "../outside/Friend's level.json";
  write(good, kGood);
  auto first = my_levels::importFile(dir, good);
  auto second = my_levels::importFile(dir, good);
  ASSERT_TRUE(first.ok() && second.ok());
  // The name comes from the file's own name without folders or extension, its apostrophe turned
  // into an underscore. The second import finds that name taken and gets " 2" instead of
  // overwriting the first.
  EXPECT_EQ(*first, "Friend_s level");
  EXPECT_EQ(*second, "Friend_s level 2");
  EXPECT_EQ(my_levels::list(dir).size(), 2u);
  auto exported = my_levels::exportLevel(dir, *first);
  ASSERT_TRUE(exported.ok());
  EXPECT_EQ(exported->parent_path(), dir / "exports");
  // The exported copy must load as a level by itself, from outside the levels folder.
  EXPECT_TRUE(loadLevelFile(exported->string()).ok());
}

}  // namespace
