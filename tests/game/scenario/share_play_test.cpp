// A play made the long way a player makes it (home first, the loading scene, a display whose
// clock never gives a clean 1/60 s) is offered as a play code on its result dialog, and that code
// alone, played in a fresh run, gives the very same play: every event, frame for frame.
#include "game/scenes/share_play.h"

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
#include "game/playscreen/play_record.h"
#include "game/playscreen/play_ui.h"
#include "game/scenes/play_world.h"
#include "game/services/best_plays.h"
#include "game/services/data_mr.h"
#include "game/services/loading.h"
#include "tests/game/scenario/play_events.h"

namespace {

using play_events::knownScript;
using play_events::Recorder;

// A play code played alone in a fresh run, as --play-code plays it: its events.
std::vector<std::string> replayedEvents(const PlayCode& play) {
  Recorder replayed;
  engine::World world;
  GameEvents::setSink(world, replayed.sink());
  GameOptions o;
  o.headless = true;
  o.seed = play.seed;
  setUpGameWorld(world, o, std::make_shared<const LevelFile>(play.level));
  world.setStorage(engine::Storage::inMemoryStore());
  usePlayBonuses(world, play.bonuses);
  world.loadScene(sceneOfLevel(play.level.lvNum));
  engine::InputScript script = play.script;
  if (BallCS* b = world.findObjectOfType<BallCS>(true)) script.groundY = b->fieldGroudPosY;
  for (int frame = 0; frame < 1200; ++frame)
    world.frame(1.0f / 60.0f, [&] {
      script.feed(world, world.time().unscaledTime);
      engine::UiSystem::processInput();
    });
  return replayed.relative();
}

}  // namespace

// The uniforms' bonuses are part of a play: the same input and seed with a faster team is another
// play, and each code plays back as itself.
TEST(SharePlay, ThePlayCodesBonusesMakeAnotherPlayOfTheSameInput) {
  // Level 1's known play: its team-mates run to take passes, so their speed shows in the play.
  engine::Result<engine::InputScript> known = engine::InputScript::parse(knownScript(1), "known");
  ASSERT_TRUE(known);
  engine::Result<LevelFile> lv = loadBundledLevel(1);
  ASSERT_TRUE(lv);
  engine::Result<std::string> plain = playCode(*lv, 9, *known), fast = playCode(*lv, 9, *known, {1.5f, 0.5f});
  ASSERT_TRUE(plain && fast);
  engine::Result<PlayCode> a = parsePlayCode(*plain), b = parsePlayCode(*fast);
  ASSERT_TRUE(a && b);
  // Played alone in a fresh run, as --play-code and #play= play it: the run's first scene brings
  // its store, and the code's bonuses must reach it too.
  const std::vector<std::string> slow = replayedEvents(*a), quick = replayedEvents(*b);
  ASSERT_GT(slow.size(), 3u);
  EXPECT_NE(slow, quick) << "the bonuses changed nothing in the play";
  EXPECT_EQ(replayedEvents(*b), quick) << "a code with bonuses plays back as itself";
}

// A shared play opened as --play-code or #play= opens it: a replay of someone's play, it stores
// nothing in the viewer's save; a Replay after it is the viewer's own play again.
TEST(SharePlay, ASharedPlayReplayedStoresNothing) {
  engine::Result<engine::InputScript> known = engine::InputScript::parse(knownScript(2), "known");
  ASSERT_TRUE(known);
  engine::Result<LevelFile> lv = loadBundledLevel(2);
  ASSERT_TRUE(lv);
  engine::Result<std::string> code = playCode(*lv, 9, *known);
  ASSERT_TRUE(code);
  engine::Result<PlayCode> play = parsePlayCode(*code);
  ASSERT_TRUE(play);
  Recorder seen;
  engine::World world;
  GameEvents::setSink(world, seen.sink());
  GameOptions o;
  o.headless = true;
  o.seed = play->seed;
  setUpGameWorld(world, o, std::make_shared<const LevelFile>(play->level));
  world.setStorage(engine::Storage::inMemoryStore());
  usePlayBonuses(world, play->bonuses);
  markSharedPlayReplay(world);
  world.loadScene(sceneOfLevel(2));
  engine::InputScript script = play->script;
  if (BallCS* b = world.findObjectOfType<BallCS>(true)) script.groundY = b->fieldGroudPosY;
  for (int frame = 0; frame < 1200; ++frame)
    world.frame(1.0f / 60.0f, [&] {
      script.feed(world, world.time().unscaledTime);
      engine::UiSystem::processInput();
    });
  ASSERT_TRUE(std::any_of(seen.events.begin(), seen.events.end(),
                          [](const nlohmann::json& e) { return e["event"] == "goal"; }));
  const PlayFlowCS* flow = world.findObjectOfType<PlayFlowCS>(true);
  ASSERT_NE(flow, nullptr);
  EXPECT_TRUE(flow->isResultStored());
  engine::Storage& s = world.storage();
  for (const std::string& key : {std::string(DataMr::Key_GoldAmount), std::string(DataMr::Key_maxClearedLv),
                                 std::string(DataMr::Key_BestScore), DataMr::StarsKey(2), BestPlayKey(2)})
    EXPECT_FALSE(s.hasKey(key)) << key;
  LoadingCS::GoToScene(sceneOfLevel(2), LoadingCS::Route::Direct, &world);
  world.frame(1.0f / 60.0f);
  const PlayFlowCS* again = world.findObjectOfType<PlayFlowCS>(true);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->watchedReplay) << "the replay after it is the viewer's own play";
}

