// Our Bullet world skips sleeping bodies in its per-step passes. These cases step it side by side
// with Bullet's own world, built the same way, and require the very same floats every step:
// bodies falling asleep together, a rolling ball waking a sleeping row by touching it, and a
// kinematic body pushing into a sleeping pile.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/bounce_keeping_world.h"

namespace {

struct Rig {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  btRigidBody* ball = nullptr;
  btRigidBody* pusher = nullptr;

  explicit Rig(bool ours) {
    if (ours)
      world = std::make_unique<engine::BounceKeepingWorld>(&dispatcher, &broadphase, &solver, &config);
    else
      world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
    world->setGravity(btVector3(0, -9.81f, 0));
    world->getDispatchInfo().m_deterministicOverlappingPairs = true;
    add(new btBoxShape(btVector3(50, 0.5f, 50)), 0, btVector3(0, -0.5f, 0));
    // A row of touching boxes (one island) and a pile of three further on.
    for (int i = 0; i < 6; ++i)
      add(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), 1, btVector3(i * 1.02f, 0.5f, 5));
    for (int i = 0; i < 3; ++i)
      add(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)), 2, btVector3(10 + 0.1f * i, 0.5f + 1.01f * i, -5));
    ball = add(new btSphereShape(0.4f), 0.5f, btVector3(-8, 0.4f, 5));
    // A lone sleeper nothing touches: it must stay asleep and out of the step.
    add(new btCapsuleShape(0.3f, 1.0f), 1, btVector3(-20, 0.8f, -20));
    pusher = add(new btBoxShape(btVector3(0.5f, 1, 0.5f)), 0, btVector3(14, 1, -5));
    pusher->setCollisionFlags(pusher->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    pusher->setActivationState(DISABLE_DEACTIVATION);
    for (auto& b : bodies) world->addRigidBody(b.get());
  }
  ~Rig() {
    for (auto& b : bodies) world->removeRigidBody(b.get());
  }

  btRigidBody* add(btCollisionShape* shape, float mass, btVector3 at) {
    shapes.emplace_back(shape);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
    info.m_friction = 0.6f;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    return bodies.back().get();
  }

  void step(int n) {
    if (n == 250) {
      ball->setLinearVelocity(btVector3(6, 0, 0));
      ball->activate();
    }
    if (n >= 320) {
      // The kinematic body walks into the sleeping pile.
      btTransform t = pusher->getWorldTransform();
      t.setOrigin(t.getOrigin() - btVector3(0.05f, 0, 0));
      pusher->setWorldTransform(t);
    }
    world->stepSimulation(0.02f, 1, 0.02f);
  }

  int sleeping() const {
    int n = 0;
    for (const auto& b : bodies)
      if (!b->isStaticOrKinematicObject() && b->getActivationState() == ISLAND_SLEEPING) ++n;
    return n;
  }
};

bool same(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, sizeof(float) * 3) == 0; }

TEST(PhysicsSleep, StepsExactlyAsBulletWhileBodiesSleepWakeByTouchAndArePushed) {
  Rig bullet(false), ours(true);
  auto& world = static_cast<engine::BounceKeepingWorld&>(*ours.world);
  int mostAsleep = 0;
  size_t fewestListed = ours.bodies.size();
  for (int n = 0; n < 500; ++n) {
    bullet.step(n);
    ours.step(n);
    for (size_t i = 0; i < ours.bodies.size(); ++i) {
      const btRigidBody& a = *bullet.bodies[i];
      const btRigidBody& b = *ours.bodies[i];
      ASSERT_TRUE(same(a.getWorldTransform().getOrigin(), b.getWorldTransform().getOrigin()))
          << "body " << i << " at step " << n;
      ASSERT_TRUE(same(a.getWorldTransform().getBasis()[0], b.getWorldTransform().getBasis()[0]))
          << "body " << i << " at step " << n;
      ASSERT_TRUE(same(a.getLinearVelocity(), b.getLinearVelocity())) << "body " << i << " at step " << n;
      ASSERT_TRUE(same(a.getAngularVelocity(), b.getAngularVelocity())) << "body " << i << " at step " << n;
      ASSERT_EQ(a.getActivationState(), b.getActivationState()) << "body " << i << " at step " << n;
    }
    const int asleep = ours.sleeping();
    mostAsleep = std::max(mostAsleep, asleep);
    if (asleep == mostAsleep) fewestListed = std::min(fewestListed, world.stepBodies().size());
  }
  // The scene did what the case is about: all the boxes slept, the ball's touch woke the row,
  // the pusher woke the pile; and while they slept the step listed none of them.
  EXPECT_EQ(mostAsleep, 11);
  EXPECT_LE(fewestListed, 1u);
  EXPECT_GT(ours.bodies[1]->getWorldTransform().getOrigin().x(), 0.01f);
  EXPECT_LT(ours.bodies[9]->getWorldTransform().getOrigin().x(), 10.0f);
  EXPECT_EQ(ours.bodies[11]->getActivationState(), ISLAND_SLEEPING);
}

}  // namespace
