// The progress store on a real save file: first start, what a play result changes and stores,
// gold spent and rewarded, level trimming, one store for the whole run, and progress that is
// still there when the game starts again.
#include "game/services/data_mr.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "game/app/build_list.h"
#include "game/match/play_flow.h"
#include "game/playscreen/play_ui.h"
#include "game/playscreen/result_dialog.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using test_support::TempDir;

// A world on a save folder with one store in it, as a game run would have.
struct GameRun {
  explicit GameRun(const fs::path& dir) {
    world.setStorage(std::make_unique<engine::Storage>(dir));
    world.createObject("DataMr").addComponent<DataMr>();
    world.flushAwake();
  }
  engine::Storage& saves() { return world.storage(); }
  DataMr& data() { return *DataMr::instance(); }
  engine::World world;
};

}  // namespace

TEST(DataMr, AFreshDeviceStartsWithNothingAndLevelOneOpen) {
  TempDir dir;
  GameRun run(dir.path());
  ASSERT_NE(DataMr::instance(), nullptr);
  EXPECT_EQ(run.data().goldAmount(), 0);
  EXPECT_EQ(run.data().bestScore(), 0);
  EXPECT_EQ(run.data().openedMaxLv(), 1);
  EXPECT_FALSE(run.saves().hasKey(DataMr::Key_GoldAmount)) << "nothing is written just by starting";
}

TEST(DataMr, PlayResultsAddGoldRaiseTheClearedLevelAndTheBestScore) {
  struct Play {
    bool cleared;
    int lv, score, gold;
    int wantGold, wantCleared, wantOpened, wantBest;
  };
  const Play plays[] = {
      {false, 1, 3, 0, 0, 0, 1, 3},        // a lost play stores gold 0 and can set the best score
      {true, 7, 2, 5, 5, 7, 8, 3},         // clearing 7 opens 8; a lower score leaves the best
      {true, 3, 9, 2, 7, 7, 8, 9},         // clearing a lower level never lowers it
      {false, 8, 9, 4, 11, 7, 8, 9},       // lost: gold still counts; an equal score changes nothing
      {true, 29, 10, 0, 11, 29, 30, 10},   // after 29, level 30 is open
      {true, 30, 12, 10, 21, 30, 30, 12},  // after 30 it stays 30
  };
  TempDir dir;
  GameRun run(dir.path());
  for (const Play& p : plays) {
    run.data().SavePlayResult(p.cleared, p.lv, p.score, p.gold);
    SCOPED_TRACE("level " + std::to_string(p.lv));
    EXPECT_EQ(run.data().goldAmount(), p.wantGold);
    EXPECT_EQ(run.data().clearedMaxLv(), p.wantCleared);
    EXPECT_EQ(run.data().openedMaxLv(), p.wantOpened);
    EXPECT_EQ(run.data().bestScore(), p.wantBest);
    // Stored as it changed.
    EXPECT_EQ(run.saves().loadInt(DataMr::Key_GoldAmount, -1), p.wantGold);
    EXPECT_EQ(run.saves().loadInt(DataMr::Key_maxClearedLv, 0), p.wantCleared);
    EXPECT_EQ(run.saves().loadInt(DataMr::Key_BestScore, 0), p.wantBest);
  }
}

TEST(DataMr, SpendingNeverGoesBelowZeroAndEachRewardAddsAThousand) {
  TempDir dir;
  GameRun run(dir.path());
  run.data().SavePlayResult(false, 1, 0, 300);
  run.data().SpendGold(500);
  EXPECT_EQ(run.data().goldAmount(), 0);
  EXPECT_EQ(run.saves().loadInt(DataMr::Key_GoldAmount, -1), 0);
  run.data().RewardedAdAddGold();
  run.data().RewardedAdAddGold();
  EXPECT_EQ(run.data().goldAmount(), 2000);
  EXPECT_EQ(run.saves().loadInt(DataMr::Key_GoldAmount, -1), 2000);
  run.data().SpendGold(1500);
  EXPECT_EQ(run.saves().loadInt(DataMr::Key_GoldAmount, -1), 500);
}

TEST(DataMr, TrimPlayLvKeepsLevelsBetweenOneAndThirty) {
  const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {17, 17}, {30, 30}, {31, 30}};
  for (auto [in, out] : cases) EXPECT_EQ(DataMr::TrimPlayLv(in), out) << in;
}

