#pragma once
// Fixed-step rigid-body world on Bullet. The World calls step() once per fixed step (after every
// fixedUpdate) and then dispatchEvents(), which delivers queued collision exits to the behaviours
// of both objects. Nothing changes the world from inside Bullet's callbacks.
// An exit is queued when a pair of colliders that touched after the previous step no longer
// touches; Collision::relativeVelocity is the receiver's velocity minus the other's at that step.
// A collider that leaves the world (its object hidden or removed) drops its contacts silently:
// neither side gets an exit for them.
#include <memory>

#include "engine/core/world_service.h"
#include "engine/math/math.h"

namespace engine {

class RigidBody;
class Collider;

class PhysicsWorld : public WorldService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void setGravity(Vec3 g);
  Vec3 gravity() const;
  void step(float dt);
  void dispatchEvents();
  void fixedStep(float dt) override { step(dt); }
  void afterFixedStep() override { dispatchEvents(); }

  // Colliders and bodies register themselves when shown and leave when hidden or removed.
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  // Between these two, removed colliders leave Bullet together at the release (in the order they
  // left): a whole scene going away then costs time linear in its size. Nests.
  void holdRemovals() override;
  void releaseRemovals() override;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
