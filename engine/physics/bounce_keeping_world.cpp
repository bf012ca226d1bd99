#include "engine/physics/bounce_keeping_world.h"

#include <BulletDynamics/ConstraintSolver/btContactConstraint.h>

#include <algorithm>

namespace engine {

namespace {

// The nearest surface the swept body runs into: not itself, not a trigger, and not one it
// slides along or moves away from.
struct ImpactCallback : btCollisionWorld::ClosestConvexResultCallback {
  ImpactCallback(const btCollisionObject* me, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), me_(me), motion_(to - from) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (static_cast<const btCollisionObject*>(proxy->m_clientObject) == me_) return false;
    return ClosestConvexResultCallback::needsCollision(proxy);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* other = r.m_hitCollisionObject;
    if (other == me_ || !other->hasContactResponse()) return 1.0f;
    const btVector3 n =
        normalInWorldSpace ? r.m_hitNormalLocal : other->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(motion_) >= -kAllowedPenetration) return 1.0f;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }

  static constexpr btScalar kAllowedPenetration = 0.04f;
  const btCollisionObject* me_;
  btVector3 motion_;
};

}  // namespace

// ---------------------------------------------------------------- the moving bodies

void BounceKeepingWorld::listMovingBodies() {
  moving_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING) moving_.push_back(body);
  }
}

void BounceKeepingWorld::relistMovingBodies() {
  growIndexTables();
  const uint32_t listed = ++listed_;
  for (btRigidBody* body : moving_) listedStamp_[body->getWorldArrayIndex()] = listed;
  moving_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->getActivationState() != ISLAND_SLEEPING || listedStamp_[body->getWorldArrayIndex()] == listed)
      moving_.push_back(body);
  }
}

void BounceKeepingWorld::noteKinematic(btRigidBody* body) {
  if (body->isKinematicObject() && body->isStaticObject() && body->getCollisionShape())
    kinematic_.push_back(body);
}

void BounceKeepingWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  noteKinematic(body);
}

void BounceKeepingWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  noteKinematic(body);
}

