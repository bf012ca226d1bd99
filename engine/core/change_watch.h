#pragma once
// Change watches. Looking at every placement (or animation player, or body) each frame to find
// the few that changed costs as much for a crowd standing still as for one on the move; a watch
// is told instead. Each watched thing holds hooks (made when it is first watched, so the unwatched
// pay one null test per change); the first change after the watch last cleared its list adds the
// hook's tag to the list, once. The watcher reads the list, acts on the tags and clears it.
//
// Either side may go first: watched things unhook themselves when they go, and a watch unhooks
// everything it still watches when it goes. A tag may be listed for something that has gone
// since; the watcher checks its tags against its own records.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class ChangeHooks;

class ChangeWatch {
 public:
  ChangeWatch() = default;
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;
  ~ChangeWatch();

  // Watches `hooks` under `tag` from now on (its next change is listed); false when it already
  // has as many watches as it can hold.
  bool watch(ChangeHooks& hooks, int tag);
  void unwatch(ChangeHooks& hooks);
  // The tags of what changed since the last clear, in order of first change, each hook once.
  const std::vector<int>& changes() const { return changes_; }
  void clear() {
    changes_.clear();
    ++epoch_;
  }
  int watched() const { return static_cast<int>(watched_.size()); }

 private:
  friend class ChangeHooks;
  void forget(int slot);

  std::vector<ChangeHooks*> watched_;
  std::vector<int> changes_;  // never longer than watched_, so it is reserved as they are added
  uint32_t epoch_ = 1;
};

class ChangeHooks {
 public:
  // A watched thing holds this many watches at most (the physics world and one recorder).
  static constexpr int kMaxWatches = 2;

  ChangeHooks() = default;
  ChangeHooks(const ChangeHooks&) = delete;
  ChangeHooks& operator=(const ChangeHooks&) = delete;
  ~ChangeHooks();

  void changed() {
    for (Hook& h : hooks_)
      if (h.watch && h.told != h.watch->epoch_) {
        h.told = h.watch->epoch_;
        h.watch->changes_.push_back(h.tag);
      }
  }

 private:
  friend class ChangeWatch;
  struct Hook {
    ChangeWatch* watch = nullptr;
    int tag = 0;
    int slot = 0;  // where the watch lists these hooks
    uint32_t told = 0;
  };
  std::array<Hook, kMaxWatches> hooks_{};
};

// What a watched thing holds: no hooks until it is first watched.
class Watchable {
 public:
  ChangeHooks& changeHooks() {
    if (!hooks_) hooks_ = std::make_unique<ChangeHooks>();
    return *hooks_;
  }
  void changed() {
    if (hooks_) hooks_->changed();
  }

 private:
  std::unique_ptr<ChangeHooks> hooks_;
};

}  // namespace engine
