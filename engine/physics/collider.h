#pragma once
// Colliders. On an object without a RigidBody a collider is static (posts, walls) and follows
// its object's placement every step. Sizes (and the centre offset) are scaled by the object's
// scale when the collider joins the world: a box per axis, a sphere by the largest axis, a
// capsule's radius by the larger of x and z and its height by y. When two colliders touch, their
// bounciness and their friction are each averaged. A trigger has no contact response and
// reports no exits.
#include "engine/core/behaviour.h"
#include "engine/core/change_watch.h"
#include "engine/math/math.h"

namespace engine {

class RigidBody;

class Collider : public Behaviour {
 public:
  enum class Shape { Sphere, Capsule, Box };
  explicit Collider(Shape s) : shape_(s) {}
  Shape shape() const { return shape_; }
  Vec3 center{0.0f};
  float bounciness() const { return bounciness_; }
  void setBounciness(float b) {
    bounciness_ = b;
    watchable_.changed();
  }
  float friction() const { return friction_; }
  void setFriction(float f) {
    friction_ = f;
    watchable_.changed();
  }
  bool isTrigger = false;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  RigidBody* attachedBody() const { return body_; }
  // Engine internals: the Bullet object behind this collider, and the physics world's watch of
  // its settings.
  void* handle = nullptr;
  ChangeHooks& changeHooks() { return watchable_.changeHooks(); }

 private:
  friend class PhysicsWorld;
  Shape shape_;
  RigidBody* body_ = nullptr;
  float bounciness_ = 0.0f;
  float friction_ = 0.5f;
  Watchable watchable_;
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  float radius = 0.5f;
};

// Capsule along the object's y axis: total height includes both caps.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  float radius = 0.5f;
  float height = 2.0f;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  Vec3 size{1.0f};
};

}  // namespace engine
