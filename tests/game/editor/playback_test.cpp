// A check's first clearing play shown again in the custom level scene scores as it did when the
// checker found it: the same seed, the same input at the same frames.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/app/game_app.h"
#include "game/editor/editor_session.h"
#include "game/match/ball.h"
#include "game/match/play_flow.h"
#include "game/proof/level_check.h"
#include "game/proof/play_runner.h"

namespace {

TEST(EditorPlaybackTest, TheFirstClearingPlayScoresWhenShownAgain) {
  const std::string text = R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] },
    "opponents": [ { "kind": "GoalKeeperCS", "position": [0, 0.05, 70] },
                   { "kind": "OppUnit1CS", "position": [6, 0.05, 30] } ] })";
  auto lv = parseLevelFile(text, "shown.json");
  ASSERT_TRUE(lv.ok());
  auto level = std::make_shared<const LevelFile>(*lv);
  const level_check::Report r = level_check::checkLevel(level, {2, 2});
  ASSERT_EQ(r.outcome, level_check::Report::Outcome::Clearable) << level_check::verdictText(r);

  {
    engine::World world;
    EditorSession& s = editorSession();
    s.playLevel = level;
    s.testPlaying = true;
    s.playbackScript = r.script;
    s.playbackSeed = static_cast<uint32_t>(r.seed);
    GameOptions o;
    o.headless = true;
    setUpGameWorld(world, o);
    world.random().seed(12345);  // whatever came before, the scene seeds itself
    world.loadScene(kCustomLevelScene);
    EXPECT_FLOAT_EQ(world.time().forcedFrameTime, play_search::kFrameTime);
    BallCS* ball = world.findObjectOfType<BallCS>(true);
    ASSERT_NE(ball, nullptr);
    for (int i = 0; i < 60 * 20 && ball->currState() != BallStateType::GoalIn; ++i)
      world.frame(world.time().forcedFrameTime, [] { engine::UiSystem::processInput(); });
    EXPECT_EQ(ball->currState(), BallStateType::GoalIn);

    // Leaving the scene gives the window its own clock back.
    world.loadScene(kEditorScene);
    EXPECT_EQ(world.time().forcedFrameTime, 0.0f);
  }
}

}  // namespace
