// "My levels" lists its folder without reading a level on the frame that opens it: the files are
// read on a worker and shown as they come, and a file is read again only when it changed (its
// size, time or file, or its check mark's).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/core/world.h"
#include "game/app/game_app.h"
#include "game/editor/editor_session.h"
#include "game/editor/my_levels.h"
#include "game/editor/my_levels_panel.h"
#include "game/services/scene_numbers.h"
#include "tests/support/temp_dir.h"

namespace {

const char* kGood = R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] },
  "opponents": [ { "kind": "GoalKeeperCS", "position": [0, 0.05, 70] } ] })";

void writeRaw(const std::filesystem::path& p, const std::string& text) {
  std::filesystem::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Until the worker is done (it reads a few small files: well within the bound).
void waitFor(const my_levels::Index& index) {
  for (int i = 0; i < 1000 && index.reading(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_FALSE(index.reading());
}

const my_levels::Entry& named(const std::vector<my_levels::Entry>& list, const std::string& name) {
  for (const my_levels::Entry& e : list)
    if (e.name == name) return e;
  static const my_levels::Entry none;
  ADD_FAILURE() << "no entry " << name;
  return none;
}

TEST(MyLevelsIndex, ReadsEachFileOnceUntilItChanges) {
  test_support::TempDir dir("my-levels-index");
  ASSERT_TRUE(my_levels::save(dir.path(), "Alpha", kGood));
  ASSERT_TRUE(my_levels::save(dir.path(), "Beta", kGood));
  writeRaw(my_levels::fileOf(dir.path(), "Broken"), "{ \"lvNum\": 99 }");

  my_levels::Index index;
  std::vector<my_levels::Entry> list = index.refresh(dir.path());
  ASSERT_EQ(list.size(), 3u);
  for (const my_levels::Entry& e : list) EXPECT_TRUE(e.pending) << e.name << ": read on the caller's thread";
  waitFor(index);
  EXPECT_TRUE(index.collect(list));
  for (const my_levels::Entry& e : list) EXPECT_FALSE(e.pending) << e.name;
  EXPECT_NE(named(list, "Broken").error.find("lvNum"), std::string::npos) << named(list, "Broken").error;
  EXPECT_EQ(named(list, "Alpha").check.state, my_levels::CheckState::Unchecked);
  EXPECT_EQ(index.reads(), 3);

  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<std::string> readAgain;
  } steps[] = {
      {"nothing changed", [] {}, {}},
      {"a level saved with other text",
       [&] { ASSERT_TRUE(my_levels::save(dir.path(), "Beta", std::string(kGood) + " ")); },
       {"Beta"}},
      {"a check mark written",
       [&] {
         my_levels::writeCheck(dir.path(), "Alpha", kGood, {my_levels::CheckState::Clearable, 2});
       },
       {"Alpha"}},
      {"a broken file mended", [&] { writeRaw(my_levels::fileOf(dir.path(), "Broken"), kGood); }, {"Broken"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // File times are fine-grained, but not finer than the clock: let it move on.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    step.change();
    const int before = index.reads();
    list = index.refresh(dir.path());
    ASSERT_EQ(list.size(), 3u);
    for (const my_levels::Entry& e : list) {
      const bool again =
          std::find(step.readAgain.begin(), step.readAgain.end(), e.name) != step.readAgain.end();
      EXPECT_EQ(e.pending, again) << e.name;
    }
    waitFor(index);
    index.collect(list);
    EXPECT_EQ(index.reads() - before, static_cast<int>(step.readAgain.size()));
  }
  EXPECT_EQ(named(list, "Alpha").check.state, my_levels::CheckState::Clearable);
  EXPECT_EQ(named(list, "Broken").error, "");

  std::filesystem::remove(my_levels::fileOf(dir.path(), "Alpha"));
  list = index.refresh(dir.path());
  EXPECT_EQ(list.size(), 2u) << "a file gone from the folder is gone from the list";
}

}  // namespace
