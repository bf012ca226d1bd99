// A level from "My levels" that the editor cannot hold whole (more orcs than it places, a pitch
// outside its sizes, a day's level) opens as a copy with a line that says why: Save then keeps
// the cut-down level under a new name and the file stays as it was. One the editor holds is
// edited in place and keeps its star thresholds.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/world.h"
#include "game/app/game_app.h"
#include "game/editor/editor.h"
#include "game/editor/editor_session.h"
#include "game/editor/my_levels.h"
#include "game/editor/my_levels_panel.h"
#include "game/services/scene_numbers.h"
#include "tests/support/temp_dir.h"

namespace {

std::string levelText(const std::string& extra, int orcs) {
  std::string list = "{\"kind\": \"GoalKeeperCS\", \"position\": [0, 0.05, 70]}";
  for (int i = 1; i < orcs; ++i)
    list += ", {\"kind\": \"OppUnit1CS\", \"position\": [" + std::to_string(i % 20 - 10) + ", 0.05, " +
            std::to_string(10 + i % 50) + "]}";
  return "{\"lvNum\": 2, \"ball\": {\"position\": [0, 0.1, 0]}, \"starPasses\": [1, 3]" + extra +
         ", \"opponents\": [" + list + "]}\n";
}

std::string read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(EditBeyondTheEditor, ALevelTheEditorCannotHoldIsEditedAsACopy) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;  // in the editor's line; "" when it is edited in place
  } cases[] = {
      {"crowded", levelText("", 60), "it holds 60 orcs; the editor holds at most 40"},
      {"long", levelText(", \"fieldLength\": 300", 3), "its pitch is 300 long; the editor's are 40 to 200"},
      {"wide", levelText(", \"fieldWidth\": 400", 3), "its pitch is 400 wide; the editor's are 20 to 120"},
      {"daily", levelText(", \"daily\": \"2026-12-28\"", 3), "it is the daily level of 2026-12-28"},
      {"plain", levelText(", \"fieldLength\": 120", 5), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempDir dir("edit-beyond");
    ASSERT_TRUE(my_levels::save(dir.path(), c.name, c.text));
    const std::string before = read(my_levels::fileOf(dir.path(), c.name));

    engine::World world;
    EditorSession& s = editorSession();
    s.dataDir = dir.path();
    GameOptions o;
    o.headless = true;
    setUpGameWorld(world, o);
    world.loadScene(kHomeSceneNum);
    auto* my = world.findObjectOfType<MyLevelsCS>(true);
    ASSERT_NE(my, nullptr);
    my->DoOpen();
    world.frame(1.0f / 60.0f);
    ASSERT_EQ(my->entries().size(), 1u);
    my->DoEdit(0);
    world.frame(1.0f / 60.0f);
    ASSERT_EQ(world.currentScene(), kEditorScene);
    auto* editor = world.findObjectOfType<EditorCS>(true);
    ASSERT_NE(editor, nullptr);
    const std::string opened = s.message;
    editor->DoSave();

    const std::string copy = std::string(c.name) + " copy";
    if (*c.why) {
      EXPECT_NE(opened.find(c.why), std::string::npos) << opened;
      EXPECT_NE(opened.find("\"" + copy + "\""), std::string::npos) << opened;
      EXPECT_EQ(read(my_levels::fileOf(dir.path(), c.name)), before) << "Save wrote over the file";
      EXPECT_EQ(s.name, copy);
      auto saved = my_levels::load(dir.path(), copy);
      ASSERT_TRUE(saved) << saved.error().message();
      EXPECT_LE(saved->opponents.size(), kEditMaxOpponents);
    } else {
      EXPECT_EQ(opened, "Editing \"plain\"");
      EXPECT_EQ(s.name, c.name);
      auto saved = my_levels::load(dir.path(), c.name);
      ASSERT_TRUE(saved) << saved.error().message();
      EXPECT_EQ(saved->opponents.size(), 5u);
      EXPECT_EQ(saved->fieldLength, 120.0f);
      ASSERT_TRUE(saved->starPasses) << "the thresholds were dropped";
      EXPECT_EQ(saved->starPasses->third, 3);
      EXPECT_FALSE(std::filesystem::exists(my_levels::fileOf(dir.path(), copy)));
    }
  }
}

}  // namespace
