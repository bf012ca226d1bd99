/*
 * Drives the sound manager inside real engine worlds and judges it by what it leaves behind: the
 * audio play history, the stored switches, the global volume and the log. A test places the
 * manager, wakes it so that it becomes the instance, calls Init, and only then expects its play
 * calls to reach the audio system. Tests on the fixture share one world between its helpers, while
 * those that need a special backend or a second world build their own. Time passes only when a
 * test runs frames, so calls made back to back compete for the same voices.
 */
#include "game/services/sound_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "game/services/run_managers.h"

// Gives the tests the static looping voice, whose mute and playing flags can be checked while a
// track runs. It is null once the voices are released.
struct SoundManagerTestAccess {
  static engine::AudioSource* loopVoice() { return SoundManager::as_loopAudio(); }
};

namespace {

constexpr int kUnset = 12345;  // a fallback no switch ever stores

// A manager placed as a scene would and woken: from then on it is the instance.
SoundManager& placeSound(engine::World& w) {
  SoundManager& s = w.createObject("SoundManager").addComponent<SoundManager>();
  // Waking is what registers the instance. Without this flush instance() would still be null, and
  // the fixture's sound() would dereference it.
  w.flushAwake();
  return s;
}

// The silent backend, but one clip behaves as if its file were missing.
class AudioWithoutClip : public engine::SilentAudio {
 public:
  explicit AudioWithoutClip(std::string missing) : missing_(std::move(missing)) {}

 protected:
  // A false return marks the clip as failed. The path must match exactly, and every other clip
  // goes on to the silent backend, so a test can compare one missing clip with working ones.
  bool decode(engine::AudioClip& clip) override {
    if (clip.path == missing_) return false;
    return SilentAudio::decode(clip);
  }

 private:
  std::string missing_;
};

// The silent backend, remembering the last volume a voice was set to while it played.
class VolumeWatchingAudio : public engine::SilentAudio {
 public:
  // Keeps only the latest value and ignores which voice it was for. The starting -1 is no real
  // volume, so a check cannot pass before a call has come in.
  void setVolume(engine::AudioSource&, float volume) override { lastVolume = volume; }
  float lastVolume = -1.0f;
};

// The test framework builds a new fixture for each test, so storage, history and the manager start
// afresh every time.
class SoundManagerTest : public ::testing::Test {
 protected:
  // Places the manager on first use, so a test can first write settings or place its own. It does
  // not call Init, which leaves that moment to the test.
  SoundManager& sound() {
    if (!SoundManager::instance()) placeSound(world);
    return *SoundManager::instance();
  }
  const std::vector<engine::AudioSystem::PlayRecord>& history() { return world.audio().history(); }
  // Returns kUnset for a key that was never written, which tells a switch that is on by default
  // from one stored as 1.
  int setting(const char* key) { return world.storage().settingInt(key, kUnset); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.frame(1.0f / 60.0f);
  }
  engine::World world;
};

TEST_F(SoundManagerTest, OnePlacedInstanceSurvivesSceneLoadsThatEachPlaceTheManagers) {
  world.setBuildList({placeRunManagers, [](engine::World& w) {
                        placeRunManagers(w);
                        w.createObject("level thing");
                      }});
  world.loadScene(0);
  SoundManager* first = SoundManager::instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject().name(), "SoundManager");
  // Init runs before the second scene load, so isInited() at the end shows that the manager kept
  // its set-up state and was not replaced by a new one.
  first->Init();
  frames(1);
  world.loadScene(1);
  frames(1);
  EXPECT_EQ(SoundManager::instance(), first);
  EXPECT_EQ(world.findObjectsOfType<SoundManager>(true).size(), 1u);
  EXPECT_TRUE(first->isInited());
}

TEST_F(SoundManagerTest, AManagerPlacedInTheSceneIsTheInstanceOnceItWakes) {
  engine::GameObject& placed = world.createObject("placed");
  SoundManager& mine = placed.addComponent<SoundManager>();
  EXPECT_EQ(SoundManager::instance(), nullptr) << "not yet woken";
  world.flushAwake();
  EXPECT_EQ(SoundManager::instance(), &mine);
  EXPECT_TRUE(placed.keptAcrossLoads());
}

