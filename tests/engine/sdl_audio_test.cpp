// The SDL_mixer backend on SDL's dummy audio driver, and the volume mapping it uses.
#include "engine/backend/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/backend/mixer_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

// Checks how volumes map to the mixer's range, then plays real clips through SdlAudio on SDL's
// dummy driver and reads back channels and volumes. The fixture gives a World the backend and
// keeps a plain pointer to it, so tests act through AudioSource and look at the result through
// SdlAudio. Loops live in a reserved block of low channels and one-shots above it. The driver is
// picked by an environment variable, which must be set before the backend is created. The last
// test names a driver that does not exist and expects the silent backend.
TEST(SdlAudioVolume, SourceTimesGlobalClampsIntoTheMixerRange) {
  struct Case {
    float source, global;
    int mixer;
  };
  // The clamp applies to the product, not to the source volume: 3.2 x 0.25 is 0.8, and 0.8 x 128
  // is 102.4, cut to 102. Clamping 3.2 to 1 first would give 32. Negative and NaN volumes give
  // silence.
  const Case cases[] = {
      {1.0f, 1.0f, 128},  {0.5f, 1.0f, 64},    {0.25f, 0.5f, 16}, {3.2f, 1.0f, 128},  // scales above 1 clamp
      {3.2f, 0.25f, 102}, {100.0f, 1.0f, 128},                                        // never wraps
      {1.0f, 0.0f, 0},    {0.0f, 1.0f, 0},     {-2.0f, 1.0f, 0},  {NAN, 1.0f, 0},    {0.8f, 1.0f, 102},
  };
  for (const Case& c : cases)
    EXPECT_EQ(mixerVolume(c.source, c.global), c.mixer) << c.source << " x " << c.global;
}

namespace {

// Opens the mixer on the dummy driver (real-time paced, no device needed).
struct MixerFixture : ::testing::Test {
  std::unique_ptr<World> world;
  // Borrowed: the world owns the backend, so this pointer is valid only while the world lives.
  SdlAudio* audio = nullptr;
  void SetUp() override {
    // Skipping here also keeps the test body from running, and the world is still null, which
    // TearDown copes with.
    if (!std::filesystem::exists(std::filesystem::path(ORC_GEN_CONTENT_DIR) / "SOUND/Kick1w.wav"))
      GTEST_SKIP() << "sound clips not made (build orc_sounds)";
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    world = std::make_unique<World>();
    auto backend = SdlAudio::create();
    // create() may hand back the silent backend instead, in which case the cast gives null and the
    // assert stops the test. The pointer must be taken before the backend is moved into the world.
    audio = dynamic_cast<SdlAudio*>(backend.get());
    ASSERT_NE(audio, nullptr) << "the dummy driver should open";
    world->setAudio(std::move(backend));
  }
  void TearDown() override { world.reset(); }
  AudioSource& source(const char* name) {
    GameObject& g = world->createObject(name);
    auto& s = g.addComponent<AudioSource>();
    // Wakes the new component, so the caller gets a source that is ready to play.
    world->flushAwake();
    return s;
  }
};

}  // namespace

TEST_F(MixerFixture, EverySourceOwnsAChannelAndLoopsUseTheReservedBlock) {
  auto kick = world->audio().loadClip("SOUND/Kick1w");
  auto music = world->audio().loadClip("SOUND/LvMusic1");
  ASSERT_TRUE(kick && music);
  EXPECT_GT(kick->seconds, 0.05f);
  AudioSource& a = source("a");
  AudioSource& b = source("b");
  AudioSource& loop = source("loop");
  a.playOneShot(kick, 1.0f);
  b.playOneShot(kick, 1.0f);
  loop.clip = music;
  loop.loop = true;
  loop.volume = 0.8f;
  loop.play();
  int ca = audio->channelOf(a), cb = audio->channelOf(b), cl = audio->channelOf(loop);
  // Channels below kLoopChannels are kept for loops, so one-shots must land at or above it and
  // can't use up the channels the music needs.
  EXPECT_GE(ca, SdlAudio::kLoopChannels);
  EXPECT_GE(cb, SdlAudio::kLoopChannels);
  EXPECT_NE(ca, cb);
  EXPECT_GE(cl, 0);
  EXPECT_LT(cl, SdlAudio::kLoopChannels);
  // Playing again keeps the same channel (a voice is one source).
  a.playOneShot(kick, 1.0f);
  EXPECT_EQ(audio->channelOf(a), ca);
  EXPECT_TRUE(a.isPlaying());
  EXPECT_TRUE(loop.isPlaying());
  EXPECT_EQ(audio->channelVolume(cl), mixerVolume(0.8f, 1.0f));
  // A removed source gives its channel back.
  world->remove(&b.gameObject());
  // A frame has to run after the removal before the channel is checked.
  world->frame(0.016f);
  // Asks the mixer itself, because the source that held the channel has been removed.
  EXPECT_FALSE(engine::MixerLibrary::get()->Playing(cb));
  AudioSource& c = source("c");
  c.playOneShot(kick, 1.0f);
  // a and loop still hold their channels, so the new source is given the one b left.
  EXPECT_EQ(audio->channelOf(c), cb);
}

