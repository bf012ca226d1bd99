// Stars of a play and the best stars kept per level: one for a goal, one more for each threshold
// the received passes exceed; only a better result is stored, under keys of its own, and it is
// there when the game starts again.
#include "game/services/level_stars.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "game/services/data_mr.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(LevelStars, OneForTheGoalAndOneForEachThresholdPassed) {
  struct Case {
    bool goal;
    int passes;
    std::optional<StarThresholds> t;
    int stars;
  };
  const StarThresholds t{1, 3};
  const Case cases[] = {
      {false, 9, t, 0},
      {true, 0, t, 1},
      {true, 1, t, 1},  // "more than": 1 is not more than 1
      {true, 2, t, 2},
      {true, 3, t, 2},
      {true, 4, t, 3},
      {true, 40, std::nullopt, 1},  // a level without thresholds gives a goal its star only
      {true, 1, StarThresholds{0, 5}, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(starsForPlay(c.goal, c.passes, c.t), c.stars) << c.goal << " " << c.passes;
}

struct SaveRun {
  explicit SaveRun(const std::filesystem::path& dir) {
    world.setStorage(std::make_unique<engine::Storage>(dir));
    world.createObject("DataMr").addComponent<DataMr>();
    world.flushAwake();
  }
  DataMr& data() { return *DataMr::instance(); }
  engine::World world;
};

TEST(LevelStars, OnlyTheBestIsKeptUnderItsOwnKeyAndOutlivesTheRun) {
  test_support::TempDir dir;
  {
    SaveRun run(dir.path());
    run.data().SavePlayResult(true, 3, 2004, 10);
    run.data().SaveLevelStars(3, 2);
    run.data().SaveLevelStars(3, 1);  // a worse play later
    run.data().SaveLevelStars(5, 3);
    run.data().SaveLevelStars(0, 3);  // no such level: ignored
    run.data().SaveLevelStars(31, 3);
    run.data().SaveLevelStars(7, 9);  // brought into range
    EXPECT_EQ(run.data().levelStars(3), 2);
    EXPECT_EQ(run.data().levelStars(7), 3);
    EXPECT_EQ(run.world.storage().loadInt("Stars_Lv03"), 2);
    // The progress keys are what the play result made them, untouched by the stars.
    EXPECT_EQ(run.world.storage().loadInt(DataMr::Key_maxClearedLv), 3);
    EXPECT_EQ(run.world.storage().loadInt(DataMr::Key_GoldAmount), 10);
    EXPECT_EQ(run.world.storage().loadInt(DataMr::Key_BestScore), 2004);
  }
  SaveRun again(dir.path());
  EXPECT_EQ(again.data().levelStars(3), 2);
  EXPECT_EQ(again.data().levelStars(5), 3);
  EXPECT_EQ(again.data().levelStars(4), 0);
  EXPECT_EQ(again.data().levelStars(0), 0);
}

TEST(LevelStars, ADailyPlayKeepsItsGoldAndTouchesNoLevelProgress) {
  test_support::TempDir dir;
  SaveRun run(dir.path());
  run.data().SaveDailyResult(7);
  EXPECT_EQ(run.data().goldAmount(), 7);
  EXPECT_EQ(run.world.storage().loadInt(DataMr::Key_GoldAmount), 7);
  EXPECT_FALSE(run.world.storage().hasKey(DataMr::Key_maxClearedLv));
  EXPECT_FALSE(run.world.storage().hasKey(DataMr::Key_BestScore));
}

}  // namespace
