#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace engine {

void Collider::awake() { body_ = gameObject().getComponent<RigidBody>(); }

// In the world only while shown and enabled, so hidden objects do not collide.
void Collider::onEnable() { gameObject().world().physics().addCollider(*this); }
void Collider::onDisable() { gameObject().world().physics().removeCollider(*this); }

void Collider::onDestroy() {
  gameObject().world().physics().removeCollider(*this);
  body_ = nullptr;
}

}  // namespace engine