void BounceKeepingWorld::removeRigidBody(btRigidBody* body) {
  moving_.clear();
  kinematic_.erase(std::remove(kinematic_.begin(), kinematic_.end(), body), kinematic_.end());
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void BounceKeepingWorld::removeCollisionObject(btCollisionObject* object) {
  moving_.clear();
  btDiscreteDynamicsWorld::removeCollisionObject(object);
}

// The first pass of every step: the list of moving bodies is made here, once.
void BounceKeepingWorld::saveKinematicState(btScalar timeStep) {
  listMovingBodies();
  pushedSleepers_.clear();
  wokeInStep_ = false;
  for (btRigidBody* body : moving_)
    if (body->isKinematicObject()) body->saveKinematicState(timeStep);
  for (btRigidBody* body : kinematic_)
    if (body->getActivationState() != ISLAND_SLEEPING) body->saveKinematicState(timeStep);
}

void BounceKeepingWorld::applyGravity() {
  for (btRigidBody* body : moving_)
    if (body->isActive()) body->applyGravity();
}

// A sleeping body has no velocity (Bullet zeroes it when the body falls asleep), so damping
// leaves it as it is, and its prediction is read by nothing before it wakes: after waking it is
// predicted again before its box is next updated.
void BounceKeepingWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (btRigidBody* body : moving_) {
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

// No speculative contacts: they would stop a fast body short of a post with no bounce at all.
void BounceKeepingWorld::createPredictiveContacts(btScalar) { releasePredictiveContacts(); }

// ---------------------------------------------------------------- collision detection

void BounceKeepingWorld::performDiscreteCollisionDetection() {
  updateAabbs();
  computeOverlappingPairs();
  dispatchAwakePairs();
}

// Boxes of the awake bodies, in the world's order: the broadphase tree takes them in turn.
void BounceKeepingWorld::updateAabbs() {
  if (m_forceUpdateAllAabbs) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  aabbOrder_.clear();
  for (btRigidBody* body : moving_)
    if (body->isActive()) aabbOrder_.push_back(body);
  for (btRigidBody* body : kinematic_)
    if (body->isActive()) aabbOrder_.push_back(body);
  std::sort(aabbOrder_.begin(), aabbOrder_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
    return a->getWorldArrayIndex() < b->getWorldArrayIndex();
  });
  for (btCollisionObject* o : aabbOrder_) updateSingleAabb(o);
}

// Bullet's narrow phase visits every overlapping pair (after sorting them all each step) and
// skips those whose two bodies are both inactive; here only the pairs with an active body are
// sorted and visited, in the same order. The pairs that merge islands are noted on the way.
void BounceKeepingWorld::dispatchAwakePairs() {
  auto* dispatcher = static_cast<btCollisionDispatcher*>(m_dispatcher1);
  btBroadphasePairArray& pairs = m_broadphasePairCache->getOverlappingPairCache()->getOverlappingPairArray();
  awakePairs_.clear();
  mergingPairs_.clear();
  for (int i = 0; i < pairs.size(); ++i) {
    const btBroadphasePair& p = pairs[i];
    const auto* a = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
    if (a->isActive() || b->isActive())
      awakePairs_.push_back({p.m_pProxy0->m_uniqueId, p.m_pProxy1->m_uniqueId, i});
    if (a->mergesSimulationIslands() && b->mergesSimulationIslands())
      mergingPairs_.emplace_back(a->getWorldArrayIndex(), b->getWorldArrayIndex());
  }
  btDispatcherInfo& info = getDispatchInfo();
  // Bullet's deterministic order: by the proxies' ids, highest first.
  if (info.m_deterministicOverlappingPairs)
    std::sort(awakePairs_.begin(), awakePairs_.end(), [](const AwakePair& x, const AwakePair& y) {
      return x.uid0 > y.uid0 || (x.uid0 == y.uid0 && x.uid1 > y.uid1);
    });
  btNearCallback nearCallback = dispatcher->getNearCallback();
  for (const AwakePair& p : awakePairs_) nearCallback(pairs[p.index], *dispatcher, info);
}

// ---------------------------------------------------------------- islands

void BounceKeepingWorld::growIndexTables() {
  const size_t n = static_cast<size_t>(getNumCollisionObjects());
  if (parent_.size() >= n) return;
  parent_.resize(n);
  parentStamp_.resize(n, 0);
  memberStamp_.resize(n, 0);
  islandStamp_.resize(n, 0);
  awakeStamp_.resize(n, 0);
  listedStamp_.resize(n, 0);
}

int BounceKeepingWorld::find(int i) {
  if (parentStamp_[i] != stamp_) {
    parentStamp_[i] = stamp_;
    parent_[i] = i;
    return i;
  }
  // Every body on the way up was reached this step, so its entry is current.
  while (parent_[i] != i) {
    parent_[i] = parent_[parent_[i]];
    i = parent_[i];
  }
  return i;
}

void BounceKeepingWorld::unite(int a, int b) {
  a = find(a);
  b = find(b);
  if (a != b) parent_[a] = b;
}

// Every body of the island of `root`: the root itself and every body in a merging pair of it.
void BounceKeepingWorld::addIslandMembers(int root) {
  if (islandStamp_[root] == stamp_) return;
  islandStamp_[root] = stamp_;
  auto add = [&](int index) {
    if (memberStamp_[index] == stamp_) return;
    memberStamp_[index] = stamp_;
    members_.push_back({root, m_collisionObjects[index]});
  };
  add(root);
  for (const auto& [a, b] : mergingPairs_)
    if (find(a) == root) {
      add(a);
      add(b);
    }
}

// Bullet unites every pair of merging bodies of the world into islands. Only the islands that
// hold a body not asleep can change (an island wholly asleep stays so), so only they are listed.
void BounceKeepingWorld::calculateSimulationIslands() {
  if (!ownPasses()) {
    btDiscreteDynamicsWorld::calculateSimulationIslands();
    return;
  }
  growIndexTables();
  if (++stamp_ == 0) {
    std::fill(parentStamp_.begin(), parentStamp_.end(), 0);
    std::fill(memberStamp_.begin(), memberStamp_.end(), 0);
    std::fill(islandStamp_.begin(), islandStamp_.end(), 0);
    std::fill(awakeStamp_.begin(), awakeStamp_.end(), 0);
    stamp_ = 1;
  }
  for (const auto& [a, b] : mergingPairs_) unite(a, b);
  members_.clear();
  for (btRigidBody* body : moving_)
    if (!body->isStaticOrKinematicObject()) addIslandMembers(islandOf(body));
}

void BounceKeepingWorld::wake(const btCollisionObject* o) {
  auto* body = const_cast<btCollisionObject*>(o);
  const int before = body->getActivationState();
  body->activate();
  if (before != ISLAND_SLEEPING || body->getActivationState() == ISLAND_SLEEPING) return;
  wokeInStep_ = true;
  if (!body->isStaticOrKinematicObject()) addIslandMembers(islandOf(body));
}

// Bullet's island pass, over the listed islands: an island with an active body wakes as a whole,
// one with none falls asleep as a whole; a moving kinematic body wakes what it touches; then
// every island with an active body is solved with its contacts, ordered as Bullet orders them
// within an island. Islands share no body, so solving them together or apart is the same.
void BounceKeepingWorld::solveConstraints(btContactSolverInfo& solverInfo) {
  if (!ownPasses()) {
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
    relistMovingBodies();
    return;
  }
  for (size_t start = 0, end = 0; start < members_.size(); start = end) {
    const int island = members_[start].island;
    bool allSleeping = true;
    for (end = start; end < members_.size() && members_[end].island == island; ++end) {
      const int state = members_[end].body->getActivationState();
      if (state == ACTIVE_TAG || state == DISABLE_DEACTIVATION) allSleeping = false;
    }
    for (size_t i = start; i < end; ++i) {
      btCollisionObject* body = members_[i].body;
      body->setHitFraction(1.0f);
      if (allSleeping) {
        body->setActivationState(ISLAND_SLEEPING);
      } else if (body->getActivationState() == ISLAND_SLEEPING) {
        body->setActivationState(WANTS_DEACTIVATION);
        body->setDeactivationTime(0.0f);
        wokeInStep_ = true;
      }
    }
  }

  auto* dispatcher = static_cast<btCollisionDispatcher*>(m_dispatcher1);
  const bool deterministic = getDispatchInfo().m_deterministicOverlappingPairs;
  islandManifolds_.clear();
  const int manifolds = dispatcher->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    if (deterministic && m->getNumContacts() == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    if (a->getActivationState() == ISLAND_SLEEPING && b->getActivationState() == ISLAND_SLEEPING) continue;
    if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING && a->hasContactResponse())
      wake(b);
    if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING && b->hasContactResponse())
      wake(a);
    if (dispatcher->needsResponse(a, b)) islandManifolds_.push_back(m);
  }

  solveBodies_.clear();
  for (size_t start = 0, end = 0; start < members_.size(); start = end) {
    const int island = members_[start].island;
    bool active = false;
    for (end = start; end < members_.size() && members_[end].island == island; ++end)
      active = active || members_[end].body->isActive();
    if (!active) continue;
    awakeStamp_[island] = stamp_;
    for (size_t i = start; i < end; ++i) solveBodies_.push_back(members_[i].body);
  }
  auto islandOfManifold = [this](const btPersistentManifold* m) {
    return islandOf(m->getBody0()->isStaticOrKinematicObject() ? m->getBody1() : m->getBody0());
  };
  solveManifolds_.clear();
  for (btPersistentManifold* m : islandManifolds_)
    if (awakeStamp_[islandOfManifold(m)] == stamp_) solveManifolds_.push_back(m);
  auto uid = [](const btCollisionObject* o) { return o->getBroadphaseHandle()->m_uniqueId; };
  std::sort(solveManifolds_.begin(), solveManifolds_.end(),
            [&](const btPersistentManifold* x, const btPersistentManifold* y) {
              const int ix = islandOfManifold(x), iy = islandOfManifold(y);
              if (ix != iy) return ix < iy;
              if (!deterministic) return false;
              const int x0 = uid(x->getBody0()), y0 = uid(y->getBody0());
              if (x0 != y0) return x0 < y0;
              return uid(x->getBody1()) < uid(y->getBody1());
            });

  m_constraintSolver->prepareSolve(getNumCollisionObjects(), manifolds);
  m_constraintSolver->solveGroup(
      solveBodies_.empty() ? nullptr : solveBodies_.data(), static_cast<int>(solveBodies_.size()),
      solveManifolds_.empty() ? nullptr : solveManifolds_.data(), static_cast<int>(solveManifolds_.size()),
      nullptr, 0, solverInfo, m_debugDrawer, m_dispatcher1);
  m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
  if (wokeInStep_) relistMovingBodies();
}

