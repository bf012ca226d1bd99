#pragma once
// Audio: clips loaded by resource path, sources that play them, one global volume. The backend
// is silent by default (headless, tests); the windowed app plugs in SDL2_mixer.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/world_service.h"

namespace engine {

struct AudioClip {
  std::string path;        // resource path, e.g. "SOUND/x"
  std::string file;        // file it came from
  float seconds = 0.0f;    // length
  void* handle = nullptr;  // backend data
};

class AudioSource;

// What a source asks of the backend. Times are the backend's own (unscaled).
class AudioSystem : public WorldService {
 public:
  // Loads "SOUND/x" from the content folders (x.ogg, else x.wav); nullptr when there is no such
  // clip or it cannot be read.
  std::shared_ptr<AudioClip> loadClip(std::string_view path);
  void setGlobalVolume(float v);
  float globalVolume() const { return globalVolume_; }

  // Voice control; a voice is one source.
  virtual void play(AudioSource& src, const AudioClip& clip, float volume, bool loop) = 0;
  virtual void stop(AudioSource& src) = 0;
  virtual void pause(AudioSource& src) = 0;
  virtual void setVolume(AudioSource& src, float volume) = 0;
  virtual bool isPlaying(const AudioSource& src) const = 0;
  virtual void sourceRemoved(AudioSource& src) = 0;
  // Called once per frame with the unscaled frame time.
  virtual void update(float unscaledDt) { (void)unscaledDt; }
  void endOfFrame(float unscaledDt) final { update(unscaledDt); }
  // Takes over what the backend it replaces was set to (nothing when there was none).
  void carryOverFrom(const AudioSystem* old) {
    if (old) recordHistory = old->recordHistory;
  }

  // Every play request, for tests and the events file: clip path and final volume.
  struct PlayRecord {
    std::string path;
    float volume;
    bool loop;
  };
  const std::vector<PlayRecord>& history() const { return history_; }
  void clearHistory() { history_.clear(); }
  bool recordHistory = true;

 protected:
  virtual bool decode(AudioClip& clip) = 0;  // fills seconds/handle; false when unreadable
  virtual void globalVolumeChanged() {}
  void record(const AudioClip& clip, float volume, bool loop) {
    if (recordHistory && history_.size() < 100000) history_.push_back({clip.path, volume, loop});
  }
  float globalVolume_ = 1.0f;

 private:
  std::vector<PlayRecord> history_;
  std::vector<std::shared_ptr<AudioClip>> cache_;
};

// Reads a clip's length where its header alone does not tell it (the backend's own loader);
// false when it cannot.
using ClipLengthReader = bool (*)(const std::string& file, float* seconds);

// No sound, but every source keeps playing for its clip's length (so "is playing" is true).
class SilentAudio : public AudioSystem {
 public:
  explicit SilentAudio(ClipLengthReader fallback = nullptr) : fallback_(fallback) {}
  void play(AudioSource& src, const AudioClip& clip, float volume, bool loop) override;
  void stop(AudioSource& src) override;
  void pause(AudioSource& src) override;
  void setVolume(AudioSource&, float) override {}
  bool isPlaying(const AudioSource& src) const override;
  void sourceRemoved(AudioSource& src) override { stop(src); }
  void update(float unscaledDt) override { now_ += unscaledDt; }

 protected:
  bool decode(AudioClip& clip) override;

 private:
  double now_ = 0.0;
  ClipLengthReader fallback_;
};

// A voice on an object.
class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;

  void play();
  void playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
  void stop();
  void pause();
  bool isPlaying() const;
  bool mute() const { return mute_; }
  void setMute(bool m);
  // The volume that reaches the mixer (0 when muted); global volume is applied by the backend.
  float effectiveVolume(float base) const { return mute_ ? 0.0f : base; }

  void onDestroy() override;

  // Backend bookkeeping.
  int channel = -1;
  double endsAt = 0.0;
  bool looping = false;
  bool paused = false;
  float playingVolume = 1.0f;

 private:
  bool mute_ = false;
};

}  // namespace engine
