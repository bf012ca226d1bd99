// The press that opens "My levels" lists the folder and reads no level: the rows are named at
// once and say what each file holds a few frames later.
#include "game/editor/my_levels_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/world.h"
#include "game/app/game_app.h"
#include "game/editor/editor_session.h"
#include "game/editor/my_levels.h"
#include "game/services/scene_numbers.h"
#include "tests/support/temp_dir.h"

namespace {

const char* kGood = R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] },
  "opponents": [ { "kind": "GoalKeeperCS", "position": [0, 0.05, 70] } ] })";

TEST(MyLevelsPanel, ThePressThatOpensTheListReadsNoLevel) {
  test_support::TempDir dir("my-levels-panel");
  ASSERT_TRUE(my_levels::save(dir.path(), "Alpha", kGood));
  std::filesystem::create_directories(my_levels::folder(dir.path()));
  std::ofstream(my_levels::fileOf(dir.path(), "Broken")) << "{ \"lvNum\": 99 }";
  {
    engine::World world;
    editorSession().dataDir = dir.path();
    GameOptions o;
    o.headless = true;
    setUpGameWorld(world, o);
    world.loadScene(kHomeSceneNum);
    auto* my = world.findObjectOfType<MyLevelsCS>(true);
    ASSERT_NE(my, nullptr);
    my->DoOpen();
    ASSERT_EQ(my->entries().size(), 2u);
    // The rows are named at once; what the files hold comes later.
    EXPECT_EQ(my->names[0]->text, "Alpha");
    EXPECT_EQ(my->states[0]->text, "Reading\xE2\x80\xA6");
    EXPECT_EQ(my->states[1]->text, "Reading\xE2\x80\xA6");
    for (int i = 0; i < 600 && my->states[1]->text == "Reading\xE2\x80\xA6"; ++i) {
      world.frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(my->states[0]->text, "Not checked");
    EXPECT_EQ(my->states[1]->text, "Cannot be read");
  }
}

}  // namespace