TEST_F(MixerFixture, TheOggMusicDecodesThroughTheMixerToTheLengthItsPagesTell) {
  // SDL_mixer's own Vorbis decoder turns each loop into a chunk of exactly the stream's samples
  // (a longer chunk would be a gap at every pass); the silent backend reads the same length from
  // the file's pages without decoding it.
  SilentAudio silent;
  for (const char* path : {"SOUND/Choose your Team", "SOUND/LvMusic1"}) {
    SCOPED_TRACE(path);
    auto music = world->audio().loadClip(path);
    auto read = silent.loadClip(path);
    ASSERT_TRUE(music && read);
    EXPECT_EQ(std::filesystem::path(music->file).extension(), ".ogg");
    // The two lengths may differ by at most one sample at 44.1 kHz.
    EXPECT_NEAR(music->seconds, read->seconds, 1.0f / 44100.0f);
    // Without this, two readings that were both zero would agree and pass.
    EXPECT_GT(music->seconds, 8.0f);
  }
}

TEST_F(MixerFixture, PausedIsNotPlayingMutedIsAndStopEnds) {
  auto music = world->audio().loadClip("SOUND/LvMusic1");
  ASSERT_TRUE(music);
  AudioSource& s = source("music");
  s.clip = music;
  s.loop = true;
  s.play();
  int ch = audio->channelOf(s);
  ASSERT_GE(ch, 0);
  // Mute only turns the channel down to 0; the voice keeps its channel and keeps running, unlike
  // pause below.
  s.setMute(true);
  EXPECT_TRUE(s.isPlaying()) << "muted still plays";
  EXPECT_EQ(audio->channelVolume(ch), 0);
  s.setMute(false);
  EXPECT_EQ(audio->channelVolume(ch), 128);
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  s.play();  // starts again from the top
  EXPECT_TRUE(s.isPlaying());
  s.stop();
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(MixerFixture, ATrackStartedMutedBecomesAudibleWhenUnmuted) {
  auto music = world->audio().loadClip("SOUND/LvMusic1");
  ASSERT_TRUE(music);
  AudioSource& s = source("music");
  // Muted before play(), so the channel starts at 0 and the volume of 0.8 has to be found again on
  // unmuting, as 102 of 128.
  s.setMute(true);
  s.clip = music;
  s.loop = true;
  s.volume = 0.8f;
  s.play();
  int ch = audio->channelOf(s);
  EXPECT_EQ(audio->channelVolume(ch), 0);
  s.setMute(false);
  EXPECT_EQ(audio->channelVolume(ch), mixerVolume(0.8f, 1.0f));
}

TEST_F(MixerFixture, GlobalVolumeReachesEveryChannelTheMusicToo) {
  auto kick = world->audio().loadClip("SOUND/Kick1w");
  auto music = world->audio().loadClip("SOUND/LvMusic1");
  AudioSource& fx = source("fx");
  AudioSource& loop = source("loop");
  fx.playOneShot(kick, 3.2f);  // the sound manager's kick scale
  loop.clip = music;
  loop.loop = true;
  loop.volume = 0.8f;
  loop.play();
  EXPECT_EQ(audio->channelVolume(audio->channelOf(fx)), 128);
  world->audio().setGlobalVolume(0.25f);
  // Worked out again from the source's own 3.2, giving 102. Scaling the channel's clamped 128 by
  // 0.25 would give 32.
  EXPECT_EQ(audio->channelVolume(audio->channelOf(fx)), mixerVolume(3.2f, 0.25f));
  EXPECT_EQ(audio->channelVolume(audio->channelOf(loop)), mixerVolume(0.8f, 0.25f));
  world->audio().setGlobalVolume(0.0f);  // sound off silences the music as well
  EXPECT_EQ(audio->channelVolume(audio->channelOf(loop)), 0);
  // Volume 0 does not stop the loop, so it can be heard again once the global volume rises.
  EXPECT_TRUE(loop.isPlaying());
  // Plays while the global volume is 0 start silent.
  fx.playOneShot(kick, 1.0f);
  EXPECT_EQ(audio->channelVolume(audio->channelOf(fx)), 0);
}

TEST_F(MixerFixture, ManySourcesGrowTheChannelBlock) {
  auto kick = world->audio().loadClip("SOUND/Kick1w");
  int before = audio->channelCount();
  std::vector<AudioSource*> sources;
  // Five more sources than there are channels, so the block has to grow even if it was entirely
  // free.
  for (int i = 0; i < before + 5; ++i) sources.push_back(&source("s"));
  for (AudioSource* s : sources) s->playOneShot(kick, 1.0f);
  EXPECT_GT(audio->channelCount(), before);
  // A set drops duplicates: if two sources shared a channel, it would hold fewer entries than
  // there are sources. The value -1 stands for no channel.
  std::set<int> channels;
  for (AudioSource* s : sources) channels.insert(audio->channelOf(*s));
  EXPECT_EQ(channels.size(), sources.size());
  EXPECT_EQ(channels.count(-1), 0u);
}

TEST(SdlAudioFallback, NoDeviceMeansTheSilentBackend) {
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  // Must exist before create() runs, or the message about falling back would be missed.
  LogCapture log;
  std::unique_ptr<AudioSystem> a = SdlAudio::create();
  // Put back before the checks, so later tests find the dummy driver again whatever the outcome
  // here.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_NE(dynamic_cast<SilentAudio*>(a.get()), nullptr);
  EXPECT_TRUE(log.contains("playing silently"));
}