TEST(SoundManagerWorlds, InstanceNeverOutlivesItsWorld) {
  {
    engine::World first;
    // Init here gives the first world's manager its voices, so a static voice pointer left over
    // from that world would show up when the second world plays its loop.
    placeSound(first).Init();
  }
  EXPECT_EQ(SoundManager::instance(), nullptr) << "gone with its world";
  engine::World second;
  EXPECT_EQ(SoundManager::instance(), nullptr) << "asking creates none";
  EXPECT_EQ(second.findObjectOfType<SoundManager>(true), nullptr);
  SoundManager* fresh = &placeSound(second);
  EXPECT_FALSE(fresh->isInited());
  fresh->Init();
  fresh->PlayLvLoop();  // the loop voice is this world's, not the dead one's
  ASSERT_EQ(second.audio().history().size(), 1u);
  EXPECT_EQ(second.audio().history()[0].path, "SOUND/LvMusic1");
}

TEST_F(SoundManagerTest, FreshDeviceReadsBothSwitchesOnAndStoresNothing) {
  sound().Init();
  EXPECT_TRUE(sound().IsSoundOn());
  EXPECT_TRUE(sound().IsMusicOn());
  EXPECT_EQ(setting("KeySound"), kUnset);
  EXPECT_EQ(setting("KeyMusic"), kUnset);
  EXPECT_FLOAT_EQ(world.audio().globalVolume(), 1.0f);
}

TEST_F(SoundManagerTest, StoredSwitchesTakeEffectAtInit) {
  // Written before the first sound() call, so both values are in storage when Init reads them.
  world.storage().setSettingInt("KeySound", -1);
  world.storage().setSettingInt("KeyMusic", -1);
  sound().Init();
  EXPECT_FALSE(sound().IsSoundOn());
  EXPECT_FALSE(sound().IsMusicOn());
  EXPECT_FLOAT_EQ(world.audio().globalVolume(), 0.0f);
}

TEST_F(SoundManagerTest, SoundOffStoresMinusOneAndSilencesTheMusicToo) {
  sound().Init();
  sound().SetSoundOn(false);
  EXPECT_EQ(setting("KeySound"), -1);
  EXPECT_FALSE(sound().IsSoundOn());
  // The music switch is still on here, so the recorded volume of 0 comes from the sound switch
  // alone. The track is started all the same.
  sound().PlayLvLoop();
  ASSERT_EQ(history().size(), 1u);
  EXPECT_FLOAT_EQ(history()[0].volume, 0.0f);

  sound().SetSoundOn(true);
  EXPECT_EQ(setting("KeySound"), 1);
  EXPECT_FLOAT_EQ(world.audio().globalVolume(), 1.0f);
}

TEST_F(SoundManagerTest, SettingASwitchToItsValueStoresNothing) {
  sound().Init();
  sound().SetSoundOn(false);
  sound().SetMusicOn(false);
  // Overwrite behind the manager's back: a needless store would put -1 back.
  world.storage().setSettingInt("KeySound", 7);
  // 7 is neither 1 nor -1, so a store of either switch value would be visible. The later change
  // from off to on does replace it with 1.
  world.storage().setSettingInt("KeyMusic", 7);
  sound().SetSoundOn(false);
  sound().SetMusicOn(false);
  EXPECT_EQ(setting("KeySound"), 7);
  EXPECT_EQ(setting("KeyMusic"), 7);
  sound().SetMusicOn(true);
  EXPECT_EQ(setting("KeyMusic"), 1);
}