TEST(SharePlay, APlayMadeFromHomeOnAnUnevenClockReplaysFromItsCodeEventForEvent) {
  constexpr int kLevel = 2;
  engine::Result<engine::InputScript> known = engine::InputScript::parse(knownScript(kLevel), "known");
  ASSERT_TRUE(known) << known.error().message();

  std::string code;
  Recorder made;
  {
    engine::World world;
    GameEvents::setSink(world, made.sink());
    GameOptions o;
    o.headless = true;
    o.seed = 77;
    setUpGameWorld(world, o);
    world.setStorage(engine::Storage::inMemoryStore());
    world.loadScene(kHomeSceneNum);
    // A display whose frames come at uneven times; the game goes in whole steps of 1/60 s.
    engine::FrameSteps steps(1.0f / 60.0f);
    const float clock[] = {0.0171f, 0.0158f, 0.0203f, 0.0121f, 0.0169f};
    bool inLevel = false;
    double levelStart = 0.0;
    engine::InputScript script = *known;
    for (int frame = 0; frame < 3000 && code.empty(); ++frame) {
      if (frame == 40) {
        // Uniform bonuses, as home sets them for a play: the code carries them.
        ASSERT_NE(DataMr::instance(), nullptr);
        DataMr::instance()->addRunSpeedFromTopU(1.5f);
        DataMr::instance()->addRunSpeedFromBottumU(0.5f);
        ASSERT_TRUE(LoadingCS::GoToScene(sceneOfLevel(kLevel), LoadingCS::Route::ThroughLoading, &world));
      }
      const int n = steps.take(clock[frame % 5]);
      for (int s = 0; s < n; ++s)
        world.frame(steps.step(), [&] {
          // The known play's presses, at their times from the level's first frame: a player's
          // hand on the mouse, through the same input layer.
          if (!inLevel && world.currentScene() == sceneOfLevel(kLevel)) {
            inLevel = true;
            levelStart = world.time().exactUnscaledTime - static_cast<double>(world.time().unscaledDeltaTime);
            if (BallCS* b = world.findObjectOfType<BallCS>(true)) script.groundY = b->fieldGroudPosY;
          }
          if (inLevel) script.feed(world, static_cast<float>(world.time().exactUnscaledTime - levelStart));
          engine::UiSystem::processInput();
        });
      if (SharePlayCS* sp = world.findObjectOfType<SharePlayCS>(true); sp && !sp->code().empty())
        code = sp->code();
    }
    ASSERT_TRUE(inLevel) << "the level never loaded";
  }
  ASSERT_FALSE(code.empty()) << "no play code was offered after the goal";
  ASSERT_GT(made.events.size(), 5u);

  engine::Result<PlayCode> play = parsePlayCode(code);
  ASSERT_TRUE(play) << play.error().message();
  EXPECT_EQ(play->bonuses.runSpeedTop, 1.5f);
  EXPECT_EQ(play->bonuses.runSpeedBottom, 0.5f);
  Recorder replayed;
  {
    engine::World world;
    GameEvents::setSink(world, replayed.sink());
    GameOptions o;
    o.headless = true;
    o.seed = play->seed;
    setUpGameWorld(world, o, std::make_shared<const LevelFile>(play->level));
    world.setStorage(engine::Storage::inMemoryStore());
    usePlayBonuses(world, play->bonuses);
    world.loadScene(sceneOfLevel(play->level.lvNum));
    engine::InputScript script = play->script;
    if (BallCS* b = world.findObjectOfType<BallCS>(true)) script.groundY = b->fieldGroudPosY;
    for (int frame = 0; frame < 1200; ++frame)
      world.frame(1.0f / 60.0f, [&] {
        script.feed(world, world.time().unscaledTime);
        engine::UiSystem::processInput();
      });
  }
  const std::vector<std::string> a = made.relative(), b = replayed.relative();
  ASSERT_GE(b.size(), a.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "event " << i;
  EXPECT_NE(std::find_if(a.begin(), a.end(),
                         [](const std::string& e) { return e.find("\"goal\"") != std::string::npos; }),
            a.end());
}

TEST(SharePlay, APlayWhoseFramesFollowedAClockIsNotOffered) {
  // Frames of the clock's own lengths, as a desktop window takes them: the same input at 1/60 s a
  // frame would make another play, so no code is offered though the play scores.
  engine::Result<engine::InputScript> known = engine::InputScript::parse(knownScript(2), "known");
  ASSERT_TRUE(known);
  Recorder made;
  engine::World world;
  GameEvents::setSink(world, made.sink());
  GameOptions o;
  o.headless = true;
  setUpGameWorld(world, o);
  world.setStorage(engine::Storage::inMemoryStore());
  world.loadScene(sceneOfLevel(2));
  engine::InputScript script = *known;
  if (BallCS* b = world.findObjectOfType<BallCS>(true)) script.groundY = b->fieldGroudPosY;
  const float clock[] = {0.0171f, 0.0158f, 0.0163f, 0.0169f};
  bool resultShown = false;
  for (int frame = 0; frame < 1200 && !resultShown; ++frame) {
    world.frame(clock[frame % 4], [&] {
      script.feed(world, world.time().unscaledTime);
      engine::UiSystem::processInput();
    });
    resultShown = std::any_of(made.events.begin(), made.events.end(),
                              [](const nlohmann::json& e) { return e["event"] == "result"; });
  }
  ASSERT_TRUE(resultShown);
  for (int frame = 0; frame < 5; ++frame) world.frame(1.0f / 60.0f);
  SharePlayCS* sp = world.findObjectOfType<SharePlayCS>(true);
  ASSERT_NE(sp, nullptr);
  EXPECT_TRUE(sp->code().empty());
  ASSERT_NE(sp->record.get(), nullptr);
  EXPECT_FALSE(sp->record->shareable());
}
