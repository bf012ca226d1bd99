// A proof's play runs in a world of its own and reaches nothing of the run: the run's world keeps
// its event sink and hears nothing of the play, and the play's run managers go with its world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/levels/level_file.h"
#include "game/match/game_events.h"
#include "game/proof/candidate_plays.h"
#include "game/proof/play_runner.h"
#include "game/services/data_mr.h"
#include "game/services/sound_manager.h"

TEST(PlayRunnerWorld, APlayReachesNothingOfTheRun) {
  auto lv = parseLevelFile(R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] },
    "opponents": [ { "kind": "GoalKeeperCS", "position": [0, 0.05, 70] } ] })",
                           "open.json");
  ASSERT_TRUE(lv.ok()) << lv.error().message();
  const auto level = std::make_shared<const LevelFile>(*lv);

  engine::World run;
  std::vector<std::string> heard;
  GameEvents::setSink(run, [&heard](const std::string& line) { heard.push_back(line); });

  const play_search::PlayResult r = play_search::runPlay(level, play_search::candidatePlays(0).front(), 1);
  ASSERT_TRUE(r.buildError.empty()) << r.buildError;
  EXPECT_FALSE(r.ending.empty()) << "the play ran to an end";
  EXPECT_TRUE(heard.empty()) << heard.front();

  EXPECT_EQ(&engine::World::current(), &run);
  EXPECT_EQ(DataMr::instance(), nullptr) << "the play's store went with its world";
  EXPECT_EQ(SoundManager::instance(), nullptr);
  GameEvents::emit("after_the_play");
  ASSERT_EQ(heard.size(), 1u) << "the run's sink is still there after the play";
  EXPECT_NE(heard[0].find("after_the_play"), std::string::npos);
}