// ---------------------------------------------------------------- after the solve

void BounceKeepingWorld::integrateTransforms(btScalar timeStep) {
  impacts_.clear();
  for (btRigidBody* listed : moving_) {
    btRigidBody& body = *listed;
    body.setHitFraction(1.0f);
    if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
    btTransform predicted;
    body.predictIntegratedTransform(timeStep, predicted);
    if (!sweepToImpact(body, predicted, timeStep)) body.proceedToTransform(predicted);
  }
}

// Bullet's own rules per body; a body asleep the whole step has nothing to change (its velocity
// is already zero), except one that a swept body pushed.
void BounceKeepingWorld::updateActivationState(btScalar timeStep) {
  if (!ownPasses()) {
    btDiscreteDynamicsWorld::updateActivationState(timeStep);
    relistMovingBodies();
    return;
  }
  for (btRigidBody* body : moving_) {
    body->updateDeactivation(timeStep);
    if (body->wantsSleeping()) {
      if (body->isStaticOrKinematicObject()) {
        body->setActivationState(ISLAND_SLEEPING);
      } else {
        if (body->getActivationState() == ACTIVE_TAG) body->setActivationState(WANTS_DEACTIVATION);
        if (body->getActivationState() == ISLAND_SLEEPING) {
          body->setAngularVelocity(btVector3(0, 0, 0));
          body->setLinearVelocity(btVector3(0, 0, 0));
        }
      }
    } else if (body->getActivationState() != DISABLE_DEACTIVATION) {
      body->setActivationState(ACTIVE_TAG);
    }
  }
  for (btRigidBody* body : pushedSleepers_)
    if (body->getActivationState() == ISLAND_SLEEPING && body->wantsSleeping()) {
      body->setAngularVelocity(btVector3(0, 0, 0));
      body->setLinearVelocity(btVector3(0, 0, 0));
    }
}

