/*
 * Links watches and the hooks they watch in both directions: watched_ lists the hooks, and each
 * hook in use points back with its index there as slot. Either side may be destroyed first, as
 * each destructor clears the other's link.
 */
#include "engine/core/change_watch.h"

namespace engine {

ChangeWatch::~ChangeWatch() {
  for (ChangeHooks* hooks : watched_)
    for (ChangeHooks::Hook& h : hooks->hooks_)
      if (h.watch == this) h = {};
}

bool ChangeWatch::watch(ChangeHooks& hooks, int tag) {
  ChangeHooks::Hook* free = nullptr;
  for (ChangeHooks::Hook& h : hooks.hooks_) {
    // Watching again only changes the tag, so a watch holds at most one hook here.
    if (h.watch == this) {
      h.tag = tag;
      return true;
    }
    if (!h.watch && !free) free = &h;
  }
  // Every place is held by another watch; nothing has changed.
  if (!free) return false;
  *free = {this, tag, static_cast<int>(watched_.size()), 0};
  watched_.push_back(&hooks);
  changes_.reserve(watched_.size());
  return true;
}

void ChangeWatch::unwatch(ChangeHooks& hooks) {
  for (ChangeHooks::Hook& h : hooks.hooks_)
    if (h.watch == this) {
      const int slot = h.slot;
      h = {};
      forget(slot);
      return;
    }
}

// The last watched takes the freed place, so a crowd leaving costs time linear in its size.
void ChangeWatch::forget(int slot) {
  const size_t last = watched_.size() - 1;
  // With 4 watched and slot 1 freed, entry 3 moves to 1 and its hook's slot becomes 1.
  if (static_cast<size_t>(slot) != last) {
    ChangeHooks* moved = watched_[last];
    watched_[static_cast<size_t>(slot)] = moved;
    for (ChangeHooks::Hook& h : moved->hooks_)
      if (h.watch == this) h.slot = slot;
  }
  watched_.pop_back();
}

ChangeHooks::~ChangeHooks() {
  for (Hook& h : hooks_)
    if (h.watch) {
      ChangeWatch* watch = h.watch;
      const int slot = h.slot;
      h = {};
      watch->forget(slot);
    }
}

}  // namespace engine
