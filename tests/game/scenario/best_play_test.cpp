// A level's best play, made the long way a player makes it (home, the loading scene, a display
// whose clock never gives a clean 1/60 s, the game in whole steps, a hand that wobbles while it
// holds the mouse down), is kept in the save; watching
// it from home gives the very same play, event for event, and changes no progress, gold or best.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/frame_steps.h"
#include "engine/app/input_script.h"
#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "engine/ui/ui.h"
#include "game/app/game_app.h"
#include "game/levels/play_code.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/match/play_flow.h"
#include "game/playscreen/play_ui.h"
#include "game/playscreen/result_dialog.h"
#include "game/scenes/best_play_watch.h"
#include "game/scenes/share_panel.h"
#include "game/scenes/share_play.h"
#include "game/services/best_plays.h"
#include "game/services/data_mr.h"
#include "game/services/loading.h"
#include "tests/game/scenario/play_events.h"

namespace {

using play_events::knownScript;
// Each watch of a run is recorded from its own level scene.
struct Recorder : play_events::Recorder {
  Recorder() { fromEachLevelScene = true; }
};

struct Saved {
  int gold, cleared, bestScore, stars;
  std::string best;
  bool operator==(const Saved&) const = default;
};

Saved saved(engine::World& w, int lv) {
  engine::Storage& s = w.storage();
  return {s.loadInt(DataMr::Key_GoldAmount), s.loadInt(DataMr::Key_maxClearedLv),
          s.loadInt(DataMr::Key_BestScore), s.loadInt(DataMr::StarsKey(lv)), s.loadText(BestPlayKey(lv))};
}

// Runs frames on an uneven display clock in whole steps of 1/60 s, `input` fed in each step,
// until `done` or the frame cap.
template <class Input, class Done>
void runFrames(engine::World& world, Input input, Done done, int cap = 3000) {
  engine::FrameSteps steps(1.0f / 60.0f);
  const float clock[] = {0.0171f, 0.0158f, 0.0203f, 0.0121f, 0.0169f};
  for (int frame = 0; frame < cap && !done(); ++frame) {
    const int n = steps.take(clock[frame % 5]);
    for (int s = 0; s < n; ++s)
      world.frame(steps.step(), [&] {
        input();
        engine::UiSystem::processInput();
      });
  }
}

}  // namespace

