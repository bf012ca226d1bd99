/*
 * Plays sources on mixer channels, with owners_ and volumes_ as parallel tables indexed by
 * channel. A play request finds or loads the clip's chunk, acquires a channel in the block that
 * suits looping or not, then sets the volume and starts it. A channel stays with its source after
 * the sound ends, until sourceRemoved() frees it or the source changes block. If the mixer cannot
 * be opened, create() gives the silent backend instead.
 */
#include "engine/backend/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/backend/mixer_library.h"
#include "engine/backend/sdl_library.h"
#include "engine/core/log.h"

namespace engine {

int mixerVolume(float sourceVolume, float globalVolume) {
  // With 0.5 and 0.5 the product 0.25 gives 32; 1.5 at full global volume is cut to 1 and gives
  // 128.
  float v = sourceVolume * globalVolume;
  if (!(v > 0.0f)) return 0;  // also NaN
  return static_cast<int>(std::lround(std::min(v, 1.0f) * MIX_MAX_VOLUME));
}

bool sdlWavSeconds(const std::string& file, float* seconds) {
  if (!openSdl()) return false;
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // The argument 1 makes SDL close the file handle itself, on failure too.
  if (!sdl().LoadWAV_RW(sdl().RWFromFile(file.c_str(), "rb"), 1, &wav, &buf, &len)) return false;
  // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes, so 352800 bytes at 44100 Hz last 2 seconds.
  int bytesPerFrame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  *seconds = bytesPerFrame > 0 && wav.freq > 0
                 ? static_cast<float>(len) / static_cast<float>(bytesPerFrame * wav.freq)
                 : 0.0f;
  sdl().FreeWAV(buf);
  return true;
}

std::unique_ptr<AudioSystem> SdlAudio::create() {
  std::unique_ptr<SdlAudio> a(new SdlAudio());
  if (a->open()) return a;
  return std::make_unique<SilentAudio>(&sdlWavSeconds);
}

bool SdlAudio::open() {
  if (!openSdl()) {
    logWarning("audio: no SDL2, playing silently");
    return false;
  }
  // Only a subsystem started here is shut down here; one that was already running is left to
  // whoever started it.
  if (!sdl().WasInit(SDL_INIT_AUDIO)) {
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
      logWarning(std::string("audio: no audio device (") + sdl().GetError() + "), playing silently");
      return false;
    }
    subsystemStarted_ = true;
  }
  mix_ = MixerLibrary::get();
  if (!mix_ || mix_->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (mix_)
      logWarning(std::string("audio: cannot open the mixer (") + sdl().GetError() + "), playing silently");
    if (subsystemStarted_) sdl().QuitSubSystem(SDL_INIT_AUDIO);
    // Cleared because the destructor still runs on this object and would otherwise quit the
    // subsystem a second time.
    subsystemStarted_ = false;
    return false;
  }
  opened_ = true;
  int n = mix_->AllocateChannels(kInitialChannels);
  mix_->ReserveChannels(kLoopChannels);
  // Sized by what the mixer really granted, which may differ from the number asked for.
  owners_.assign(static_cast<size_t>(n), nullptr);
  volumes_.assign(static_cast<size_t>(n), 0.0f);
  return true;
}

