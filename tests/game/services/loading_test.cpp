// Scene trips: a level start and the way home pass through the loading scene, which shows for
// at least 0.25 s once the target is ready; replay and next level load directly.
#include "game/services/loading.h"

#include <gtest/gtest.h>

#include "game/app/build_list.h"
#include "game/match/play_flow.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

// Runs frames until the scene is `scene` and returns the game time that took (or -1).
float runUntilScene(PlayTestContext& ctx, int scene, float maxSeconds = 3.0f) {
  const float start = ctx.gameTime();
  if (!ctx.runUntil([&] { return ctx.world().currentScene() == scene; }, maxSeconds)) return -1.0f;
  return ctx.gameTime() - start;
}

}  // namespace

TEST(Loading, APlaySceneStartGoesThroughTheLoadingSceneToTheLevel) {
  const std::pair<int, int> cases[] = {{1, 2}, {30, 31}, {0, 2}, {-3, 2}, {12, 13}};
  for (auto [level, scene] : cases) {
    PlayTestContext ctx(1);
    ASSERT_TRUE(ctx.built());
    LoadingCS::LoadPlayScene(level);
    EXPECT_EQ(LoadingCS::s_loadSceneNum(), scene) << "level " << level;
    EXPECT_EQ(ctx.world().currentScene(), LoadingCS::LOADING_SCENE_NUM);
    const float took = runUntilScene(ctx, scene);
    EXPECT_GE(took, 0.25f) << "the loading scene stays up a moment once the level is ready";
    EXPECT_LT(took, 1.0f);
    EXPECT_EQ(ctx.flow().lvNum, scene - 1);
  }
}

TEST(Loading, TheLoadingSceneWithoutATargetGoesHome) {
  PlayTestContext ctx(3);
  ASSERT_TRUE(ctx.built());
  LoadingCS::s_loadSceneNum() = -1;
  ctx.world().loadScene(LoadingCS::LOADING_SCENE_NUM);
  EXPECT_GE(runUntilScene(ctx, LoadingCS::HOME_SCENE_NUM), 0.25f);
  EXPECT_EQ(LoadingCS::s_loadSceneNum(), LoadingCS::HOME_SCENE_NUM);

  LoadingCS::LoadPlayScene(3);
  ASSERT_GE(runUntilScene(ctx, 4), 0.0f);
  LoadingCS::LoadHomeScene();
  EXPECT_GE(runUntilScene(ctx, LoadingCS::HOME_SCENE_NUM), 0.25f);
}

TEST(Loading, NextAndReplayLoadDirectlyAndTheLastSceneReloadsItself) {
  const std::pair<int, int> cases[] = {{4, 6}, {30, 31}};  // level 4 is scene 5; level 30 is 31
  for (auto [level, next] : cases) {
    PlayTestContext ctx(level);
    ASSERT_TRUE(ctx.built());
    LoadingCS::LoadNextScene();
    EXPECT_EQ(ctx.world().currentScene(), next);
    EXPECT_EQ(ctx.flow().lvNum, next - 1);
    LoadingCS::LoadCurrentScene();
    EXPECT_EQ(LoadingCS::GetCurrentBuildIndex(), next);
  }
}

// The chosen target is the run's own: a world made later starts with none, so its loading scene
// goes home rather than to a level another run (a test's, a worker's proof) asked for.
TEST(Loading, TheTargetBelongsToItsWorld) {
  {
    PlayTestContext first(1);
    ASSERT_TRUE(first.built());
    LoadingCS::LoadPlayScene(7);
    EXPECT_EQ(LoadingCS::s_loadSceneNum(), 8);
  }
  PlayTestContext second(2);
  ASSERT_TRUE(second.built());
  EXPECT_EQ(LoadingCS::s_loadSceneNum(), -1);
  ASSERT_TRUE(LoadingCS::GoToScene(LoadingCS::LOADING_SCENE_NUM));
  EXPECT_GE(runUntilScene(second, LoadingCS::HOME_SCENE_NUM), 0.25f);
}

// Through the loading scene to a scene that is not a level (the editor's own scenes go this way).
TEST(Loading, ARouteThroughTheLoadingSceneReachesAnyScene) {
  PlayTestContext ctx(2);
  ASSERT_TRUE(ctx.built());
  ASSERT_TRUE(LoadingCS::GoToScene(5, LoadingCS::Route::ThroughLoading));
  EXPECT_EQ(ctx.world().currentScene(), LoadingCS::LOADING_SCENE_NUM);
  EXPECT_GE(runUntilScene(ctx, 5), 0.25f);
  EXPECT_EQ(ctx.flow().lvNum, 4);
}
