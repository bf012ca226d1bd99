#include "engine/physics/physics_world.h"

#include <algorithm>
#include <iterator>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigid_body.h"

namespace engine {

namespace {

btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Two materials meet half way: a bouncy ball still bounces off a plain wall, and a slippery
// collider on a rough one is half as rough (Bullet would multiply both).
btScalar averageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getRestitution() + b->getRestitution()) * btScalar(0.5);
}
btScalar averageFriction(const btCollisionObject* a, const btCollisionObject* b) {
  return (a->getFriction() + b->getFriction()) * btScalar(0.5);
}

// Bullet runs this after every internal step; with one internal step per fixed step it is where
// placements are written back and contacts are compared with the step before.
void afterInternalStep(btDynamicsWorld* world, btScalar) {
  static_cast<PhysicsWorld::Impl*>(world->getWorldUserInfo())->afterStep();
}

uint64_t pairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

float dragFactor(float drag, float dt) { return std::max(0.0f, 1.0f - drag * dt); }

Vec3 bodyVelocity(const PhysicsWorld::Impl::Entry& e) {
  return e.kind == PhysicsWorld::Impl::Kind::Static ? Vec3(0.0f) : toVec(e.rb->getLinearVelocity());
}

// One collision exit to every enabled behaviour of `self`; stops if a handler hides the object.
void deliverExit(World& w, ObjectId self, ObjectId other, Vec3 relativeVelocity) {
  GameObject* me = w.find(self);
  GameObject* them = w.find(other);
  if (!me || !them || !me->activeInHierarchy()) return;
  const Collision collision{them, relativeVelocity};
  const auto& components = me->components();
  for (size_t i = 0; i < components.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(components[i].get());
    if (b && b->isActiveAndEnabled()) b->onCollisionExit(collision);
    if (!me->activeInHierarchy()) return;
  }
}

}  // namespace

// ---------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl() {
  gCalculateCombinedRestitutionCallback = &averageRestitution;
  gCalculateCombinedFrictionCallback = &averageFriction;
  world.setGravity(toBt(gravity));
  world.getDispatchInfo().m_deterministicOverlappingPairs = true;
  world.setInternalTickCallback(&afterInternalStep, this, false);
  // Bullet would otherwise recompute every body's bounding box every step, asleep or not. Only
  // awake bodies move by themselves; whatever the engine moves by hand (static colliders that
  // follow their objects) has its box updated where it is moved. Kinematic bodies never sleep,
  // and a dynamic body that is placed or given a velocity is woken, so Bullet updates theirs.
  world.setForceUpdateAllAabbs(false);
  slots.reserve(128);
  freeSlots.reserve(128);
  pendingLeave.reserve(64);
  touching.reserve(256);
  touchingBefore.reserve(256);
  ended.reserve(64);
  exits.reserve(64);
  moved.reserve(64);
}

PhysicsWorld::Impl::~Impl() {
  // Normally every collider has left with its object; whatever is left must leave Bullet before
  // its body is freed.
  leaveNow();
  for (auto& e : slots)
    if (e) {
      world.removeRigidBody(e->rb.get());
      if (e->collider) e->collider->handle = nullptr;
    }
  slots.clear();
}

PhysicsWorld::Impl::Entry* PhysicsWorld::Impl::entryOf(const Collider& c) const {
  return static_cast<Entry*>(c.handle);
}

void PhysicsWorld::Impl::readPlacement(Entry& e, Vec3& pos, Quat& rot) const {
  const Transform& t = *e.transform;
  pos = t.position();
  rot = t.rotation();
}

bool PhysicsWorld::Impl::chainUnchanged(const Entry& e) {
  if (e.chainDepth == 0) return false;
  const Transform* t = e.transform;
  for (uint8_t i = 0; i < e.chainDepth; ++i, t = t->parent()) {
    const Entry::Link& link = e.chain[i];
    if (t != link.transform || t->localPosition() != link.position || t->localRotation() != link.rotation ||
        t->localScale() != link.scale)
      return false;
  }
  return t == nullptr;
}

void PhysicsWorld::Impl::noteChain(Entry& e) {
  e.chainDepth = 0;
  uint8_t depth = 0;
  for (const Transform* t = e.transform; t; t = t->parent()) {
    if (depth == e.chain.size()) return;
    e.chain[depth++] = {t, t->localPosition(), t->localRotation(), t->localScale()};
  }
  e.chainDepth = depth;
}

