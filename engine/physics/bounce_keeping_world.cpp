#include "engine/physics/bounce_keeping_world.h"

#include <BulletDynamics/ConstraintSolver/btContactConstraint.h>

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

// Bullet damps and predicts every dynamic body each step, asleep or not; with hundreds of idle
// bodies that was most of a step. A sleeping body has no velocity (Bullet zeroes it when the
// body falls asleep), so damping leaves it as it is, and its prediction is read by nothing
// before it wakes: after waking it is predicted again before its box is next updated.
void BounceKeepingWorld::predictUnconstraintMotion(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
    body->applyDamping(timeStep);
    body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
  }
}

// No speculative contacts: they would stop a fast body short of a post with no bounce at all.
void BounceKeepingWorld::createPredictiveContacts(btScalar) { releasePredictiveContacts(); }

void BounceKeepingWorld::integrateTransforms(btScalar timeStep) {
  impacts_.clear();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody& body = *m_nonStaticRigidBodies[i];
    body.setHitFraction(1.0f);
    if (!body.isActive() || body.isStaticOrKinematicObject()) continue;
    btTransform predicted;
    body.predictIntegratedTransform(timeStep, predicted);
    if (!sweepToImpact(body, predicted, timeStep)) body.proceedToTransform(predicted);
  }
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
  }
  return true;
}

}  // namespace engine
