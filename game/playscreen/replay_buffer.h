#pragma once
// The last seconds of a play as a ring of samples: for every tracked object its placement and
// the animation state it showed, with the game time of the sample. Only what changed is stored:
// each track keeps its own ring of keys (the sample it changed at and its new pose), and a track
// holds its last key's pose at every sample after it, so a crowd standing still costs nothing
// per sample. Sized once when the tracks are known, so recording never touches the heap; the
// oldest sample gives way.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

struct ReplayPose {
  engine::Vec3 position{0.0f};  // local placement, as the object holds it
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  int16_t anim = -1;       // index of the animation state's name, -1 for none
  float animPhase = 0.0f;  // seconds the state had run
};

class ReplayBuffer {
 public:
  // Drops every sample; room for `capacity` samples of `tracks` poses each.
  void reset(int tracks, int capacity);
  int tracks() const { return tracks_; }
  int capacity() const { return capacity_; }
  int size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // Opens the newest sample (overwriting the oldest when full); false with no room at all.
  bool beginSample(float time);
  // Track k at the newest sample: its placement, its animation state (-1 for none) and the game
  // time that state began (below 0: not yet, and its phase reads 0). Kept only when it differs
  // from the track's last key; a track not set at a sample holds its last pose there.
  void set(int track, engine::Vec3 position, engine::Quat rotation, int16_t anim, float animStart);

  // Sample i, 0 the oldest.
  float timeAt(int i) const;
  // The poses of sample i as they were recorded, tracks() of them (a track never set reads as
  // a default pose).
  void posesAt(int i, ReplayPose* out) const;
  float oldestTime() const { return count_ ? timeAt(0) : 0.0f; }
  float newestTime() const { return count_ ? timeAt(count_ - 1) : 0.0f; }
  // Keys that track k holds now (what its recording costs).
  int keysOf(int track) const { return keyCount_[static_cast<size_t>(track)]; }

  // The poses at game time t, between the two samples around it (held at the ends). Positions
  // and phases are blended, rotations turned between; an animation state changes at the later
  // sample's time. `out` holds tracks() poses.
  void sampleAt(float t, ReplayPose* out) const;

 private:
  struct Key {
    uint32_t sample = 0;  // running number of the sample it was set at
    engine::Vec3 position{0.0f};
    engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int16_t anim = -1;
    float animStart = -1.0f;
  };
  int slot(int i) const { return (head_ + i) % capacity_; }
  uint32_t numberOf(int i) const { return newest_ - static_cast<uint32_t>(count_ - 1 - i); }
  // Track k's pose at sample i.
  ReplayPose poseAt(int track, int i) const;
  Key& keyAt(int track, int j) {
    const size_t base = static_cast<size_t>(track) * static_cast<size_t>(capacity_);
    return keys_[base + static_cast<size_t>((keyHead_[static_cast<size_t>(track)] + j) % capacity_)];
  }
  const Key& keyAt(int track, int j) const { return const_cast<ReplayBuffer*>(this)->keyAt(track, j); }

  int tracks_ = 0;
  int capacity_ = 0;
  int head_ = 0;  // slot of the oldest sample
  int count_ = 0;
  uint32_t newest_ = 0;  // running number of the newest sample
  std::vector<float> times_;
  // A ring of keys per track, capacity_ each: as many as there are samples, so the key a track
  // holds at the oldest sample is never the one given way.
  std::vector<Key> keys_;
  std::vector<int> keyHead_;
  std::vector<int> keyCount_;
};
