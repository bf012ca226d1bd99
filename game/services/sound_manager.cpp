/*
 * Plays short effects on a fixed set of voices and music on one looping voice, and keeps the sound
 * and music switches in step with storage. awake claims the world's instance slot; Init then makes
 * the voices, loads the effect clips and applies the stored switches. Effects go through
 * PlayOneShot and music through PlayLoop, and both return without playing while their voices are
 * absent. The loop voice pointer sits in the world's run state, outside the manager, so the
 * manager that ran Init has to clear it when it goes.
 */
#include "game/services/sound_manager.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/storage/storage.h"

// Returns the slot itself, not a copy, so Init can fill it and the teardown methods can null it.
engine::AudioSource*& SoundManager::as_loopAudio() {
  return engine::World::current().runState<LoopVoice>().as_loopAudio;
}

// May run when no world is current, and then there is no slot to clear. The loop slot is looked up
// rather than fetched through as_loopAudio(), so a world without one is skipped.
SoundManager::~SoundManager() {
  engine::World* w = engine::World::currentOrNull();
  if (!w) return;
  RunInstance<SoundManager>::clearIf(*w, this);
  // The loop voice lives on this manager's object and goes with it.
  if (_isInited)
    if (LoopVoice* v = w->findRunState<LoopVoice>()) v->as_loopAudio = nullptr;
}

void SoundManager::awake() {
  gameObject().keepAcrossLoads();
  engine::World& w = gameObject().world();
  // The first manager to wake keeps the slot; a later one does not replace it.
  if (!RunInstance<SoundManager>::in(w)) RunInstance<SoundManager>::set(w, this);
}

void SoundManager::onDestroy() {
  RunInstance<SoundManager>::clearIf(gameObject().world(), this);
  // Only a manager that ran Init made a loop voice; one that did not must leave another's pointer
  // alone.
  if (_isInited) as_loopAudio() = nullptr;
}

// Stops the voices and lets go of them. _isInited stays true, so a later Init returns at once and
// makes no new voices.
void SoundManager::onApplicationQuit() {
  CleanAudioArray();
  _acBallCollict1.reset();
  _acBallCollict2.reset();
  _acBallCollict3.reset();
  _acWhistle01.reset();
  _acSliding1.reset();
  _acSliding2.reset();
  _acEventMiss.reset();
  _acCoin.reset();
  _acBannerOut.reset();
  _acBannerTackled.reset();
  if (as_loopAudio()) {
    as_loopAudio()->stop();
    as_loopAudio()->clip.reset();
    as_loopAudio() = nullptr;
  }
  RunInstance<SoundManager>::clearIf(gameObject().world(), this);
}

// Without a `logged` flag every miss is written to the log, which suits Init's single loads. A
// missing clip comes back null, and PlayOneShot skips it.
SoundManager::Clip SoundManager::LoadClip(const char* path, bool* logged) {
  Clip clip = engine::World::current().audio().loadClip(path);
  if (!clip && !(logged && *logged)) {
    engine::logDebug(std::string("none ") + path);
    if (logged) *logged = true;
  }
  return clip;
}

void SoundManager::Init() {
  if (_isInited) return;
  // The loop voice must exist before SetMusicOn below, which mutes it when music is off.
  as_loopAudio() = &gameObject().addComponent<engine::AudioSource>();
  for (auto& voice : _audioArray) voice = &gameObject().addComponent<engine::AudioSource>();
  _hasAudioArray = true;

  _acCOMMON_Click = LoadClip("SOUND/COMMON_Click");
  _acBallCollict1 = LoadClip("SOUND/BallPW01");
  _acBallCollict2 = LoadClip("SOUND/BallPW02");
  _acBallCollict3 = LoadClip("SOUND/BallPW03");
  _acBallKick1 = LoadClip("SOUND/Kick1w");
  _acBallKick2 = LoadClip("SOUND/Kick2w");
  _acBallKick3 = LoadClip("SOUND/Kick3w");
  _acSliding1 = LoadClip("SOUND/Sliding");
  _acSliding2 = LoadClip("SOUND/Sliding2");
  _acWhistle01 = LoadClip("SOUND/Ref_Whistle_01");
  _acEventMiss = LoadClip("SOUND/EventMiss");
  _acCatchBall = LoadClip("SOUND/CatchBall");
  _acDisappear = LoadClip("SOUND/UnitDisappear");
  _acPang = LoadClip("SOUND/Pang0w");
  _acTackle = LoadClip("SOUND/Tackle0");
  _acEventWin = LoadClip("SOUND/EventWin");
  _acBannerOut = LoadClip("SOUND/BannerOut");
  _acBannerTackled = LoadClip("SOUND/BannerTackled");
  _acCoin = LoadClip("SOUND/FxCoin");

  _isInited = true;
  _currentPlaying = LoopingAudio::None;
  // Each inner call reads the stored switch into its field before the setter compares old with
  // new, so a stored 1 or -1 is applied without being written back.
  SetMusicOn(IsMusicOn());
  SetSoundOn(IsSoundOn());
}

void SoundManager::PlayLoop(Clip& clip, const char* path, bool& logged, LoopingAudio which) {
  // Asking for the track that is already current returns here, so the music carries on instead of
  // starting over.
  if (!as_loopAudio() || _currentPlaying == which) return;
  as_loopAudio()->pause();
  if (!clip) clip = LoadClip(path, &logged);
  as_loopAudio()->clip = clip;
  as_loopAudio()->volume = 0.8f;
  as_loopAudio()->loop = true;
  as_loopAudio()->play();
  // Set even when the clip was missing, so the load is not tried again until StopLoopPlay or
  // another track changes this.
  _currentPlaying = which;
}

