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
//
// Sleeping bodies cost nothing in a step: every per-body pass visits only the bodies that are
// not asleep (listed once per step), the pair pass runs the narrow phase only for pairs with an
// awake body, and islands are built only around awake bodies. Each pass keeps Bullet's order
// wherever order reaches the arithmetic (pairs in Bullet's deterministic order, an island's
// contacts by the bodies' ids, boxes and moves in the world's own order), so a step moves the
// bodies exactly as Bullet's own passes do. A world with joints takes Bullet's passes as they are.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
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
  // The moving (dynamic or kinematic) bodies that took part in the last step: every one not
  // asleep at its start or woken during it, in the world's order. Bodies asleep the whole step
  // are not listed; neither Bullet nor our own per-step code needs to look at them.
  const std::vector<btRigidBody*>& stepBodies() const { return moving_; }

  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void removeCollisionObject(btCollisionObject* object) override;

 protected:
  void saveKinematicState(btScalar timeStep) override;
  void applyGravity() override;
  void predictUnconstraintMotion(btScalar timeStep) override;
  void createPredictiveContacts(btScalar timeStep) override;
  void performDiscreteCollisionDetection() override;
  void updateAabbs() override;
  void calculateSimulationIslands() override;
  void solveConstraints(btContactSolverInfo& solverInfo) override;
  void integrateTransforms(btScalar timeStep) override;
  void updateActivationState(btScalar timeStep) override;
  void synchronizeMotionStates() override;
  void clearForces() override;

 private:
  // Moves a fast body to its first impact on the way to `predicted`; false when it hits nothing.
  bool sweepToImpact(btRigidBody& body, const btTransform& predicted, btScalar timeStep);
  // Joints tie islands together in ways our island pass does not follow.
  bool ownPasses() const { return m_constraints.size() == 0; }
  void listMovingBodies();
  // After bodies woke within the step: the list again, keeping those listed before.
  void relistMovingBodies();
  void wake(const btCollisionObject* o);
  void growIndexTables();
  void dispatchAwakePairs();
  // Union-find over world array indices, valid for the current step's stamp only.
  int find(int i);
  void unite(int a, int b);
  int islandOf(const btCollisionObject* o) { return find(o->getWorldArrayIndex()); }
  void addIslandMembers(int root);

  std::vector<Impact> impacts_;
  std::vector<btRigidBody*> moving_;
  // Kinematic bodies made with no mass carry the static flag, so Bullet does not list them among
  // its moving bodies; their boxes and velocities are kept all the same.
  std::vector<btRigidBody*> kinematic_;
  void noteKinematic(btRigidBody* body);
  std::vector<btCollisionObject*> aabbOrder_;
  struct AwakePair {
    int uid0, uid1, index;
  };
  std::vector<AwakePair> awakePairs_;
  // Pairs of bodies that merge islands (both dynamic and responding), as world array indices.
  std::vector<std::pair<int, int>> mergingPairs_;
  std::vector<int> parent_;
  std::vector<uint32_t> parentStamp_;
  std::vector<uint32_t> memberStamp_;  // a body already listed as an island member this step
  std::vector<uint32_t> islandStamp_;  // a root whose island is listed this step
  std::vector<uint32_t> awakeStamp_;   // a root whose island is solved this step
  std::vector<uint32_t> listedStamp_;  // a body in moving_ before it is listed again
  uint32_t stamp_ = 0;
  uint32_t listed_ = 0;
  struct Member {
    int island;
    btCollisionObject* body;
  };
  std::vector<Member> members_;
  std::vector<btPersistentManifold*> islandManifolds_;
  std::vector<btCollisionObject*> solveBodies_;
  std::vector<btPersistentManifold*> solveManifolds_;
  // Sleeping bodies that a swept body pushed within the step: Bullet clears their velocity.
  std::vector<btRigidBody*> pushedSleepers_;
  bool wokeInStep_ = false;
};

}  // namespace engine
