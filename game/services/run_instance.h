#pragma once
// Where a one-per-run manager keeps its single instance: in the run state of the world it lives
// in (World::runState), so every world (a test's, a worker's proof) has its own, and none is
// left pointing into a world that has gone.
#include "engine/core/world.h"

template <class T>
struct RunInstance {
  T* s_Instance = nullptr;

  // The world's, or null (none woken there).
  static T* in(const engine::World& w) {
    const RunInstance* slot = w.findRunState<RunInstance>();
    return slot ? slot->s_Instance : nullptr;
  }
  // The current world's, or null (no world, or none woken there).
  static T* get() {
    const engine::World* w = engine::World::currentOrNull();
    return w ? in(*w) : nullptr;
  }
  static void set(engine::World& w, T* t) { w.runState<RunInstance>().s_Instance = t; }
  // Forgets `t` if it is the instance (it is going); another instance stays.
  static void clearIf(engine::World& w, const T* t) {
    if (RunInstance* slot = w.findRunState<RunInstance>(); slot && slot->s_Instance == t)
      slot->s_Instance = nullptr;
  }
};