void SoundManager::PlayMenuMusic() {
  PlayLoop(_acMenuMusic, "SOUND/Choose your Team", _menuMusicLogged, LoopingAudio::MenuMusic);
}

// "SOUND/LvMusic1" holds the level music, kept in the ambience slot.
void SoundManager::PlayLvLoop() {
  PlayLoop(_acAmbience1, "SOUND/LvMusic1", _lvMusicLogged, LoopingAudio::LvMusic1);
}

void SoundManager::StopLoopPlay() {
  if (!as_loopAudio()) return;
  // Back to None, or PlayLoop would take the same track for one still playing and refuse to start
  // it again.
  _currentPlaying = LoopingAudio::None;
  as_loopAudio()->stop();
}

bool SoundManager::IsSoundOn() {
  // 0 means not read yet, as on is 1 and off is -1. Storage is asked once, with on as the default,
  // and the field answers afterwards.
  if (_soundOnOff == 0) _soundOnOff = engine::World::current().storage().settingInt(KEY_Sound, AUDIO_ON);
  return _soundOnOff == AUDIO_ON;
}

bool SoundManager::IsMusicOn() {
  if (_musicOnOff == 0) _musicOnOff = engine::World::current().storage().settingInt(KEY_Music, AUDIO_ON);
  return _musicOnOff == AUDIO_ON;
}

void SoundManager::SetSoundOn(bool isOn) {
  const int32_t old = _soundOnOff;
  _soundOnOff = isOn ? AUDIO_ON : AUDIO_OFF;
  // Sound off silences every voice, the music included.
  engine::World::current().audio().setGlobalVolume(isOn ? 1.0f : 0.0f);
  // Writes only on a change: going from 1 to off stores -1, while setting on again stores nothing.
  if (_soundOnOff != old) engine::World::current().storage().setSettingInt(KEY_Sound, _soundOnOff);
}

void SoundManager::SetMusicOn(bool isOn) {
  const int32_t old = _musicOnOff;
  _musicOnOff = isOn ? AUDIO_ON : AUDIO_OFF;
  if (_musicOnOff != old) engine::World::current().storage().setSettingInt(KEY_Music, _musicOnOff);
  // Muted rather than stopped, so the track stays current and switching music on needs no new
  // PlayLoop.
  if (as_loopAudio()) as_loopAudio()->setMute(!isOn);
}

// Releases the voices but does not remove their components. From here on PlayOneShot returns at
// its first check.
void SoundManager::CleanAudioArray() {
  if (!_hasAudioArray) return;
  for (auto& voice : _audioArray) {
    if (engine::AudioSource* v = voice.get()) {
      v->stop();
      v->clip.reset();
    }
    voice.reset();
  }
  _hasAudioArray = false;
}

// Acts on the voices alone; the stored switches and the global volume stay as they are.
void SoundManager::MuteSoundAndMusic(bool TorF) {
  if (_hasAudioArray)
    for (auto& voice : _audioArray)
      if (voice) voice->setMute(TorF);
  if (as_loopAudio()) as_loopAudio()->setMute(TorF);
}

void SoundManager::PlayOneShot(const Clip& clip, float volumeScale) {
  if (!_hasAudioArray) return;  // before Init
  for (auto& voice : _audioArray) {
    engine::AudioSource* v = voice.get();
    // Takes the first idle voice from the front: with voices 0 and 1 playing, the effect goes to
    // voice 2.
    if (!v || v->isPlaying()) continue;
    // A missing clip ends the call here without using up the voice.
    if (clip) v->playOneShot(clip, volumeScale);
    return;
  }
  // All voices busy: the effect is dropped rather than cutting one that plays.
}

// Each effect pairs a clip with its own volume scale, from 0.8 for the coin to 3.2 for kicks and
// rebounds.
void SoundManager::SoundButtonTap() { PlayOneShot(_acCOMMON_Click, 2.0f); }
void SoundManager::SoundBallKick01() { PlayOneShot(_acBallKick1, 3.2f); }
void SoundManager::SoundBallKick02() { PlayOneShot(_acBallKick2, 3.2f); }
void SoundManager::SoundBallKick03() { PlayOneShot(_acBallKick3, 3.2f); }
void SoundManager::ReboundBall01() { PlayOneShot(_acBallCollict1, 3.2f); }
// The numbers do not line up: this plays BallPW03, while BallPW02 is used by TackleKick.
void SoundManager::ReboundBall02() { PlayOneShot(_acBallCollict3, 3.2f); }
void SoundManager::TackleKick() { PlayOneShot(_acBallCollict2, 2.4f); }
void SoundManager::SoundCatchBall() { PlayOneShot(_acCatchBall, 1.4f); }
void SoundManager::EventMiss() { PlayOneShot(_acEventMiss, 2.0f); }
void SoundManager::EventWin() { PlayOneShot(_acEventWin, 2.0f); }
void SoundManager::SoundBannerOut() { PlayOneShot(_acBannerOut, 1.4f); }
void SoundManager::SoundBannerTackled() { PlayOneShot(_acBannerTackled, 1.4f); }
void SoundManager::SoundCoin() { PlayOneShot(_acCoin, 0.8f); }
void SoundManager::SoundWhistle01() { PlayOneShot(_acWhistle01, 2.0f); }
void SoundManager::SoundSliding2() { PlayOneShot(_acSliding2, 2.0f); }
void SoundManager::SoundSliding1() { PlayOneShot(_acSliding1, 2.0f); }
void SoundManager::SoundTackle() { PlayOneShot(_acTackle, 2.4f); }
void SoundManager::SoundDisappear() { PlayOneShot(_acDisappear, 1.4f); }
void SoundManager::Pang() { PlayOneShot(_acPang, 2.0f); }
