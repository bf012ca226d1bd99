#pragma once
// Bullet's dynamics world with our own handling of fast bodies (continuous collision).
//
// Bullet stops a fast body two ways, and both drop the bounce: a speculative contact made
// before the solve brings the body to rest on the surface it is about to hit, and the move is
// clamped at the time of impact with a response "without restitution". A hard shot therefore
// died against a post (84 units/s in, about 2 out). Here a fast body is swept on its own: it
// stops at the first surface on its way and, off a static collider, leaves with its normal speed
// times the pair's bounciness (the same averaged value the contact solver uses) and its sideways
// speed kept. Against a moving body Bullet's own impact response stays.
//
// The swept stop lies a hair short of the surface (the shapes' margins), so such a bounce never
// shows up as a touching contact; it is listed as an impact of the step instead, a touch that
// began and ended within it, for the collision exits.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

class BounceKeepingWorld : public btDiscreteDynamicsWorld {
 public:
  struct Impact {
    const btCollisionObject* body;
    const btCollisionObject* other;
  };

  BounceKeepingWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    impacts_.reserve(16);
  }

  // The bounces off static colliders of the last step.
  const std::vector<Impact>& impacts() const { return impacts_; }

 protected:
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  void integrateTransforms(btScalar timeStep) override;

 private:
  // Moves a fast body to its first impact on the way to `predicted`; false when it hits nothing.
  bool sweepToImpact(btRigidBody& body, const btTransform& predicted, btScalar timeStep);

  std::vector<Impact> impacts_;
};

}  // namespace engine