TEST_F(SoundManagerTest, EachEffectPlaysItsClipAtItsScale) {
  struct Case {
    void (SoundManager::*play)();
    const char* path;
    float scale;
  } cases[] = {
      {&SoundManager::SoundButtonTap, "SOUND/COMMON_Click", 2.0f},
      {&SoundManager::SoundBallKick01, "SOUND/Kick1w", 3.2f},
      {&SoundManager::SoundBallKick02, "SOUND/Kick2w", 3.2f},
      {&SoundManager::SoundBallKick03, "SOUND/Kick3w", 3.2f},
      {&SoundManager::ReboundBall01, "SOUND/BallPW01", 3.2f},
      {&SoundManager::ReboundBall02, "SOUND/BallPW03", 3.2f},
      {&SoundManager::TackleKick, "SOUND/BallPW02", 2.4f},
      {&SoundManager::SoundCatchBall, "SOUND/CatchBall", 1.4f},
      {&SoundManager::EventMiss, "SOUND/EventMiss", 2.0f},
      {&SoundManager::EventWin, "SOUND/EventWin", 2.0f},
      {&SoundManager::SoundWhistle01, "SOUND/Ref_Whistle_01", 2.0f},
      {&SoundManager::SoundSliding2, "SOUND/Sliding2", 2.0f},
      {&SoundManager::SoundSliding1, "SOUND/Sliding", 2.0f},
      {&SoundManager::SoundTackle, "SOUND/Tackle0", 2.4f},
      {&SoundManager::SoundDisappear, "SOUND/UnitDisappear", 1.4f},
      {&SoundManager::Pang, "SOUND/Pang0w", 2.0f},
      {&SoundManager::SoundBannerOut, "SOUND/BannerOut", 1.4f},
      {&SoundManager::SoundBannerTackled, "SOUND/BannerTackled", 1.4f},
  };
  sound().Init();
  // Eighteen effects share five voices. The 120 frames that end each round give two seconds of
  // play, and without them later effects could find no free voice and leave the history empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    world.audio().clearHistory();
    (sound().*c.play)();
    ASSERT_EQ(history().size(), 1u);
    EXPECT_EQ(history()[0].path, c.path);
    EXPECT_FLOAT_EQ(history()[0].volume, c.scale);
    EXPECT_FALSE(history()[0].loop);
    frames(120);  // let the voices free up again
  }
}

TEST_F(SoundManagerTest, EffectsBeforeInitAreDropped) {
  sound().SoundBallKick01();
  // Music is held to the same rule as effects: before Init the call returns quietly and leaves no
  // record.
  sound().PlayMenuMusic();
  EXPECT_TRUE(history().empty());
}

TEST_F(SoundManagerTest, WithAllFiveVoicesBusyAnEffectIsDropped) {
  sound().Init();
  // No frame runs between these calls, so none of the five voices can finish. The sixth effect is
  // dropped rather than cutting off a kick, which is why all five records stay Kick1w.
  for (int i = 0; i < 5; ++i) sound().SoundBallKick01();
  sound().EventWin();
  ASSERT_EQ(history().size(), 5u);
  for (const auto& r : history()) EXPECT_EQ(r.path, "SOUND/Kick1w");
  frames(300);  // every effect clip is over by now
  sound().EventWin();
  ASSERT_EQ(history().size(), 6u);
  EXPECT_EQ(history().back().path, "SOUND/EventWin");
}

TEST_F(SoundManagerTest, MenuMusicOnceThenTheLevelLoopSwitchesTracks) {
  sound().Init();
  sound().PlayMenuMusic();
  // Asking for the track that is already current does not restart it, so the history stays at one
  // record.
  sound().PlayMenuMusic();
  ASSERT_EQ(history().size(), 1u);
  EXPECT_EQ(history()[0].path, "SOUND/Choose your Team");
  EXPECT_TRUE(history()[0].loop);
  EXPECT_FLOAT_EQ(history()[0].volume, 0.8f);
  EXPECT_EQ(sound().currentPlaying(), SoundManager::LoopingAudio::MenuMusic);

  // Changing tracks needs no stop in between: the level loop takes over directly from the menu
  // music.
  sound().PlayLvLoop();
  ASSERT_EQ(history().size(), 2u);
  EXPECT_EQ(history()[1].path, "SOUND/LvMusic1");
  EXPECT_TRUE(history()[1].loop);
  EXPECT_EQ(sound().currentPlaying(), SoundManager::LoopingAudio::LvMusic1);

  // Stopping sets the current track back to None, so the next request for the same level music
  // counts as a new start and adds a third record.
  sound().StopLoopPlay();
  EXPECT_EQ(sound().currentPlaying(), SoundManager::LoopingAudio::None);
  sound().PlayLvLoop();  // a new play starts the level music again
  EXPECT_EQ(history().size(), 3u);
}

