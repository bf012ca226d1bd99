#pragma once
// A behaviour gets the engine's lifecycle calls. Order within one frame (both run loops):
// input -> due fixed steps (fixedUpdate, physics step, collision exits) -> update ->
// sequences and delayed calls -> lateUpdate -> draw. Hidden objects get no calls.
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/collision.h"
#include "engine/core/component.h"
#include "engine/core/sequence.h"

namespace engine {

class Behaviour : public Component {
 public:
  virtual void awake() {}        // on creation (after the object's set-up is complete)
  virtual void start() {}        // once, before the object's first frame
  virtual void update() {}       // every frame
  virtual void fixedUpdate() {}  // every physics step
  virtual void lateUpdate() {}   // after every frame's updates
  virtual void onEnable() {}     // when shown (also right after awake when created shown)
  virtual void onDisable() {}    // when hidden
  virtual void onDestroy() {}    // when removed
  virtual void onApplicationQuit() {}
  virtual void onCollisionExit(const Collision&) {}

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Shown in the hierarchy and enabled.
  bool isActiveAndEnabled() const;

  // Starts a timed sequence owned by this behaviour's object; it runs at once up to its first wait.
  void startSequence(Sequence seq);
  // Calls fn after `seconds` of game time, unless the object has been removed by then.
  void invoke(float seconds, std::function<void()> fn);
  void stopAllSequences();

  // A resting behaviour keeps its state and gets no fixedUpdate, update or lateUpdate until it is
  // woken, so a crowd of idle units costs nothing per frame. Everything else (starts, sequences,
  // delayed calls, collision exits, enable and disable) goes on as before. It wakes when wake()
  // is called or when the rigid body on its object wakes up in a physics step. Only rest when
  // the skipped calls would change nothing, and wake before anything they read changes: a woken
  // behaviour later in this phase's order still gets this phase's call.
  void rest();
  void wake();
  bool resting() const { return resting_; }

 private:
  friend class World;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool wakeQueued_ = false;   // in the world's list of behaviours to wake
  bool startQueued_ = false;  // in the world's list of behaviours to start
  bool resting_ = false;
  uint8_t phases_ = 0;   // which per-frame calls the class overrides (see phasesOf)
  uint64_t serial_ = 0;  // registration order in the world
  // Places in the world's lists (all behaviours, then one per per-frame phase), for removal in O(1).
  uint32_t listIndex_[4] = {0, 0, 0, 0};
};

// The per-frame calls a behaviour class overrides: the world visits a behaviour in a phase only
// when its class has code for it. Taken from the class at compile time, so a phase that is not
// overridden costs nothing per frame.
enum BehaviourPhase : uint8_t {
  kPhaseFixedUpdate = 1u << 0,
  kPhaseUpdate = 1u << 1,
  kPhaseLateUpdate = 1u << 2,
  // Not a phase: the world keeps the class's behaviours in a short list of their own
  // (World::listedFirst), so finding one (the main camera) never walks the scene. A class asks
  // for it with `static constexpr bool kListedInWorld = true;`.
  kListedInWorld = 1u << 3,
};

template <class T>
constexpr uint8_t phasesOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    using Base = void (Behaviour::*)();
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), Base>) m |= kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), Base>) m |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), Base>) m |= kPhaseLateUpdate;
    if constexpr (requires { T::kListedInWorld; })
      if (T::kListedInWorld) m |= kListedInWorld;
    return m;
  }
}

}  // namespace engine