btTransform PhysicsWorld::Impl::placementOf(const Entry& e) const {
  const Transform& t = *e.transform;
  Quat q = glm::normalize(t.rotation());
  Vec3 p = t.position() + q * e.offset;
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), toBt(p));
}

void PhysicsWorld::Impl::add(Collider& c) {
  if (entryOf(c)) return;
  // Bullet sees every change in the order it was made.
  leaveNow();
  GameObject& go = c.gameObject();
  RigidBody* body = go.getComponent<RigidBody>();
  if (body) {
    // A body moves with one collider; further colliders on its object take no part.
    if (body->collider_ && body->collider_ != &c) return;
    body->collider_ = &c;
  }
  c.body_ = body;

  auto e = std::make_unique<Entry>();
  e->collider = &c;
  e->transform = &c.transform();
  e->body = body;
  e->object = go.id();
  e->kind = !body ? Kind::Static : body->isKinematic() ? Kind::Kinematic : Kind::Dynamic;

  // Sizes follow the object's scale at the moment the collider joins.
  Vec3 s = glm::abs(go.transform().lossyScale());
  float maxAxis = std::max(s.x, std::max(s.y, s.z));
  switch (c.shape()) {
    case Collider::Shape::Sphere:
      e->shape = std::make_unique<btSphereShape>(static_cast<SphereCollider&>(c).radius * maxAxis);
      break;
    case Collider::Shape::Capsule: {
      auto& cap = static_cast<CapsuleCollider&>(c);
      float r = cap.radius * std::max(s.x, s.z);
      float h = cap.height * s.y;
      // Bullet's height is the straight part between the two cap centres.
      e->shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
      break;
    }
    case Collider::Shape::Box:
      e->shape = std::make_unique<btBoxShape>(toBt(static_cast<BoxCollider&>(c).size * s * 0.5f));
      break;
  }
  e->offset = c.center * s;

  btVector3 inertia(0, 0, 0);
  e->mass = e->kind == Kind::Dynamic ? body->mass() : 0.0f;
  if (e->kind == Kind::Dynamic) e->shape->calculateLocalInertia(e->mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(e->mass, nullptr, e->shape.get(), inertia);
  info.m_startWorldTransform = placementOf(*e);
  info.m_friction = c.friction();
  info.m_restitution = c.bounciness();
  // Drag is ours (see beforeStep); Bullet's own damping has another meaning.
  info.m_linearDamping = 0.0f;
  info.m_angularDamping = 0.0f;
  e->rb = std::make_unique<btRigidBody>(info);
  btRigidBody* rb = e->rb.get();
  rb->setUserPointer(e.get());
  if (c.isTrigger) rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (body) {
    e->useGravity = body->useGravity();
    e->frozen = body->freezeRotation_;
    if (!e->useGravity) {
      rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(btVector3(0, 0, 0));
    }
    if (e->frozen) rb->setAngularFactor(0.0f);
    if (body->continuousCollision) {
      btVector3 centre;
      btScalar radius = 0;
      e->shape->getBoundingSphere(centre, radius);
      rb->setCcdMotionThreshold(radius * 0.5f);
      rb->setCcdSweptSphereRadius(radius * 0.9f);
    }
    if (e->kind == Kind::Kinematic) {
      rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      rb->setActivationState(DISABLE_DEACTIVATION);
    }
  }

  purgeLeft();
  uint32_t slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  e->slot = slot;
  readPlacement(*e, e->syncedPos, e->syncedRot);
  const int tag = static_cast<int>(slot);
  e->watched = watch.watch(e->transform->changeHooks(), tag) && watch.watch(c.changeHooks(), tag) &&
               (!body || watch.watch(body->changeHooks(), tag));
  due.push_back(slot);
  world.addRigidBody(rb);
  if (e->kind == Kind::Dynamic) {
    // A body that was hidden keeps the motion it had.
    rb->setLinearVelocity(toBt(body->velocity_));
    rb->setAngularVelocity(e->frozen ? btVector3(0, 0, 0) : toBt(body->angularVelocity_));
  }
  c.handle = e.get();
  slots[slot] = std::move(e);
}

void PhysicsWorld::Impl::remove(Collider& c) {
  Entry* e = entryOf(c);
  if (!e) return;
  if (e->body && e->kind != Kind::Static) {
    e->body->velocity_ = toVec(e->rb->getLinearVelocity());
    e->body->angularVelocity_ = toVec(e->rb->getAngularVelocity());
  }
  // A collider that leaves (hidden or removed) takes its contacts with it: neither side is told
  // of an exit, and a later collider in the same slot starts with a clean slate. Its pairs are
  // dropped in one pass for all that left (see purgeLeft, which runs before a slot is handed out
  // again), so a scene of N colliders leaves in time linear in N.
  const uint32_t slot = e->slot;
  watch.unwatch(e->transform->changeHooks());
  watch.unwatch(c.changeHooks());
  if (e->body) watch.unwatch(e->body->changeHooks());
  if (e->inAlways) std::erase(always, slot);
  c.handle = nullptr;
  freeSlots.push_back(slot);
  purgeDue = true;
  if (removalsHeld > 0) {
    pendingLeave.push_back(std::move(slots[slot]));
    return;
  }
  world.removeRigidBody(e->rb.get());
  slots[slot].reset();
}

void PhysicsWorld::Impl::leaveNow() {
  for (auto& e : pendingLeave) world.removeRigidBody(e->rb.get());
  pendingLeave.clear();
}

// Bullet's removal of one body walks every overlapping pair of the world (twice), so N bodies
// leaving one by one cost N x pairs. When every body in the world is leaving, the pairs go first
// in one pass and the bodies then leave with nothing to walk, taken from the front of Bullet's
// list so that finding each is immediate. Otherwise they leave one by one, in order.
void PhysicsWorld::Impl::releaseRemovals() {
  if (--removalsHeld > 0 || pendingLeave.empty()) return;
  if (world.getNumCollisionObjects() != static_cast<int>(pendingLeave.size())) {
    leaveNow();
    return;
  }
  btOverlappingPairCache* pairs = world.getBroadphase()->getOverlappingPairCache();
  btBroadphasePairArray& all = pairs->getOverlappingPairArray();
  while (all.size() > 0) {
    const btBroadphasePair& last = all[all.size() - 1];
    pairs->removeOverlappingPair(last.m_pProxy0, last.m_pProxy1, &dispatcher);
  }
  btAlignedObjectArray<btRigidBody*>& moving = world.getNonStaticRigidBodies();
  while (moving.size() > 0) world.removeRigidBody(moving[0]);
  btCollisionObjectArray& rest = world.getCollisionObjectArray();
  while (rest.size() > 0) world.removeCollisionObject(rest[rest.size() - 1]);
  pendingLeave.clear();
}

// A pair whose slot is empty now had a collider that left since the last purge.
void PhysicsWorld::Impl::purgeLeft() {
  if (!purgeDue) return;
  std::erase_if(touchingBefore,
                [this](uint64_t k) { return !slots[uint32_t(k >> 32)] || !slots[uint32_t(k)]; });
  purgeDue = false;
}

// Kinematic <-> dynamic. Flipping the flag in place keeps the broadphase filter of the old kind
// (a body fell through the ground), so the body leaves the world and comes back.
void PhysicsWorld::Impl::switchKind(Entry& e, Kind kind) {
  if (e.kind == kind || e.kind == Kind::Static) return;
  leaveNow();
  btRigidBody* rb = e.rb.get();
  world.removeRigidBody(rb);
  int flags = rb->getCollisionFlags();
  btVector3 inertia(0, 0, 0);
  if (kind == Kind::Kinematic) {
    rb->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    e.mass = 0.0f;
  } else {
    rb->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    e.mass = e.body->mass();
    e.shape->calculateLocalInertia(e.mass, inertia);
  }
  rb->setMassProps(e.mass, inertia);
  rb->updateInertiaTensor();
  // Either way the body starts from where the object is now, without a jump in velocity.
  btTransform t = placementOf(e);
  rb->setWorldTransform(t);
  rb->setInterpolationWorldTransform(t);
  readPlacement(e, e.syncedPos, e.syncedRot);
  if (kind == Kind::Kinematic)
    rb->forceActivationState(DISABLE_DEACTIVATION);
  else
    rb->forceActivationState(ACTIVE_TAG);
  e.kind = kind;
  world.addRigidBody(rb);
  rb->activate(true);
}

bool PhysicsWorld::Impl::needsEveryStep(const Entry& e) {
  return e.kind == Kind::Kinematic || !e.watched || e.transform->parent() != nullptr;
}

// Only what can have changed since the last step is looked at: what game code set (the watch
// lists it), what joined since, the bodies awake after the last step (drag and spin act on
// them) and what must be looked at every step (kinematic bodies follow their objects; a parent's
// move is not heard). A body asleep and untouched has nothing to hand to Bullet. They are looked
// at in slot order, the order every body was looked at in before.
void PhysicsWorld::Impl::beforeStep(float dt) {
  ++checkStamp;
  visit.clear();
  auto take = [this](uint32_t slot) {
    if (slot >= slots.size() || !slots[slot] || slots[slot]->checkedAt == checkStamp) return;
    slots[slot]->checkedAt = checkStamp;
    visit.push_back(slot);
  };
  for (int tag : watch.changes()) take(static_cast<uint32_t>(tag));
  watch.clear();
  for (uint32_t slot : due) take(slot);
  due.clear();
  for (uint32_t slot : awake) take(slot);
  for (uint32_t slot : always) take(slot);
  if (!std::is_sorted(visit.begin(), visit.end())) std::sort(visit.begin(), visit.end());
  for (uint32_t slot : visit) {
    Entry& e = *slots[slot];
    const bool every = needsEveryStep(e);
    if (every != e.inAlways) {
      e.inAlways = every;
      if (every)
        always.push_back(slot);
      else
        std::erase(always, slot);
    }
    check(e, dt);
  }
}

void PhysicsWorld::Impl::check(Entry& e, float dt) {
  btRigidBody* rb = e.rb.get();
  // Written only when changed: most bodies keep theirs, and a write touches what a read does not.
  if (rb->getRestitution() != e.collider->bounciness()) rb->setRestitution(e.collider->bounciness());
  if (rb->getFriction() != e.collider->friction()) rb->setFriction(e.collider->friction());
  if (e.kind == Kind::Static) {
    // Static colliders follow their objects, so a moved post is where the scene shows it.
    // Bullet leaves their boxes alone (they never wake), so a moved one gets its box here.
    if (chainUnchanged(e)) return;
    Vec3 pos;
    Quat rot;
    readPlacement(e, pos, rot);
    if (pos != e.syncedPos || rot != e.syncedRot) {
      rb->setWorldTransform(placementOf(e));
      world.updateSingleAabb(rb);
      e.syncedPos = pos;
      e.syncedRot = rot;
    }
    noteChain(e);
    return;
  }
  if (e.kind == Kind::Kinematic) {
    // Bullet derives the kinematic body's velocity from this move.
    rb->setWorldTransform(placementOf(e));
    return;
  }
  RigidBody& body = *e.body;
  if (body.mass() != e.mass) {
    btVector3 inertia(0, 0, 0);
    e.mass = body.mass();
    e.shape->calculateLocalInertia(e.mass, inertia);
    rb->setMassProps(e.mass, inertia);
    rb->updateInertiaTensor();
  }
  if (body.useGravity() != e.useGravity) {
    e.useGravity = body.useGravity();
    if (e.useGravity) {
      rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(toBt(gravity));
    } else {
      rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(btVector3(0, 0, 0));
    }
    rb->activate();
  }
  // Game code placed the object since the last step: the body goes there.
  Vec3 pos;
  Quat rot;
  readPlacement(e, pos, rot);
  if (pos != e.syncedPos || rot != e.syncedRot) {
    btTransform t = placementOf(e);
    rb->setWorldTransform(t);
    rb->setInterpolationWorldTransform(t);
    e.syncedPos = pos;
    e.syncedRot = rot;
    rb->activate();
  }
  // A sleeping body has no velocity to drag or turn (anything that gives it one wakes it).
  if (rb->getActivationState() == ISLAND_SLEEPING) return;
  if (e.frozen) rb->setAngularVelocity(btVector3(0, 0, 0));
  // Drag per second: v *= max(0, 1 - drag * dt) at the start of every step, before gravity
  // and contacts act. Same mapping for the angular drag.
  if (body.drag_ > 0.0f) rb->setLinearVelocity(rb->getLinearVelocity() * dragFactor(body.drag_, dt));
  if (body.angularDrag > 0.0f)
    rb->setAngularVelocity(rb->getAngularVelocity() * dragFactor(body.angularDrag, dt));
}

void PhysicsWorld::Impl::afterStep() {
  // A sleeping body did not move in this step: its object already holds its placement. Only the
  // bodies the step looked at can have moved; they are written back in slot order.
  moved.clear();
  for (btRigidBody* rb : world.stepBodies()) {
    auto* e = static_cast<Entry*>(rb->getUserPointer());
    if (e && e->kind == Kind::Dynamic && rb->isActive()) moved.push_back(e);
  }
  std::sort(moved.begin(), moved.end(), [](const Entry* a, const Entry* b) { return a->slot < b->slot; });
  awake.clear();
  for (const Entry* e : moved) awake.push_back(e->slot);
  for (Entry* entry : moved) {
    Entry& e = *entry;
    const btTransform& t = e.rb->getWorldTransform();
    btQuaternion bq = t.getRotation();
    Quat q(bq.w(), bq.x(), bq.y(), bq.z());
    Transform& tr = *e.transform;
    // Behaviours rest only while their body sleeps: one that woke (hit, pushed) wakes them.
    if (GameObject& g = tr.gameObject(); g.restingBehaviours() > 0) g.world().wakeResting(g);
    tr.setPosition(toVec(t.getOrigin()) - q * e.offset);
    tr.setRotation(q);
    // Read back what the placement holds, so the next step sees no move unless game code makes one.
    readPlacement(e, e.syncedPos, e.syncedRot);
  }
  // What the watch heard since beforeStep is these writes of our own (no game code runs inside
  // the step), and they are read back already.
  watch.clear();
  collectExits();
}

void PhysicsWorld::Impl::collectExits() {
  purgeLeft();
  touching.clear();
  const int manifolds = dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    bool touches = false;
    for (int p = 0; p < m->getNumContacts() && !touches; ++p)
      touches = m->getContactPoint(p).getDistance() <= kTouchDistance;
    if (!touches) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (!a->hasContactResponse() || !b->hasContactResponse()) continue;  // triggers report nothing
    auto* ea = static_cast<const Entry*>(a->getUserPointer());
    auto* eb = static_cast<const Entry*>(b->getUserPointer());
    touching.push_back(pairKey(ea->slot, eb->slot));
  }
  std::sort(touching.begin(), touching.end());
  touching.erase(std::unique(touching.begin(), touching.end()), touching.end());

  ended.clear();
  std::set_difference(touchingBefore.begin(), touchingBefore.end(), touching.begin(), touching.end(),
                      std::back_inserter(ended));
  // A fast body that bounced off a static collider within the step touched it and left it again.
  for (const BounceKeepingWorld::Impact& impact : world.impacts()) {
    auto* ea = static_cast<const Entry*>(impact.body->getUserPointer());
    auto* eb = static_cast<const Entry*>(impact.other->getUserPointer());
    if (!ea || !eb) continue;
    const uint64_t key = pairKey(ea->slot, eb->slot);
    if (std::binary_search(touching.begin(), touching.end(), key)) continue;
    if (std::find(ended.begin(), ended.end(), key) == ended.end()) ended.push_back(key);
  }
  for (uint64_t key : ended) {
    // Pairs of colliders that left were dropped by purgeLeft(), so both slots are live.
    const Entry& ea = *slots[uint32_t(key >> 32)];
    const Entry& eb = *slots[uint32_t(key)];
    exits.push_back({ea.object, eb.object, bodyVelocity(ea) - bodyVelocity(eb)});
  }
  touching.swap(touchingBefore);
}