TEST(SoundManagerMusic, MusicOffStillStartsTheTrackMutedAndOnUnmutesIt) {
  engine::World world;
  auto watching = std::make_unique<VolumeWatchingAudio>();
  // The raw pointer is taken before ownership moves into the world, and stays usable because the
  // world outlives every use of it here.
  VolumeWatchingAudio* audio = watching.get();
  // The backend is swapped in before the manager is placed and set up, so its voices work with the
  // watching one from the start.
  world.setAudio(std::move(watching));
  SoundManager& sound = placeSound(world);
  sound.Init();
  sound.SetMusicOn(false);
  EXPECT_EQ(world.storage().settingInt("KeyMusic", kUnset), -1);
  // With music off the track still starts, only muted. That lets the switch bring it back in
  // mid-play by unmuting, with no second start.
  sound.PlayLvLoop();
  ASSERT_EQ(audio->history().size(), 1u);
  EXPECT_FLOAT_EQ(audio->history()[0].volume, 0.0f);
  EXPECT_EQ(sound.currentPlaying(), SoundManager::LoopingAudio::LvMusic1);

  auto* loop = SoundManagerTestAccess::loopVoice();
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_TRUE(loop->mute());
  sound.SetMusicOn(true);
  EXPECT_FALSE(loop->mute());
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_FLOAT_EQ(audio->lastVolume, 0.8f);  // audible at once, at the track's volume

  // Music off leaves the effects audible.
  sound.SetMusicOn(false);
  EXPECT_FLOAT_EQ(audio->lastVolume, 0.0f);
  // The music switch mutes the loop voice only, so this effect keeps its full 1.4 scale. The sound
  // switch differs, as it takes the global volume to 0.
  sound.SoundCatchBall();
  EXPECT_FLOAT_EQ(audio->history().back().volume, 1.4f);
}

TEST(SoundManagerClips, AMissingClipIsLoggedOnceAndPlaysNothing) {
  engine::World world;
  world.setAudio(std::make_unique<AudioWithoutClip>("SOUND/Kick2w"));
  engine::LogCapture log;
  SoundManager* sound = &placeSound(world);
  sound->Init();
  // The second Init and both kicks below are further chances to report the missing clip, yet a
  // single line is expected in the log.
  sound->Init();
  sound->SoundBallKick02();
  sound->SoundBallKick02();
  const std::string text = log.text();
  const std::string line = "none SOUND/Kick2w";
  ASSERT_NE(text.find(line), std::string::npos);
  // The second search starts one character past the first match, so finding nothing proves that
  // the line occurs exactly once.
  EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos);
  EXPECT_EQ(text.find("none SOUND/Kick1w"), std::string::npos);
  EXPECT_TRUE(world.audio().history().empty());
  sound->SoundBallKick01();
  EXPECT_EQ(world.audio().history().size(), 1u);
}

TEST(SoundManagerClips, AMissingMusicTrackIsLoggedOnce) {
  engine::World world;
  world.setAudio(std::make_unique<AudioWithoutClip>("SOUND/Choose your Team"));
  engine::LogCapture log;
  SoundManager* sound = &placeSound(world);
  sound->Init();
  sound->PlayMenuMusic();
  // Stopping in between keeps the second request from being passed over as a repeat of the current
  // track, so the missing clip is really asked for twice.
  sound->StopLoopPlay();
  sound->PlayMenuMusic();
  const std::string text = log.text();
  const std::string line = "none SOUND/Choose your Team";
  ASSERT_NE(text.find(line), std::string::npos);
  EXPECT_EQ(text.find(line, text.find(line) + 1), std::string::npos);
  EXPECT_TRUE(world.audio().history().empty());
}

TEST_F(SoundManagerTest, QuittingReleasesTheVoices) {
  sound().Init();
  frames(1);  // wake the manager so it hears the quit
  // The pointer is kept because calling sound() after the quit would place a new manager if the
  // instance were gone, and the test would then miss the old one.
  SoundManager* before = &sound();
  sound().PlayLvLoop();
  world.quit();
  EXPECT_EQ(SoundManagerTestAccess::loopVoice(), nullptr);
  // Removes the record of the level music, so an empty history at the end shows that calls after
  // the quit play nothing.
  world.audio().clearHistory();
  before->SoundBallKick01();
  before->PlayMenuMusic();
  EXPECT_TRUE(history().empty());
}

TEST_F(SoundManagerTest, MuteSoundAndMusicMutesEveryVoice) {
  sound().Init();
  // Muting comes before anything plays, so it must also hold for voices started later. Both plays
  // are still recorded, at volume 0.
  sound().MuteSoundAndMusic(true);
  sound().SoundBallKick03();
  sound().PlayMenuMusic();
  ASSERT_EQ(history().size(), 2u);
  EXPECT_FLOAT_EQ(history()[0].volume, 0.0f);
  EXPECT_FLOAT_EQ(history()[1].volume, 0.0f);
  sound().MuteSoundAndMusic(false);
  EXPECT_FALSE(SoundManagerTestAccess::loopVoice()->mute());
}

}  // namespace
