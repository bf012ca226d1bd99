#pragma once
// SDL2_mixer backend. Every AudioSource owns one mixer channel while it lives: looping sources
// take channels from a reserved block (the music is played as a chunk on one of them, so the
// global volume covers it too), the rest from the general block, which grows when it runs out.
// Channel volume = clamp(source volume x scale x global volume, 0..1) mapped to 0..128.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"

struct Mix_Chunk;

namespace engine {
struct MixerLibrary;
}

namespace engine {

// The mixer volume (0..128) for a source volume (volume x scale; may exceed 1) and the global
// volume. Values above 1 clamp, never wrap; negatives and NaN are silent.
int mixerVolume(float sourceVolume, float globalVolume);

// A WAV's length as SDL's loader decodes it (loads SDL); the silent backend's fallback.
bool sdlWavSeconds(const std::string& file, float* seconds);

class SdlAudio : public AudioSystem {
 public:
  static constexpr int kLoopChannels = 4;
  static constexpr int kInitialChannels = 32;

  // Opens the mixer; when there is no audio device, logs a warning and returns the silent
  // backend instead, so the game keeps running.
  static std::unique_ptr<AudioSystem> create();
  ~SdlAudio() override;

  void play(AudioSource& src, const AudioClip& clip, float volume, bool loop) override;
  void stop(AudioSource& src) override;
  void pause(AudioSource& src) override;
  void setVolume(AudioSource& src, float volume) override;
  bool isPlaying(const AudioSource& src) const override;
  void sourceRemoved(AudioSource& src) override;

  // The channel a source holds (-1 none) and its current mixer volume; for tests.
  int channelOf(const AudioSource& src) const;
  int channelVolume(int channel) const;
  int channelCount() const { return static_cast<int>(owners_.size()); }

 protected:
  bool decode(AudioClip& clip) override;
  void globalVolumeChanged() override;

 private:
  SdlAudio() = default;
  bool open();
  int acquire(AudioSource& src, bool loop);
  Mix_Chunk* chunkFor(const AudioClip& clip);

  std::vector<AudioSource*> owners_;  // by channel
  std::vector<float> volumes_;        // source volume (before global) by channel
  std::vector<Mix_Chunk*> chunks_;    // every chunk we loaded, freed at the end
  std::vector<std::string> refused_;  // files the mixer could not decode (warned about once)
  bool opened_ = false;
  const MixerLibrary* mix_ = nullptr;  // loaded when the mixer opens
  bool subsystemStarted_ = false;
};

}  // namespace engine