SdlAudio::~SdlAudio() {
  if (opened_) {
    // Order matters: silence all channels, free the chunks while the mixer is still open, close
    // it, and only then quit the audio subsystem.
    mix_->HaltChannel(-1);
    for (Mix_Chunk* c : chunks_) mix_->FreeChunk(c);
    mix_->CloseAudio();
  }
  if (subsystemStarted_) sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::decode(AudioClip& clip) {
  Mix_Chunk* c = mix_->LoadWAV_RW(sdl().RWFromFile(clip.file.c_str(), "rb"), 1);
  if (!c) return false;
  chunks_.push_back(c);
  clip.handle = c;
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // The mixer converts a chunk to its output format on loading, so the length in bytes must be
  // divided by the open device's format, not the file's.
  mix_->QuerySpec(&freq, &format, &channels);
  int bytesPerFrame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  clip.seconds = bytesPerFrame > 0 && freq > 0
                     ? static_cast<float>(c->alen) / static_cast<float>(bytesPerFrame * freq)
                     : 0.0f;
  return true;
}

// The handle is compared with our own chunks because a non-null one may belong to another backend.
// A file that failed once is not tried again.
Mix_Chunk* SdlAudio::chunkFor(const AudioClip& clip) {
  // A clip loaded by another backend (before the window opened) has no chunk yet: load it now.
  for (Mix_Chunk* c : chunks_)
    if (c == clip.handle) return c;
  if (clip.file.empty()) return nullptr;
  if (std::find(refused_.begin(), refused_.end(), clip.file) != refused_.end()) return nullptr;
  Mix_Chunk* c = mix_->LoadWAV_RW(sdl().RWFromFile(clip.file.c_str(), "rb"), 1);
  if (!c) {
    // Said once: the clip stays silent and the game plays on.
    logWarning("audio: cannot decode " + clip.file + " (" + sdl().GetError() + ")");
    refused_.push_back(clip.file);
    return nullptr;
  }
  chunks_.push_back(c);
  const_cast<AudioClip&>(clip).handle = c;
  return c;
}

// The number stored in the source counts only if owners_ agrees, so a stale one reads as -1.
int SdlAudio::channelOf(const AudioSource& src) const {
  if (src.channel >= 0 && static_cast<size_t>(src.channel) < owners_.size() &&
      owners_[static_cast<size_t>(src.channel)] == &src)
    return src.channel;
  return -1;
}

int SdlAudio::acquire(AudioSource& src, bool loop) {
  int ch = channelOf(src);
  bool inLoopBlock = ch >= 0 && ch < kLoopChannels;
  // A loop that overflowed into the general block fails this test, so replaying it gives it
  // another chance at a reserved channel.
  if (ch >= 0 && inLoopBlock == loop) return ch;
  if (ch >= 0) {  // moving between the blocks
    mix_->HaltChannel(ch);
    owners_[static_cast<size_t>(ch)] = nullptr;
  }
  size_t from = loop ? 0 : kLoopChannels;
  size_t to = loop ? kLoopChannels : owners_.size();
  for (size_t i = from; i < to; ++i)
    if (!owners_[i]) {
      owners_[i] = &src;
      src.channel = static_cast<int>(i);
      return src.channel;
    }
  if (loop) {
    // More loops than the reserved block: share the general block rather than go silent.
    from = kLoopChannels;
    for (size_t i = from; i < owners_.size(); ++i)
      if (!owners_[i]) {
        owners_[i] = &src;
        src.channel = static_cast<int>(i);
        return src.channel;
      }
  }
  size_t old = owners_.size();
  int n = mix_->AllocateChannels(static_cast<int>(old * 2));
  owners_.resize(static_cast<size_t>(n), nullptr);
  volumes_.resize(static_cast<size_t>(n), 0.0f);
  // Growth doubles the count, say 32 to 64, and the source gets index 32, the first new one. If
  // the mixer adds none, play() stays silent.
  if (static_cast<size_t>(n) <= old) return -1;
  owners_[old] = &src;
  src.channel = static_cast<int>(old);
  return src.channel;
}

void SdlAudio::play(AudioSource& src, const AudioClip& clip, float volume, bool loop) {
  // Recorded before anything can fail, so the history also holds requests that make no sound.
  record(clip, volume * globalVolume_, loop);
  src.looping = loop;
  src.paused = false;
  src.playingVolume = volume;
  Mix_Chunk* chunk = chunkFor(clip);
  int ch = acquire(src, loop);
  if (!chunk || ch < 0) return;
  volumes_[static_cast<size_t>(ch)] = volume;
  mix_->Volume(ch, mixerVolume(volume, globalVolume_));
  // Loop count -1 repeats without end and 0 plays once; the last -1 sets no time limit.
  mix_->PlayChannelTimed(ch, chunk, loop ? -1 : 0, -1);
}

void SdlAudio::stop(AudioSource& src) {
  src.paused = false;
  if (int ch = channelOf(src); ch >= 0) mix_->HaltChannel(ch);
}

void SdlAudio::pause(AudioSource& src) {
  int ch = channelOf(src);
  // The mixer also reports a paused channel as playing, which is why isPlaying() asks for both
  // states.
  if (ch < 0 || !mix_->Playing(ch)) return;
  mix_->Pause(ch);
  src.paused = true;
}

void SdlAudio::setVolume(AudioSource& src, float volume) {
  int ch = channelOf(src);
  if (ch < 0) return;
  volumes_[static_cast<size_t>(ch)] = volume;
  mix_->Volume(ch, mixerVolume(volume, globalVolume_));
}

bool SdlAudio::isPlaying(const AudioSource& src) const {
  int ch = channelOf(src);
  // Paused counts as not playing; muted (volume 0) still plays.
  return ch >= 0 && mix_->Playing(ch) && !mix_->Paused(ch);
}

// owners_ holds raw pointers, so this has to run before the source is freed.
void SdlAudio::sourceRemoved(AudioSource& src) {
  int ch = channelOf(src);
  if (ch < 0) return;
  mix_->HaltChannel(ch);
  owners_[static_cast<size_t>(ch)] = nullptr;
  src.channel = -1;
}

int SdlAudio::channelVolume(int channel) const { return channel >= 0 ? mix_->Volume(channel, -1) : 0; }

// Starts from the stored source volume, so changes do not compound: 0.8 gives 51 at global 0.5 and
// returns to 102 at 1.
void SdlAudio::globalVolumeChanged() {
  for (size_t i = 0; i < owners_.size(); ++i)
    if (owners_[i]) mix_->Volume(static_cast<int>(i), mixerVolume(volumes_[i], globalVolume_));
}

}  // namespace engine
