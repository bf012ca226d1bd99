#pragma once
// Every sound of the game: short effects on five fixed voices and one looping track (menu music
// at home, level music in a play), plus the stored sound and music switches. One instance for
// the whole run, kept across scene loads; the home and level scenes place it (placeRunManagers).
#include <array>
#include <cstdint>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/services/run_instance.h"

class SoundManager : public engine::Behaviour {
 public:
  enum class LoopingAudio : int32_t { None = 0, MenuMusic = 1, LvMusic1 = 2, Ambience1 = 3 };

  static constexpr int32_t MAX_AUDIO_ARRAY = 5;
  static constexpr const char* KEY_Sound = "KeySound";
  static constexpr const char* KEY_Music = "KeyMusic";
  static constexpr int32_t AUDIO_OFF = -1;
  static constexpr int32_t AUDIO_ON = 1;

  // The single instance once it has woken, or null: asking never creates one, and a caller that
  // finds none plays nothing.
  static SoundManager* instance() { return RunInstance<SoundManager>::get(); }

  SoundManager() = default;
  ~SoundManager() override;
  void awake() override;
  void onDestroy() override;
  void onApplicationQuit() override;

  void Init();
  void PlayMenuMusic();
  void PlayLvLoop();
  void StopLoopPlay();
  bool IsSoundOn();
  bool IsMusicOn();
  void SetSoundOn(bool isOn);
  void SetMusicOn(bool isOn);
  void CleanAudioArray();
  void MuteSoundAndMusic(bool TorF);

  // ---- one-shot effects
  void SoundButtonTap();
  void SoundBallKick01();
  void SoundBallKick02();
  void SoundBallKick03();
  void ReboundBall01();
  void ReboundBall02();
  void TackleKick();
  void SoundCatchBall();
  void EventMiss();
  void EventWin();
  // Our additions: the OUT and TACKLED banners' own short sounds.
  void SoundBannerOut();
  void SoundBannerTackled();
  // A floating gold label's coin.
  void SoundCoin();
  void SoundWhistle01();
  void SoundSliding2();
  void SoundSliding1();
  void SoundTackle();
  void SoundDisappear();
  void Pang();

  LoopingAudio currentPlaying() const { return _currentPlaying; }
  bool isInited() const { return _isInited; }

 private:
  using Clip = std::shared_ptr<engine::AudioClip>;
  // Plays clip once on the first free effect voice; dropped when all are busy.
  void PlayOneShot(const Clip& clip, float volumeScale);
  // Loads a clip; a missing one writes "none <path>" to the debug log (unless already logged).
  Clip LoadClip(const char* path, bool* logged = nullptr);
  void PlayLoop(Clip& clip, const char* path, bool& logged, LoopingAudio which);

  // The instance and the loop voice are kept by the world (run_instance.h) and cleared by the
  // manager's destructor too: a removed manager never leaves them pointing at freed objects,
  // even if it never woke.
  bool _hasAudioArray = false;  // the array exists once Init has made its voices
  std::array<engine::Ref<engine::AudioSource>, MAX_AUDIO_ARRAY> _audioArray;
  struct LoopVoice {
    engine::AudioSource* as_loopAudio = nullptr;
  };
  // The current world's loop voice (null until a manager there has made it).
  static engine::AudioSource*& as_loopAudio();
  bool _isInited = false;
  LoopingAudio _currentPlaying = LoopingAudio::None;
  Clip _acCOMMON_Click;
  Clip _acBallCollict1;
  Clip _acBallCollict2;
  Clip _acBallCollict3;
  Clip _acBallKick1;
  Clip _acBallKick2;
  Clip _acBallKick3;
  Clip _acSliding1;
  Clip _acSliding2;
  Clip _acWhistle01;
  Clip _acEventMiss;
  Clip _acCatchBall;
  Clip _acDisappear;
  Clip _acPang;
  Clip _acTackle;
  Clip _acEventWin;
  Clip _acBannerOut;
  Clip _acBannerTackled;
  Clip _acCoin;
  Clip _acMenuMusic;
  Clip _acAmbience1;
  int32_t _soundOnOff = 0;
  int32_t _musicOnOff = 0;
  // The music clips load on first use; a missing one is logged the first time only.
  bool _menuMusicLogged = false;
  bool _lvMusicLogged = false;

  friend struct SoundManagerTestAccess;
};
