#pragma once
// A behaviour gets the engine's lifecycle calls. Order within one frame (both run loops):
// input -> due fixed steps (fixedUpdate, physics step, collision exits) -> update ->
// sequences and delayed calls -> lateUpdate -> draw. Hidden objects get no calls.
#include <functional>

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

 private:
  friend class World;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace engine
