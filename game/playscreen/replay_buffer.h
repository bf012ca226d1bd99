#pragma once
// The last seconds of a play as a ring of samples: for every tracked object its placement and
// the animation state it showed, with the game time of the sample. Sized once when the tracks
// are known, so recording a frame never touches the heap; the oldest sample gives way.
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

  // Room for the newest sample: fill its poses, then it counts. Overwrites the oldest when full.
  ReplayPose* beginSample(float time);
  // Sample i, 0 the oldest.
  float timeAt(int i) const;
  const ReplayPose* posesAt(int i) const;
  float oldestTime() const { return count_ ? timeAt(0) : 0.0f; }
  float newestTime() const { return count_ ? timeAt(count_ - 1) : 0.0f; }

  // The poses at game time t, between the two samples around it (held at the ends). Positions
  // and phases are blended, rotations turned between; an animation state changes at the later
  // sample's time. `out` holds tracks() poses.
  void sampleAt(float t, ReplayPose* out) const;

 private:
  int slot(int i) const { return (head_ + i) % capacity_; }
  int tracks_ = 0;
  int capacity_ = 0;
  int head_ = 0;  // slot of the oldest sample
  int count_ = 0;
  std::vector<float> times_;
  std::vector<ReplayPose> poses_;  // capacity_ rows of tracks_ poses
};