// ---------------------------------------------------------------- PhysicsWorld

// Bullet's allocator is ours before the first Bullet object exists.
PhysicsWorld::PhysicsWorld() : impl_((bullet_memory::install(), std::make_unique<Impl>())) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->gravity = g;
  impl_->world.setGravity(toBt(g));
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::step(float dt) {
  impl_->leaveNow();
  impl_->beforeStep(dt);
  // Our own accumulator decides when a step is due: exactly one Bullet step of dt here.
  impl_->world.stepSimulation(dt, 1, dt);
}

void PhysicsWorld::dispatchEvents() {
  Impl& m = *impl_;
  if (m.exits.empty()) return;
  World& w = World::current();
  // Handlers may hide or remove objects; each delivery looks both objects up again.
  for (size_t i = 0; i < m.exits.size(); ++i) {
    const Impl::Exit ev = m.exits[i];
    deliverExit(w, ev.a, ev.b, ev.relativeVelocity);
    deliverExit(w, ev.b, ev.a, -ev.relativeVelocity);
  }
  m.exits.clear();
}

void PhysicsWorld::addCollider(Collider& c) { impl_->add(c); }
void PhysicsWorld::holdRemovals() { ++impl_->removalsHeld; }
void PhysicsWorld::releaseRemovals() { impl_->releaseRemovals(); }
void PhysicsWorld::removeCollider(Collider& c) { impl_->remove(c); }

}  // namespace engine
