// The level music across a pause, in a real level scene: the pause (the pause area, or the window
// losing focus, which takes the same path) stops the loop, and resuming brings it back.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "game/playscreen/play_ui.h"
#include "game/services/sound_manager.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

// The loop voice is the source playing the level music; null when none is.
engine::AudioSource* levelLoopPlaying(engine::World& w) {
  for (engine::AudioSource* s : w.findObjectsOfType<engine::AudioSource>(true))
    if (s->clip && s->clip->path == "SOUND/LvMusic1" && s->isPlaying()) return s;
  return nullptr;
}

int levelLoopStarts(engine::World& w) {
  int n = 0;
  for (const auto& r : w.audio().history()) n += r.path == "SOUND/LvMusic1" && r.loop;
  return n;
}

}  // namespace

TEST(PauseMusic, PauseStopsTheLevelLoopAndResumeBringsItBack) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.world().audio().recordHistory = true;  // to count the starts of the loop
  ctx.runFrames(5);
  ctx.tapPitch(-15.0f, 12.0f);  // the first touch starts the play
  ctx.runFrames(5);
  ASSERT_EQ(ctx.ui().currentState(), PlayingState::InputStarted);
  ASSERT_NE(levelLoopPlaying(ctx.world()), nullptr) << "the level music plays from the start";
  ASSERT_EQ(levelLoopStarts(ctx.world()), 1);

  // Two pauses in a row: each one stops the loop, each resume starts it again.
  for (int round = 1; round <= 2; ++round) {
    ctx.ui().ActBtnPause();
    ctx.runFrames(3);
    EXPECT_EQ(levelLoopPlaying(ctx.world()), nullptr) << "pausing stops the music, round " << round;
    EXPECT_EQ(SoundManager::instance()->currentPlaying(), SoundManager::LoopingAudio::None);

    ctx.ui().DoResumeLv();
    ctx.runFrames(3);
    engine::AudioSource* loop = levelLoopPlaying(ctx.world());
    ASSERT_NE(loop, nullptr) << "resuming brings the level music back, round " << round;
    EXPECT_TRUE(loop->loop);
    EXPECT_EQ(SoundManager::instance()->currentPlaying(), SoundManager::LoopingAudio::LvMusic1);
    EXPECT_EQ(levelLoopStarts(ctx.world()), 1 + round);
  }
  ctx.runSeconds(2.0f);
  EXPECT_NE(levelLoopPlaying(ctx.world()), nullptr) << "and it keeps playing";
}