TEST(BestPlay, AKeptBestPlayWatchedFromHomeIsTheSamePlayAndChangesNothing) {
  constexpr int kLevel = 3;
  engine::Result<engine::InputScript> known = engine::InputScript::parse(knownScript(kLevel), "known");
  ASSERT_TRUE(known) << known.error().message();

  engine::World world;
  Recorder made;
  GameEvents::setSink(world, made.sink());
  GameOptions o;
  o.headless = true;
  o.seed = 91;
  setUpGameWorld(world, o);
  world.setStorage(engine::Storage::inMemoryStore());
  world.loadScene(kHomeSceneNum);
  for (int i = 0; i < 30; ++i) world.frame(1.0f / 60.0f);
  ASSERT_NE(DataMr::instance(), nullptr);
  // The player's uniforms: the kept play carries them, and a watch gives them back after.
  DataMr::instance()->addRunSpeedFromTopU(1.0f);
  DataMr::instance()->addRunSpeedFromBottumU(0.25f);
  ASSERT_TRUE(LoadingCS::GoToScene(sceneOfLevel(kLevel), LoadingCS::Route::ThroughLoading, &world));

  engine::InputScript script = *known;
  bool inLevel = false;
  double levelStart = 0.0;
  SharePlayCS* share = nullptr;
  runFrames(
      world,
      [&] {
        if (!inLevel && world.currentScene() == sceneOfLevel(kLevel)) {
          inLevel = true;
          levelStart = world.time().exactUnscaledTime - static_cast<double>(world.time().unscaledDeltaTime);
          if (BallCS* b = world.findObjectOfType<BallCS>(true)) script.groundY = b->fieldGroudPosY;
        }
        if (inLevel) script.feed(world, static_cast<float>(world.time().exactUnscaledTime - levelStart));
        // A hand on the mouse never holds still: while a press is held the pointer wanders a
        // pixel or two every frame, moves the play keeps only now and then.
        engine::Input& in = world.input();
        if (inLevel && in.pointerCount() > 0 && in.pointer(0).phase != engine::PointerPhase::Ended) {
          const engine::Vec2 at = in.pointer(0).position;
          const float wobble = static_cast<float>(world.time().frameCount % 5) - 2.0f;
          in.mouseMove(engine::Vec2(at.x + wobble, static_cast<float>(in.screenHeight()) - at.y - wobble));
        }
      },
      [&] {
        share = world.findObjectOfType<SharePlayCS>(true);
        return share && !share->code().empty();
      });
  ASSERT_TRUE(share && !share->code().empty()) << "the goal offered no play code";
  EXPECT_TRUE(share->keptAsBest());
  const PlayFlowCS* flow = world.findObjectOfType<PlayFlowCS>(true);
  ASSERT_NE(flow, nullptr);
  const std::optional<BestPlay> best = LoadBestPlay(world, kLevel);
  ASSERT_TRUE(best);
  EXPECT_EQ(best->code, share->code());
  EXPECT_EQ(best->stars, flow->stars());
  EXPECT_EQ(best->passes, flow->receivedPasses());
  EXPECT_LT(best->code.size(), 1000u) << "a few hundred bytes";
  const std::vector<std::string> played = made.relative();
  const Saved before = saved(world, kLevel);
  EXPECT_GT(before.gold, 0);

  // Home, then Watch best as the level map asks for it.
  LoadingCS::GoToScene(kHomeSceneNum, LoadingCS::Route::Direct, &world);
  for (int i = 0; i < 10; ++i) world.frame(1.0f / 60.0f);
  ASSERT_TRUE(HasBestPlayIn(world, kLevel));
  made.events.clear();
  ASSERT_TRUE(WatchBestPlay(kLevel, &world));
  bool captionSeen = false, pauseSeen = false;
  runFrames(
      world, [] {},
      [&] {
        if (const WatchBestCS* watch = world.findObjectOfType<WatchBestCS>(true)) {
          captionSeen = captionSeen || (watch->go_caption.get() && watch->go_caption->activeInHierarchy());
          pauseSeen = pauseSeen || (watch->go_pauseBtn.get() && watch->go_pauseBtn->activeInHierarchy());
        }
        return made.has("result");
      });
  ASSERT_TRUE(made.has("result")) << "the watched play never ended";
  for (int i = 0; i < 30; ++i) world.frame(1.0f / 60.0f);
  const std::vector<std::string> watched = made.relative();
  ASSERT_EQ(watched.size(), played.size());
  for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(watched[i], played[i]) << "event " << i;
  EXPECT_TRUE(captionSeen);
  EXPECT_FALSE(pauseSeen) << "a pause would only stop the film";

  // A replay: nothing stored, no new best, and the dialog says whose play it was.
  EXPECT_EQ(saved(world, kLevel), before);
  const PlayFlowCS* watchedFlow = world.findObjectOfType<PlayFlowCS>(true);
  ASSERT_NE(watchedFlow, nullptr);
  EXPECT_TRUE(watchedFlow->watchedReplay);
  EXPECT_EQ(watchedFlow->stars(), best->stars);
  const ResultDialogCS* dialog = world.findObjectOfType<ResultDialogCS>(true);
  ASSERT_NE(dialog, nullptr);
  ASSERT_NE(dialog->UI_lv.get(), nullptr);
  EXPECT_EQ(dialog->UI_lv->text, "Best play of level 3");
  // And it can be sent on, as the play's own result offered it.
  WatchBestCS* watch = world.findObjectOfType<WatchBestCS>(true);
  ASSERT_NE(watch, nullptr);
  ASSERT_NE(watch->go_shareBtn.get(), nullptr);
  EXPECT_TRUE(watch->go_shareBtn->activeInHierarchy());
  watch->DoSharePlay();
  ASSERT_NE(watch->share.get(), nullptr);
  EXPECT_TRUE(watch->share->isOpen());
  EXPECT_EQ(watch->share->code(), best->code);

  // Home again: the player's uniforms are back for their next play.
  LoadingCS::GoToScene(kHomeSceneNum, LoadingCS::Route::Direct, &world);
  world.frame(1.0f / 60.0f);
  ASSERT_NE(DataMr::instance(), nullptr);
  EXPECT_EQ(DataMr::instance()->addRunSpeedFromTopU(), 1.0f);
  EXPECT_EQ(DataMr::instance()->addRunSpeedFromBottumU(), 0.25f);
}

TEST(BestPlay, APressOfThePlayerEndsTheWatchAtHome) {
  engine::World world;
  GameOptions o;
  o.headless = true;
  setUpGameWorld(world, o);
  world.setStorage(engine::Storage::inMemoryStore());
  engine::Result<engine::InputScript> known = engine::InputScript::parse(knownScript(1), "known");
  ASSERT_TRUE(known);
  engine::Result<LevelFile> lv = loadBundledLevel(1);
  ASSERT_TRUE(lv);
  engine::Result<std::string> code = playCode(*lv, 5, *known);
  ASSERT_TRUE(code) << code.error().message();
  ASSERT_TRUE(KeepBestPlay(world, 1, 1, 0, *code));
  ASSERT_TRUE(WatchBestPlay(1, &world));
  int frames = 0;
  runFrames(
      world, [] {}, [&] { return world.findObjectOfType<WatchBestCS>(true) != nullptr && ++frames > 20; });
  ASSERT_NE(world.findObjectOfType<WatchBestCS>(true), nullptr);
  EXPECT_TRUE(world.input().devicesHeld());
  // A click of the player's own, as the backend notes it while the devices are held.
  world.frame(1.0f / 60.0f, [&] { world.input().heldDevicePress(); });
  runFrames(
      world, [] {}, [&] { return world.currentScene() == kHomeSceneNum; }, 600);
  EXPECT_EQ(world.currentScene(), kHomeSceneNum);
  EXPECT_EQ(world.afterInputHook, nullptr) << "the watch's input feed went with it";
  EXPECT_FALSE(world.input().devicesHeld());
}
