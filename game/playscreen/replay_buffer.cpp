#include "game/playscreen/replay_buffer.h"

#include <algorithm>
#include <cstring>

void ReplayBuffer::reset(int tracks, int capacity) {
  tracks_ = std::max(tracks, 0);
  capacity_ = std::max(capacity, 1);
  head_ = 0;
  count_ = 0;
  newest_ = 0;
  times_.assign(static_cast<size_t>(capacity_), 0.0f);
  keys_.assign(static_cast<size_t>(capacity_) * static_cast<size_t>(tracks_), Key{});
  keyHead_.assign(static_cast<size_t>(tracks_), 0);
  keyCount_.assign(static_cast<size_t>(tracks_), 0);
}

bool ReplayBuffer::beginSample(float time) {
  if (times_.empty()) return false;
  int s;
  if (count_ < capacity_) {
    s = slot(count_);
    ++count_;
  } else {
    s = head_;
    head_ = (head_ + 1) % capacity_;
  }
  ++newest_;
  times_[static_cast<size_t>(s)] = time;
  return true;
}

void ReplayBuffer::set(int track, engine::Vec3 position, engine::Quat rotation, int16_t anim,
                       float animStart) {
  if (count_ == 0 || track < 0 || track >= tracks_) return;
  const size_t k = static_cast<size_t>(track);
  int& n = keyCount_[k];
  if (n > 0) {
    Key& last = keyAt(track, n - 1);
    // Compared bit for bit, so what is played back is what was there, down to the sign of a zero.
    const bool same = std::memcmp(&last.position, &position, sizeof position) == 0 &&
                      std::memcmp(&last.rotation, &rotation, sizeof rotation) == 0 && last.anim == anim &&
                      std::memcmp(&last.animStart, &animStart, sizeof animStart) == 0;
    if (same) return;
    if (last.sample == newest_) {
      last = {newest_, position, rotation, anim, animStart};
      return;
    }
  }
  if (n < capacity_) {
    ++n;
  } else {
    keyHead_[k] = (keyHead_[k] + 1) % capacity_;
  }
  keyAt(track, n - 1) = {newest_, position, rotation, anim, animStart};
}

float ReplayBuffer::timeAt(int i) const { return times_[static_cast<size_t>(slot(i))]; }

ReplayPose ReplayBuffer::poseAt(int track, int i) const {
  const uint32_t number = numberOf(i);
  // The last key at or before the sample: keys are in order, so a binary search finds it.
  int lo = 0, hi = keyCount_[static_cast<size_t>(track)];
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (keyAt(track, mid).sample <= number)
      lo = mid + 1;
    else
      hi = mid;
  }
  ReplayPose p;
  if (lo == 0) return p;
  const Key& key = keyAt(track, lo - 1);
  p.position = key.position;
  p.rotation = key.rotation;
  p.anim = key.anim;
  p.animPhase = key.animStart >= 0.0f ? timeAt(i) - key.animStart : 0.0f;
  return p;
}

void ReplayBuffer::posesAt(int i, ReplayPose* out) const {
  if (i < 0 || i >= count_ || !out) return;
  for (int k = 0; k < tracks_; ++k) out[k] = poseAt(k, i);
}

void ReplayBuffer::sampleAt(float t, ReplayPose* out) const {
  if (count_ == 0 || !out) return;
  // The first sample later than t; samples are in time order, so a binary search finds it.
  int lo = 0, hi = count_;
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    if (timeAt(mid) <= t)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == 0 || lo == count_) {
    posesAt(lo == 0 ? 0 : count_ - 1, out);
    return;
  }
  const float t0 = timeAt(lo - 1), t1 = timeAt(lo);
  const float u = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f) : 1.0f;
  for (int k = 0; k < tracks_; ++k) {
    const ReplayPose a = poseAt(k, lo - 1);
    const ReplayPose b = poseAt(k, lo);
    ReplayPose& o = out[k];
    o.position = engine::math::lerp(a.position, b.position, u);
    o.rotation = engine::math::slerp(a.rotation, b.rotation, u);
    if (a.anim == b.anim) {
      o.anim = a.anim;
      o.animPhase = engine::math::lerp(a.animPhase, b.animPhase, u);
    } else {
      // A new state starts at the later sample; until then the old one runs on.
      o.anim = u < 1.0f ? a.anim : b.anim;
      o.animPhase = u < 1.0f ? a.animPhase + (t - t0) : b.animPhase;
    }
  }
}