void BounceKeepingWorld::synchronizeMotionStates() {
  if (m_synchronizeAllMotionStates) {
    btDiscreteDynamicsWorld::synchronizeMotionStates();
    return;
  }
  for (btRigidBody* body : moving_)
    if (body->isActive()) synchronizeSingleMotionState(body);
}

// Forces are only ever added to awake bodies (gravity), so only listed ones hold any.
void BounceKeepingWorld::clearForces() {
  for (btRigidBody* body : moving_) body->clearForces();
}

bool BounceKeepingWorld::sweepToImpact(btRigidBody& body, const btTransform& predicted, btScalar timeStep) {
  const btScalar threshold = body.getCcdSquareMotionThreshold();
  const btVector3 from = body.getWorldTransform().getOrigin();
  const btVector3 to = predicted.getOrigin();
  if (threshold == 0 || (to - from).length2() <= threshold || !body.getCollisionShape()->isConvex())
    return false;

  ImpactCallback hit(&body, from, to);
  hit.m_collisionFilterGroup = body.getBroadphaseHandle()->m_collisionFilterGroup;
  hit.m_collisionFilterMask = body.getBroadphaseHandle()->m_collisionFilterMask;
  // The swept sphere is a little smaller than the body, so a body resting on the ground does not
  // find the ground in its way.
  btSphereShape sphere(body.getCcdSweptSphereRadius());
  const btTransform end(predicted.getBasis(), to);
  convexSweepTest(&sphere, body.getWorldTransform(), end, hit, ImpactCallback::kAllowedPenetration);
  if (!hit.hasHit() || hit.m_closestHitFraction >= 1.0f) return false;

  btTransform atImpact;
  body.predictIntegratedTransform(timeStep * hit.m_closestHitFraction, atImpact);
  body.proceedToTransform(atImpact);
  body.setHitFraction(hit.m_closestHitFraction);

  const btCollisionObject* other = hit.m_hitCollisionObject;
  const btVector3& n = hit.m_hitNormalWorld;
  if (other->isStaticObject()) {
    const btVector3 v = body.getLinearVelocity();
    const btScalar vn = v.dot(n);
    if (vn < 0) {
      const btScalar e = gCalculateCombinedRestitutionCallback(&body, other);
      body.setLinearVelocity(v - n * ((1 + e) * vn));
    }
    impacts_.push_back({&body, other});
  } else {
    resolveSingleCollision(&body, const_cast<btCollisionObject*>(other), hit.m_hitPointWorld, n,
                           getSolverInfo(), 0);
    // The push does not wake a sleeping body; Bullet clears its velocity at the end of the step.
    if (btRigidBody* pushed = btRigidBody::upcast(const_cast<btCollisionObject*>(other));
        pushed && pushed->getActivationState() == ISLAND_SLEEPING)
      pushedSleepers_.push_back(pushed);
  }
  return true;
}

}  // namespace engine
