// The level scene builds report to the log of their own build list: each build sets the latest
// outcome (a failure in one build does not linger into the next), a failure is logged only while
// logging is on, and two worlds' build lists never see each other's failures.
#include "game/app/build_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/levels/level_file.h"

namespace {

// Level 3 as made in code, with an opponent the builder cannot place: it has no kind.
std::shared_ptr<const LevelFile> levelWithAKindlessOpponent() {
  auto lv = std::make_shared<LevelFile>();
  lv->source = "made-in-test.json";
  lv->lvNum = 3;
  OpponentSpec nobody;
  nobody.where = "opponents[0]";
  lv->opponents.push_back(nobody);
  return lv;
}

TEST(SceneBuildLog, EachLevelBuildSetsTheLatestOutcome) {
  struct Step {
    int level;
    bool logErrors;
    bool ok;
    bool logged;
  };
  const Step steps[] = {
      {3, true, false, true},    // the bad override fails, and says so in the log
      {2, true, true, false},    // the next good build clears the failure
      {3, false, false, false},  // quiet: the caller prints the error itself
      {3, true, false, true},
  };
  engine::World w;
  auto log = std::make_shared<SceneBuildLog>();
  w.setBuildList(makeBuildList(levelWithAKindlessOpponent(), log));
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "level " << s.level << ", logging " << s.logErrors);
    log->logErrors = s.logErrors;
    engine::LogCapture captured;
    w.loadScene(sceneOfLevel(s.level));
    ASSERT_EQ(log->latest.ok(), s.ok);
    if (!s.ok) {
      EXPECT_EQ(log->latest.error().message(),
                "made-in-test.json: field \"opponents[0].kind\": no opponent kind");
    }
    EXPECT_EQ(captured.contains("no opponent kind"), s.logged) << captured.text();
  }
}

TEST(SceneBuildLog, AFailureStaysWithItsOwnBuildList) {
  engine::World bad;
  engine::World good;
  auto badLog = std::make_shared<SceneBuildLog>();
  auto goodLog = std::make_shared<SceneBuildLog>();
  badLog->logErrors = goodLog->logErrors = false;
  bad.setBuildList(makeBuildList(levelWithAKindlessOpponent(), badLog));
  good.setBuildList(makeBuildList(nullptr, goodLog));
  bad.loadScene(sceneOfLevel(3));
  good.loadScene(sceneOfLevel(3));
  EXPECT_FALSE(badLog->latest.ok());
  EXPECT_TRUE(goodLog->latest.ok()) << "the bundled level 3 builds; the other world's failure is not its";
}

}  // namespace
