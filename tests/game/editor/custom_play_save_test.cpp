// A level of one's own, played from "My levels" or as the editor's test play, wins nothing that
// is kept: not gold, a cleared level, a best score nor stars, and the save file is not written at
// all, neither at the end of the play nor when the game quits after it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/app/input_script.h"
#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "game/app/game_app.h"
#include "game/editor/editor_session.h"
#include "game/levels/level_file.h"
#include "game/match/game_events.h"
#include "game/services/data_mr.h"
#include "game/services/scene_numbers.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(CustomPlaySave, APlayOfOnesOwnLevelLeavesTheSaveUntouched) {
  const std::string levelText = readAll(std::string(ORC_CONTENT_DIR) + "/levels/level02.json");
  const std::string knownPlay =
      readAll(std::string(ORC_CONTENT_DIR) + "/../tests/e2e/data/events/level02.script");
  ASSERT_FALSE(levelText.empty());
  ASSERT_FALSE(knownPlay.empty());
  for (const bool testPlay : {false, true}) {
    SCOPED_TRACE(testPlay ? "the editor's test play" : "a play from My levels");
    test_support::TempDir dir("custom");
    {
      // Level 1 cleared, some gold and a best score: a play of level 2 would raise every one.
      engine::Storage s(dir.path());
      s.saveInt(DataMr::Key_GoldAmount, 40);
      s.saveInt(DataMr::Key_maxClearedLv, 1);
      s.saveInt(DataMr::Key_BestScore, 3);
    }
    const fs::path file = dir.path() / "orcpass.sqlite";
    const std::string before = readAll(file);
    ASSERT_FALSE(before.empty());

    auto level = parseLevelFile(levelText, "My level.json");
    ASSERT_TRUE(level) << level.error().message();
    std::string result;
    {
      engine::World world;
      EditorSession& session = editorSession();
      session.playLevel = std::make_shared<const LevelFile>(std::move(*level));
      session.testPlaying = testPlay;
      GameEvents::setSink(world, [&](const std::string& line) {
        if (line.find("\"event\":\"result\"") != std::string::npos) result = line;
      });
      GameOptions o;
      o.headless = true;
      setUpGameWorld(world, o);
      world.setStorage(std::make_unique<engine::Storage>(dir.path()));
      world.random().seed(1);  // as the known play was found
      world.loadScene(kCustomLevelScene);
      engine::Result<engine::InputScript> script = engine::InputScript::parse(knownPlay, "level02.script");
      ASSERT_TRUE(script) << script.error().message();
      const float start = world.time().unscaledTime;
      for (int i = 0; i < 60 * 12 && result.empty(); ++i)
        world.frame(1.0f / 60.0f, [&] {
          script->feed(world, world.time().unscaledTime - start);
          engine::UiSystem::processInput();
        });
      ASSERT_FALSE(result.empty()) << "the play never ended";
      const nlohmann::json end = nlohmann::json::parse(result);
      ASSERT_EQ(end["end"], "Goalin") << result;
      ASSERT_GT(end["gained_gold"].get<int>(), 0) << "a play that earned gold, to be kept or not";
      ASSERT_NE(DataMr::instance(), nullptr);
      EXPECT_EQ(DataMr::instance()->goldAmount(), 40);
      EXPECT_EQ(DataMr::instance()->clearedMaxLv(), 1);
      EXPECT_EQ(DataMr::instance()->bestScore(), 3);
      EXPECT_EQ(DataMr::instance()->levelStars(2), 0);
      world.frame(1.0f / 60.0f);
      world.quit();  // the game closed on the result dialog
    }
    EXPECT_EQ(readAll(file), before) << "the save file was written";
  }
}
