#include "engine/physics/rigid_body.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"

namespace engine {

// While the body is in the Bullet world its motion lives there; otherwise in the mirrors.
struct PhysicsWorldImplAccess {
  static PhysicsWorld::Impl::Entry* entry(const RigidBody& b) {
    if (!b.collider_) return nullptr;
    auto* e = static_cast<PhysicsWorld::Impl::Entry*>(b.collider_->handle);
    return e && e->body == &b ? e : nullptr;
  }
};

namespace {
using Kind = PhysicsWorld::Impl::Kind;
btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
}  // namespace

Vec3 RigidBody::velocity() const {
  auto* e = PhysicsWorldImplAccess::entry(*this);
  return e ? toVec(e->rb->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
  velocity_ = v;
  auto* e = PhysicsWorldImplAccess::entry(*this);
  // A kinematic body's velocity comes from its moves; Bullet would overwrite it anyway.
  if (!e || e->kind != Kind::Dynamic) return;
  // An awake body is looked at every step anyway; a sleeping one wakes here and must be heard.
  if (e->rb->getActivationState() == ISLAND_SLEEPING) watchable_.changed();
  e->rb->setLinearVelocity(toBt(v));
  e->rb->activate();  // a sleeping body ignores its velocity otherwise
}

Vec3 RigidBody::angularVelocity() const {
  auto* e = PhysicsWorldImplAccess::entry(*this);
  return e ? toVec(e->rb->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (freezeRotation_) w = Vec3(0.0f);
  angularVelocity_ = w;
  auto* e = PhysicsWorldImplAccess::entry(*this);
  if (!e || e->kind != Kind::Dynamic) return;
  if (e->rb->getActivationState() == ISLAND_SLEEPING) watchable_.changed();
  e->rb->setAngularVelocity(toBt(w));
  e->rb->activate();
}

bool RigidBody::sleeping() const {
  auto* e = PhysicsWorldImplAccess::entry(*this);
  return e && e->kind == Kind::Dynamic && e->rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::setDrag(float d) {
  drag_ = d;
  watchable_.changed();
}

void RigidBody::setMass(float m) {
  mass_ = m;
  watchable_.changed();
}

void RigidBody::setUseGravity(bool g) {
  useGravity_ = g;
  watchable_.changed();
}

void RigidBody::setKinematic(bool k) {
  if (k == kinematic_) return;
  kinematic_ = k;
  watchable_.changed();
  if (auto* e = PhysicsWorldImplAccess::entry(*this))
    gameObject().world().physics().impl().switchKind(*e, k ? Kind::Kinematic : Kind::Dynamic);
}

void RigidBody::setFreezeRotation(bool f) {
  freezeRotation_ = f;
  if (f) angularVelocity_ = Vec3(0.0f);
  watchable_.changed();
  auto* e = PhysicsWorldImplAccess::entry(*this);
  if (!e) return;
  e->frozen = f;
  e->rb->setAngularFactor(f ? 0.0f : 1.0f);
  if (f) e->rb->setAngularVelocity(btVector3(0, 0, 0));
}

// A teleport: the body is put there with no velocity made up from the jump (kinematic too).
void RigidBody::setPosition(Vec3 p) {
  transform().setPosition(p);
  auto* e = PhysicsWorldImplAccess::entry(*this);
  if (!e) return;
  PhysicsWorld::Impl& impl = gameObject().world().physics().impl();
  btTransform t = impl.placementOf(*e);
  e->rb->setWorldTransform(t);
  e->rb->setInterpolationWorldTransform(t);
  impl.readPlacement(*e, e->syncedPos, e->syncedRot);
  e->rb->activate();
}

void RigidBody::awake() {
  if (!collider_) collider_ = gameObject().getComponent<Collider>();
}

void RigidBody::onEnable() {
  // The collider joined as a static one before this body woke: it joins again as this body.
  if (!collider_ || !collider_->handle) return;
  auto* e = static_cast<PhysicsWorld::Impl::Entry*>(collider_->handle);
  if (e->body) return;
  PhysicsWorld& physics = gameObject().world().physics();
  physics.removeCollider(*collider_);
  physics.addCollider(*collider_);
}

// Hiding the object takes the collider (and with it this body) out of the world.
void RigidBody::onDisable() {}

void RigidBody::onDestroy() {
  // The body leaves with its rigid body, even if the collider's own removal comes later.
  if (PhysicsWorldImplAccess::entry(*this)) gameObject().world().physics().removeCollider(*collider_);
  collider_ = nullptr;
}

}  // namespace engine