// The progress of one run is what the next run starts with.
TEST(DataMr, ProgressIsThereWhenTheGameStartsAgain) {
  TempDir dir;
  {
    GameRun run(dir.path());
    run.data().SavePlayResult(true, 4, 21, 37);
  }
  EXPECT_EQ(DataMr::instance(), nullptr) << "the store goes with its world";
  GameRun again(dir.path());
  EXPECT_EQ(again.data().goldAmount(), 37);
  EXPECT_EQ(again.data().bestScore(), 21);
  EXPECT_EQ(again.data().openedMaxLv(), 5);
}

// One store for the whole run: the one made first survives scene loads, and the copies later
// scenes bring remove themselves without reading the saves again.
TEST(DataMr, TheFirstStoreLivesOnAndLaterCopiesGo) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  DataMr* first = DataMr::instance();
  ASSERT_NE(first, nullptr);
  first->SavePlayResult(true, 2, 5, 9);
  ctx.world().storage().saveInt(DataMr::Key_GoldAmount, 1);  // a copy reading the saves would see 1
  ctx.world().loadScene(sceneOfLevel(3));
  ctx.step();
  EXPECT_EQ(DataMr::instance(), first);
  EXPECT_EQ(DataMr::instance()->goldAmount(), 9);
  int stores = 0;
  stores = static_cast<int>(ctx.world().findObjectsOfType<DataMr>(true).size());
  EXPECT_EQ(stores, 1);
}

// A scored play through the real level: the play flow stores it, and the next run opens the
// next level and shows it the way the result dialog does.
TEST(DataMr, AScoredPlayIsStoredAndOpensTheNextLevel) {
  TempDir dir;
  PlayTestContext::Options o;
  o.dataDir = dir.path().string();
  {
    PlayTestContext ctx(1, o);
    ASSERT_TRUE(ctx.built());
    ctx.runFrames(5);
    ctx.tapPitch(0.0f, 84.0f);
    ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("result") > 0; }, 6.0f));
    ASSERT_EQ(ctx.last("result")->at("end"), "Goalin");
  }
  GameRun again(dir.path());
  EXPECT_EQ(again.data().clearedMaxLv(), 1);
  EXPECT_EQ(again.data().openedMaxLv(), 2);
  EXPECT_GE(again.data().bestScore(), 0);
}

// Losing a level never cleared: the next level is not open, so the dialog offers no next.
TEST(DataMr, TheResultDialogOffersOnlyAnOpenNextLevel) {
  for (bool clearedBefore : {false, true}) {
    PlayTestContext ctx(5);
    ASSERT_TRUE(ctx.built());
    DataMr::instance()->SavePlayResult(true, clearedBefore ? 5 : 4, 0, 0);
    ResultDialogCS* d = ctx.ui().go_resultGroup->getComponent<ResultDialogCS>();
    d->DoShowResult(5, ResultDialogCS::PlayEndType::BallLose, 0, 0);
    EXPECT_EQ(d->go_nextBtn->activeSelf(), clearedBefore) << "cleared before: " << clearedBefore;
  }
}

TEST(DataMr, UniformBonusesAddToTheRunningSpeedWithoutTheBall) {
  PlayTestContext plain(1);
  ASSERT_TRUE(plain.built());
  plain.step();  // the ball lays out the units as the play starts
  ASSERT_NE(plain.unit(1), nullptr);
  const float base = plain.unit(1)->noOwnedRunSpeed();
  DataMr::instance()->addRunSpeedFromTopU(1.0f);
  DataMr::instance()->addRunSpeedFromBottumU(2.0f);
  plain.world().loadScene(sceneOfLevel(1));  // the bonuses are read as the units are set up
  plain.step();
  ASSERT_NE(plain.unit(1), nullptr);
  EXPECT_FLOAT_EQ(plain.unit(1)->noOwnedRunSpeed(), base + 3.0f);
}

