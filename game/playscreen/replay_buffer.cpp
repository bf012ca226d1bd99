/*
 * Keeps the latest poses of a fixed number of tracks in a ring and blends between them for
 * playback. Resetting sizes the storage, each new sample hands the caller a row to fill, and
 * reading at a time searches the rows from oldest to newest. Samples must therefore be added in
 * rising time order.
 */
#include "game/playscreen/replay_buffer.h"

#include <algorithm>

void ReplayBuffer::reset(int tracks, int capacity) {
  tracks_ = std::max(tracks, 0);
  capacity_ = std::max(capacity, 1);
  head_ = 0;
  count_ = 0;
  times_.assign(static_cast<size_t>(capacity_), 0.0f);
  poses_.assign(static_cast<size_t>(capacity_) * static_cast<size_t>(tracks_), ReplayPose{});
}

ReplayPose* ReplayBuffer::beginSample(float time) {
  if (times_.empty()) return nullptr;
  int s;
  if (count_ < capacity_) {
    s = slot(count_);
    ++count_;
  } else {
    // Full: the oldest row is reused and the next oldest becomes the head. With capacity 3 and
    // head 0, a fourth sample lands in slot 0 and head becomes 1.
    s = head_;
    head_ = (head_ + 1) % capacity_;
  }
  times_[static_cast<size_t>(s)] = time;
  // A reused row still holds its old poses, so the caller has to write every track.
  return poses_.data() + static_cast<size_t>(s) * static_cast<size_t>(tracks_);
}

float ReplayBuffer::timeAt(int i) const { return times_[static_cast<size_t>(slot(i))]; }

const ReplayPose* ReplayBuffer::posesAt(int i) const {
  return poses_.data() + static_cast<size_t>(slot(i)) * static_cast<size_t>(tracks_);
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
  // Outside the recorded span the nearest end pose is held.
  if (lo == 0 || lo == count_) {
    const ReplayPose* p = posesAt(lo == 0 ? 0 : count_ - 1);
    std::copy(p, p + tracks_, out);
    return;
  }
  const float t0 = timeAt(lo - 1), t1 = timeAt(lo);
  // Times 1.0 and 1.5 read at 1.25 give u = 0.5.
  const float u = t1 > t0 ? std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f) : 1.0f;
  const ReplayPose* a = posesAt(lo - 1);
  const ReplayPose* b = posesAt(lo);
  for (int k = 0; k < tracks_; ++k) {
    ReplayPose& o = out[k];
    o.position = engine::math::lerp(a[k].position, b[k].position, u);
    o.rotation = engine::math::slerp(a[k].rotation, b[k].rotation, u);
    if (a[k].anim == b[k].anim) {
      o.anim = a[k].anim;
      o.animPhase = engine::math::lerp(a[k].animPhase, b[k].animPhase, u);
    } else {
      // A new state starts at the later sample; until then the old one runs on.
      o.anim = u < 1.0f ? a[k].anim : b[k].anim;
      o.animPhase = u < 1.0f ? a[k].animPhase + (t - t0) : b[k].animPhase;
    }
  }
}
