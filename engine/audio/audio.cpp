#include "engine/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"

namespace engine {

std::shared_ptr<AudioClip> AudioSystem::loadClip(std::string_view path) {
  for (auto& c : cache_)
    if (c->path == path) return c;
  std::string file = Resources::find(std::string(path) + ".wav");
  if (file.empty()) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->path = std::string(path);
  clip->file = file;
  if (!decode(*clip)) {
    logWarning("audio: cannot read " + file);
    return nullptr;
  }
  cache_.push_back(clip);
  return clip;
}

void AudioSystem::setGlobalVolume(float v) {
  globalVolume_ = std::clamp(v, 0.0f, 1.0f);
  globalVolumeChanged();
}

// ---- silent backend

bool SilentAudio::decode(AudioClip& clip) {
  SDL_AudioSpec wav;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(clip.file.c_str(), &wav, &buf, &len)) return false;
  int bytesPerFrame = SDL_AUDIO_BITSIZE(wav.format) / 8 * wav.channels;
  clip.seconds = bytesPerFrame > 0 && wav.freq > 0
                     ? static_cast<float>(len) / static_cast<float>(bytesPerFrame * wav.freq)
                     : 0.0f;
  SDL_FreeWAV(buf);
  return true;
}

void SilentAudio::play(AudioSource& src, const AudioClip& clip, float volume, bool loop) {
  src.looping = loop;
  src.paused = false;
  src.playingVolume = volume;
  src.endsAt = now_ + clip.seconds;
  src.channel = 0;
  record(clip, volume * globalVolume_, loop);
}

void SilentAudio::stop(AudioSource& src) {
  src.channel = -1;
  src.paused = false;
}

void SilentAudio::pause(AudioSource& src) {
  if (src.channel >= 0) src.paused = true;
}

bool SilentAudio::isPlaying(const AudioSource& src) const {
  if (src.channel < 0 || src.paused) return false;
  return src.looping || now_ < src.endsAt;
}

// ---- sources

static AudioSystem& sys() { return World::current().audio(); }

void AudioSource::play() {
  if (!clip) return;
  sys().stop(*this);
  sys().play(*this, *clip, effectiveVolume(volume), loop);
  playingVolume = volume;  // unmuting restores this, so keep it unmuted
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  sys().play(*this, *c, effectiveVolume(volume * volumeScale), false);
  playingVolume = volume * volumeScale;
}

void AudioSource::stop() { sys().stop(*this); }
void AudioSource::pause() { sys().pause(*this); }
bool AudioSource::isPlaying() const { return sys().isPlaying(*this); }

void AudioSource::setMute(bool m) {
  mute_ = m;
  if (channel >= 0) sys().setVolume(*this, effectiveVolume(playingVolume));
}

void AudioSource::onDestroy() { sys().sourceRemoved(*this); }

}  // namespace engine