// Values the game never writes (a save edited by hand, or from a broken build) are brought into
// range as they are read, and the log names the file and the key.
TEST(DataMr, StoredValuesOutOfRangeAreClampedAndLogged) {
  struct Case {
    const char* key;
    int32_t stored;
    int32_t gold, best, cleared;
  };
  const Case cases[] = {
      {DataMr::Key_GoldAmount, -500, 0, 0, 0},
      {DataMr::Key_maxClearedLv, 1000, 0, 0, 30},
      {DataMr::Key_maxClearedLv, -5, 0, 0, 0},
      {DataMr::Key_BestScore, -7, 0, 0, 0},
      {DataMr::Key_GoldAmount, 2147483647, 2147483647, 0, 0},  // in range: read as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
    TempDir dir;
    engine::Storage(dir.path()).saveInt(c.key, c.stored);
    engine::LogCapture log;
    GameRun run(dir.path());
    EXPECT_EQ(run.data().goldAmount(), c.gold);
    EXPECT_EQ(run.data().bestScore(), c.best);
    EXPECT_EQ(run.data().clearedMaxLv(), c.cleared);
    EXPECT_GE(run.data().openedMaxLv(), 1);
    EXPECT_LE(run.data().openedMaxLv(), DataMr::LIMIT_LEVEL);
    const bool clamped = c.stored != 2147483647;
    EXPECT_EQ(log.contains(run.saves().file().string()), clamped) << log.text();
    EXPECT_EQ(log.contains(std::string("key \"") + c.key + "\""), clamped) << log.text();
    // The next play counts from the clamped value.
    if (c.gold == 0) {
      run.data().SavePlayResult(false, 2, 0, 4);
      EXPECT_EQ(run.data().goldAmount(), 4);
      EXPECT_EQ(run.saves().loadInt(DataMr::Key_GoldAmount), 4);
    }
  }
}

namespace {
// SQLite's file change counter (big-endian, at byte 24 of the header): one more for every
// transaction that changed the file.
uint32_t fileChanges(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char b[28] = {};
  in.read(reinterpret_cast<char*>(b), sizeof b);
  return in ? (uint32_t{b[24]} << 24) | (uint32_t{b[25]} << 16) | (uint32_t{b[26]} << 8) | b[27] : 0;
}
}  // namespace

// The end of a play changes gold, the cleared level, the best score and the stars (and the device's
// board when signed in). They reach the file in one transaction: a kill can come between any two
// writes, and must never keep some of them.
TEST(DataMr, APlaysEndReachesTheFileInOneTransaction) {
  TempDir dir;
  PlayTestContext::Options o;
  o.dataDir = dir.path().string();
  const fs::path file = dir.path() / "orcpass.sqlite";
  {
    PlayTestContext ctx(2, o);
    ASSERT_TRUE(ctx.built());
    std::ifstream known(std::string(ORC_CONTENT_DIR) + "/../tests/e2e/data/events/level02.script");
    std::stringstream script;
    script << known.rdbuf();
    ASSERT_FALSE(script.str().empty());
    ctx.setScript(script.str());
    ctx.world().storage().saveInt("before", 1);  // the file exists with the schema
    const uint32_t before = fileChanges(file);
    ASSERT_GT(before, 0u);
    ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("result") > 0; }, 10.0f));
    ASSERT_EQ(ctx.last("result")->at("end"), "Goalin");
    EXPECT_EQ(fileChanges(file), before + 1);
  }
  // All four changed, so each was a write of its own before.
  GameRun again(dir.path());
  EXPECT_GT(again.data().goldAmount(), 0);
  EXPECT_EQ(again.data().clearedMaxLv(), 2);
  EXPECT_GT(again.data().bestScore(), 0);
  EXPECT_GE(again.data().levelStars(2), 1);
}

TEST(DataMr, StoredStarsOutsideNoneToThreeAreClampedAndLogged) {
  struct Case {
    int32_t stored;
    int32_t read;  // what the level shows
    int earned;    // stars of the next play on it
    int32_t kept;  // stored after that play
  };
  const Case cases[] = {
      {7, 3, 2, 7},  // read as 3: two stars are no better, and nothing is written
      {2147483647, 3, 3, 2147483647},
      {-2, 0, 1, 1},  // read as 0: one star is better and is stored
      {-2147483647 - 1, 0, 0, -2147483647 - 1},
      {2, 2, 3, 3},  // in range: read as it is
  };
  constexpr int kLevel = 7;
  const std::string key = DataMr::StarsKey(kLevel);
  for (const Case& c : cases) {
    SCOPED_TRACE(key + " = " + std::to_string(c.stored));
    TempDir dir;
    engine::Storage(dir.path()).saveInt(key.c_str(), c.stored);
    engine::LogCapture log;
    GameRun run(dir.path());
    EXPECT_EQ(run.data().levelStars(kLevel), c.read);
    EXPECT_EQ(run.data().levelStars(kLevel + 1), 0) << "another level's stars are its own";
    const bool clamped = c.stored != c.read;
    EXPECT_EQ(log.contains("key \"" + key + "\""), clamped) << log.text();
    EXPECT_EQ(log.contains("read as " + std::to_string(c.read)), clamped) << log.text();
    run.data().SaveLevelStars(kLevel, c.earned);
    EXPECT_EQ(run.data().levelStars(kLevel), std::max(c.read, c.earned));
    EXPECT_EQ(run.saves().loadInt(key.c_str()), c.kept);
  }
}
