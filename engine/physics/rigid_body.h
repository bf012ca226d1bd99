#pragma once
// A rigid body on the object; it needs a collider on the same object to take part in the
// simulation (the first collider of the object; further ones are left out). Velocity changes
// wake the body. Drag is "per second" like the game expects: at the start of every step
// v *= max(0, 1 - drag * dt), before gravity and contacts act (angularDrag the same way on the
// spin); Bullet's own damping stays 0. A kinematic body follows its object's placement every
// step and its velocity is the one Bullet derives from that move. Game code that places the
// object of a dynamic body moves the body there before the next step. While the object is
// hidden the body is out of the world and keeps its velocity for when it is shown again.
#include "engine/core/behaviour.h"
#include "engine/core/change_watch.h"
#include "engine/math/math.h"

namespace engine {

class Collider;

class RigidBody : public Behaviour {
 public:
  float mass() const { return mass_; }
  void setMass(float m);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool g);
  // Sweeps fast small bodies (the ball) so a step cannot carry them through a thin post.
  bool continuousCollision = false;

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag = 0.05f;
  bool isKinematic() const { return kinematic_; }
  void setKinematic(bool k);
  // Locks all rotation (characters): angular factor 0.
  bool freezeRotation() const { return freezeRotation_; }
  void setFreezeRotation(bool f);
  // Moves the body (and its object) to a world position now: a teleport, no velocity from the jump.
  void setPosition(Vec3 p);
  // Bullet has put the body to sleep (it stands still until something touches or moves it).
  bool sleeping() const;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Engine internals.
  Collider* collider() const { return collider_; }
  void bindCollider(Collider* c) { collider_ = c; }
  // The physics world's watch of what game code does to the body.
  ChangeHooks& changeHooks() { return watchable_.changeHooks(); }

 private:
  friend class PhysicsWorld;
  friend struct PhysicsWorldImplAccess;
  Collider* collider_ = nullptr;
  Vec3 velocity_{0.0f};  // mirrors while not in the world
  Vec3 angularVelocity_{0.0f};
  float drag_ = 0.0f;
  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  bool freezeRotation_ = false;
  Watchable watchable_;
};

}  // namespace engine
