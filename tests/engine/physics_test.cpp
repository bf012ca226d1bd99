/*
 * Drives the engine's rigid bodies and colliders through a real World, with Bullet beneath, and
 * checks what game code can observe: exit callbacks, positions, velocities, sleep, and which
 * colliders take part. A test places objects, sets component fields, calls flushAwake, advances
 * time in frames of kStep and reads the result back from transforms and bodies. A few tests reach
 * through a collider's handle to the Bullet body, to prove that it sleeps or has received a
 * setting. Expected numbers follow from the scene's geometry, so a changed size, position or speed
 * means reworking the limits that depend on it. The last test builds its own worlds and compares
 * two runs bit by bit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

// Remembers every collision exit: whom it left, and the object's own velocity read in the callback.
struct ExitLog : Behaviour {
  struct Hit {
    std::string other;
    Vec3 velocity{0.0f};
    Vec3 relative{0.0f};
  };
  std::vector<Hit> hits;
  // When set, the object deactivates itself inside its own callback, in the middle of the exits
  // being reported.
  bool hideOnExit = false;
  void onCollisionExit(const Collision& c) override {
    auto* rb = gameObject().getComponent<RigidBody>();
    // Also works on objects without a body, such as walls and ground: their own velocity is logged
    // as zero. A null other is logged under an empty name.
    hits.push_back({c.other ? c.other->name() : "", rb ? rb->velocity() : Vec3(0.0f), c.relativeVelocity});
    // Runs after the push, so the exit that triggers the hiding is itself in the log.
    if (hideOnExit) gameObject().setActive(false);
  }
  int count(const std::string& other) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const Hit& h : hits) n += h.other == other;
    return n;
  }
};

// Sets a velocity on its body at every physics step, like the game's units do.
struct Pusher : Behaviour {
  Vec3 velocity{0.0f};
  // Replaces the whole velocity, so fall speed gathered since the last step is dropped too. The
  // object must have a RigidBody, as the pointer is not checked.
  void fixedUpdate() override { gameObject().getComponent<RigidBody>()->setVelocity(velocity); }
};

// A world with helpers to build the usual pieces: the ground's top is at y = 0.
class Physics : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test and each parameter, so no objects carry over between
  // cases.
  World w;

  // Adds a collider but no RigidBody, which makes the box static. The size is the full edge
  // length, not half of it, and is set before flushAwake.
  GameObject& staticBox(const std::string& name, Vec3 pos, Vec3 size) {
    GameObject& g = w.createObject(name);
    g.transform().setPosition(pos);
    g.addComponent<BoxCollider>().size = size;
    w.flushAwake();
    return g;
  }
  // One unit thick and centred at -0.5, which puts the top at -0.5 + 1 / 2 = 0. The default is 40
  // units wide, enough that only tests asking for a small ground have an edge within reach.
  GameObject& ground(float halfWidth = 20.0f) {
    return staticBox("ground", {0, -0.5f, 0}, {2 * halfWidth, 1.0f, 2 * halfWidth});
  }
  // Activity is set before the components are added, so a ball with shown = false is hidden from
  // the start. To begin at rest on the ground it needs a y equal to its radius.
  GameObject& ball(const std::string& name, Vec3 pos, float radius = 0.2f, bool shown = true) {
    GameObject& g = w.createObject(name);
    g.transform().setPosition(pos);
    g.setActive(shown);
    g.addComponent<RigidBody>();
    g.addComponent<SphereCollider>().radius = radius;
    w.flushAwake();
    return g;
  }
  // Only for objects known to have a RigidBody: the result is dereferenced without a check.
  static RigidBody& body(GameObject& g) { return *g.getComponent<RigidBody>(); }
  void run(float seconds) {
    // Rounds to the nearest frame: 0.5 s gives 25. Cutting off the fraction could lose a frame
    // when the float quotient falls just under a whole number.
    int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) w.frame(kStep);
  }
};

// ---------------------------------------------------------------- collision exits

TEST_F(Physics, BallRollingIntoWallAndOffTheEdgeGetsOneExitForEach) {
  ground(5.0f);  // x from -5 to 5
  // The near face is at 3 - 0.25 = 2.75, so a ball of radius 0.2 meets it with its centre near x =
  // 2.55.
  GameObject& wall = staticBox("wall", {3.0f, 0.5f, 0}, {0.5f, 1.0f, 4.0f});
  wall.getComponent<BoxCollider>()->setBounciness(0.8f);
  auto& wallLog = wall.addComponent<ExitLog>();
  GameObject& b = ball("ball", {0, 0.2f, 0});
  b.getComponent<SphereCollider>()->setBounciness(0.8f);
  auto& log = b.addComponent<ExitLog>();
  w.flushAwake();
  run(0.3f);  // settle on the ground
  ASSERT_TRUE(log.hits.empty()) << "resting on the ground must not look like leaving it";

  body(b).setVelocity({6, 0, 0});
  run(0.5f);
  EXPECT_TRUE(log.hits.empty()) << "rolling along the ground keeps touching it";
  run(0.5f);  // reaches the wall and rebounds
  ASSERT_EQ(log.count("wall"), 1);
  // The ball may leave the ground before it leaves the wall, so this takes index 0 if the first
  // hit is the wall and index 1 otherwise. That relies on at most one other exit coming first. The
  // reference points into the vector, which a later exit can reallocate, so use it only before the
  // next run.
  const ExitLog::Hit& hit = log.hits[static_cast<size_t>(log.hits[0].other != "wall")];
  // The velocity read inside the callback is the rebound, not the approach.
  EXPECT_LT(hit.velocity.x, -1.0f);
  // Relative velocity is the receiver's own minus the other's.
  EXPECT_FLOAT_EQ(hit.relative.x, hit.velocity.x);  // the wall does not move
  ASSERT_EQ(wallLog.count("ball"), 1);
  // The wall gets the same exit from its side with the sign turned: a ball leaving at -4 is seen
  // by the wall as +4.
  EXPECT_FLOAT_EQ(wallLog.hits[0].relative.x, -hit.velocity.x);

  // The spin hops the ball off the ground at the wall (each hop is an exit); once it rolls
  // again, dropping off the left edge is exactly one more.
  run(1.0f);
  // Makes sure the hopping is over and the ball is back at its resting height; otherwise a late
  // hop would spoil the count taken next.
  ASSERT_NEAR(b.transform().position().y, 0.2f, 0.01f);
  // The number of hops is not fixed, so the fall is measured as a difference from this count.
  const int groundExits = log.count("ground");
  run(3.0f);
  EXPECT_LT(b.transform().position().y, -1.0f);
  EXPECT_EQ(log.count("ground"), groundExits + 1);
  EXPECT_EQ(log.count("wall"), 1);
}

// Covers a handler that changes the world while exits are still being handed out.
TEST_F(Physics, ExitsStopForAnObjectThatAHandlerHides) {
  // The ball sits on the seam of two ground tiles and is lifted off both in one step.
  GameObject& left = staticBox("left", {-1.0f, -0.5f, 0}, {2, 1, 2});
  // The tiles meet at x = 0 with their tops at y = 0, so a ball of radius 0.5 centred at y = 0.5
  // touches both.
  GameObject& right = staticBox("right", {1.0f, -0.5f, 0}, {2, 1, 2});
  auto& leftLog = left.addComponent<ExitLog>();
  auto& rightLog = right.addComponent<ExitLog>();
  GameObject& b = ball("ball", {0, 0.5f, 0}, 0.5f);
  auto& log = b.addComponent<ExitLog>();
  log.hideOnExit = true;
  w.flushAwake();
  run(0.5f);
  ASSERT_TRUE(log.hits.empty());

  // A jump of 2.5 units ends both contacts within one physics step, so two exits are due to the
  // ball together.
  body(b).setPosition({0, 3.0f, 0});
  run(0.1f);
  EXPECT_EQ(log.hits.size(), 1u) << "the second exit came after the ball was hidden";
  // Hiding the ball silences only the ball: both tiles are still shown and each hears of it
  // leaving.
  EXPECT_EQ(leftLog.count("ball"), 1);
  EXPECT_EQ(rightLog.count("ball"), 1);
}

// A collider that leaves the world while touching takes its contacts along: nobody hears of an
// exit, nothing dangles, and a collider that takes its place starts clean, whether it comes
// before the next physics step or after a few.
class RemovalMidContact : public Physics, public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

// The ball touches two colliders, ground and wall, when it goes, and both keep a log. The
// parameters choose between removing and hiding the ball, and between replacing it at once and
// after 25 steps.
TEST_P(RemovalMidContact, IsQuietAndSafe) {
  const auto [removeNotHide, replaceAtOnce] = GetParam();
  GameObject& g = ground();
  auto& groundLog = g.addComponent<ExitLog>();
  // The near face is at 0.7 - 0.5 = 0.2, exactly the ball's radius, so the ball touches the wall
  // from the start.
  GameObject& wall = staticBox("wall", {0.7f, 0.5f, 0}, {1, 1, 1});
  auto& wallLog = wall.addComponent<ExitLog>();
  GameObject& b = ball("ball", {0, 0.2f, 0});
  b.addComponent<Pusher>().velocity = {2, 0, 0};  // keeps leaning on the wall
  w.flushAwake();
  run(0.5f);
  ASSERT_NEAR(b.transform().position().x, 0.0f, 0.01f) << "held against the wall";

  // Nothing below uses b again, so the rest of the test holds for a removed object as well as for
  // a hidden one.
  if (removeNotHide)
    w.remove(&b);
  else
    b.setActive(false);
  // Without this run no physics step lies between the loss of the old ball and the arrival of the
  // new one, so leftover pairs would meet the newcomer directly.
  if (!replaceAtOnce) run(0.5f);
  EXPECT_TRUE(groundLog.hits.empty());
  EXPECT_TRUE(wallLog.hits.empty());

  // The freed slot is taken by a new ball far away; the old pairs must not turn into exits.
  GameObject& other = ball("other", {-5, 0.2f, 0});
  auto& otherLog = other.addComponent<ExitLog>();
  w.flushAwake();
  run(0.5f);
  EXPECT_TRUE(otherLog.hits.empty());
  EXPECT_TRUE(groundLog.hits.empty());
  EXPECT_TRUE(wallLog.hits.empty());
  // Shows that the newcomer is really simulated and rests on the ground, so its empty log means
  // something.
  EXPECT_NEAR(other.transform().position().y, 0.2f, 0.02f);
}

// Two flags combined give four runs.
INSTANTIATE_TEST_SUITE_P(RemoveOrHide, RemovalMidContact,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// The mirror of the case above: here the static side goes and the moving body stays.
TEST_F(Physics, RemovingTheSurfaceUnderABodyLetsItFallWithoutExit) {
  GameObject& g = ground();
  GameObject& b = ball("ball", {0, 0.2f, 0});
  auto& log = b.addComponent<ExitLog>();
  w.flushAwake();
  run(0.3f);
  w.remove(&g);
  // At a gravity of 9.81 and without drag, a second of free fall is about 4.9 units, well past the
  // limit of -1.
  run(1.0f);
  EXPECT_LT(b.transform().position().y, -1.0f);
  EXPECT_TRUE(log.hits.empty());
}

// ---------------------------------------------------------------- kinematic switch

struct SwitchCase {
  bool bornKinematic;  // set up kinematic before it first joins the world
  float lift;          // how far the kinematic body is carried above its resting height
};

// gtest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of its type.
// It makes a failed case readable instead of a dump of bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << (c.bornKinematic ? "born kinematic" : "born dynamic") << ", lift " << c.lift;
}

class KinematicSwitch : public Physics, public ::testing::WithParamInterface<SwitchCase> {};

// Takes a body from its first state to kinematic, carries it, and lets go. The falling and landing
// afterwards show that the switch back restored gravity and collision, not just a flag.
TEST_P(KinematicSwitch, HoldsThenFallsBackOntoTheGround) {
  const SwitchCase c = GetParam();
  ground();
  GameObject& b = w.createObject("ball");
  b.transform().setPosition({0, 0.2f, 0});
  auto& rb = b.addComponent<RigidBody>();
  // Set before flushAwake so that a body born kinematic never joins as a dynamic one.
  rb.setKinematic(c.bornKinematic);
  b.addComponent<SphereCollider>().radius = 0.2f;
  w.flushAwake();
  run(0.3f);
  // For the body born kinematic this repeats the state it already has, which must change nothing.
  rb.setKinematic(true);
  b.transform().setPosition({0, 0.2f + c.lift, 0});
  run(0.5f);
  // Compared exactly: a kinematic body's place belongs to game code, so even a tiny drift after 25
  // steps is an error.
  EXPECT_EQ(b.transform().position().y, 0.2f + c.lift) << "kinematic bodies do not fall";

  rb.setKinematic(false);
  // With no lift the ball is already at rest, so there is no drop to measure. At a gravity of
  // 9.81, 0.2 s of fall is about 0.2 units, twice the 0.1 asked for.
  if (c.lift > 0.0f) {
    run(0.2f);
    EXPECT_LT(b.transform().position().y, 0.2f + c.lift - 0.1f) << "dynamic again: gravity acts";
  }
  run(2.0f);
  EXPECT_NEAR(b.transform().position().y, 0.2f, 0.02f) << "lands on the ground, not through it";
}

INSTANTIATE_TEST_SUITE_P(Cases, KinematicSwitch,
                         ::testing::Values(SwitchCase{false, 0.0f}, SwitchCase{false, 2.0f},
                                           SwitchCase{true, 0.0f}, SwitchCase{true, 2.0f}));

TEST_F(Physics, KinematicBodyCarriedByItsObjectPushesOthers) {
  ground();
  GameObject& pusher = ball("pusher", {-1.0f, 0.5f, 0}, 0.5f);
  // Switched after the helper has flushed it, so this also covers a body that turns kinematic
  // later.
  body(pusher).setKinematic(true);
  GameObject& b = ball("ball", {0.5f, 0.2f, 0});
  run(0.2f);
  for (int i = 1; i <= 50; ++i) {
    // Moved in small parts, one per frame, so that the physics sees a moving body and not a single
    // jump past the ball.
    pusher.transform().setPosition({-1.0f + 0.04f * i, 0.5f, 0});  // 2 units per second
    w.frame(kStep);
  }
  // The body must end where it was carried: what it hits does not push it back.
  EXPECT_NEAR(pusher.transform().position().x, 1.0f, 1e-5f);
  // The centres are 0.3 apart in height and touch at a distance of 0.7, so the ball is at least
  // sqrt(0.49 - 0.09) = 0.63 ahead. With the pusher at 1.0 that is about 1.63; the limit leaves
  // some room.
  EXPECT_GT(b.transform().position().x, 1.4f) << "the ball was shoved ahead of the carried body";
}

// ---------------------------------------------------------------- drag, rotation, sleep

struct DragCase {
  float drag;
  int steps;
};

void PrintTo(const DragCase& c, std::ostream* os) {
  *os << "drag " << c.drag << " for " << c.steps << " steps";
}

class Drag : public Physics, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Drag, ScalesVelocityEveryStepByOneMinusDragTimesStep) {
  const DragCase c = GetParam();
  // Nothing else is in this world and gravity is turned off, so drag alone can change the
  // velocity.
  GameObject& b = ball("ball", {0, 5, 0});
  RigidBody& rb = body(b);
  rb.setUseGravity(false);
  rb.setDrag(c.drag);
  rb.setVelocity({10, 0, 0});
  // Counts frames directly, since the formula is per step and not per second.
  for (int i = 0; i < c.steps; ++i) w.frame(kStep);
  // Drag 4 gives a factor of 1 - 4 * 0.02 = 0.92, so 9.2 after one step and about 1.24 after 25.
  // Drag 25 halves the speed each step: 1.25 after three.
  const float expected = 10.0f * std::pow(std::max(0.0f, 1.0f - c.drag * kStep), static_cast<float>(c.steps));
  EXPECT_NEAR(rb.velocity().x, expected, 1e-4f * 10.0f);
  EXPECT_GE(rb.velocity().x, 0.0f) << "drag never turns a body around";
  EXPECT_EQ(rb.velocity().y, 0.0f);
}

// Drag 50 brings the factor to exactly 0, and 120 would make it -1.4, so that case checks the
// clamp that stops a body instead of reversing it.
INSTANTIATE_TEST_SUITE_P(Cases, Drag,
                         ::testing::Values(DragCase{0.0f, 50}, DragCase{4.0f, 1}, DragCase{4.0f, 25},
                                           DragCase{25.0f, 3}, DragCase{50.0f, 1}, DragCase{120.0f, 2}));

TEST_F(Physics, DragChangedDuringPlayTakesEffectNextStep) {
  GameObject& b = ball("ball", {0, 5, 0});
  RigidBody& rb = body(b);
  rb.setUseGravity(false);
  rb.setVelocity({10, 0, 0});
  run(0.2f);
  // A body given no drag keeps its speed, which makes 10 the base for the single step that
  // follows.
  EXPECT_FLOAT_EQ(rb.velocity().x, 10.0f);
  rb.setDrag(4.0f);
  w.frame(kStep);
  EXPECT_NEAR(rb.velocity().x, 9.2f, 1e-4f);
}

class RotationLock : public Physics, public ::testing::WithParamInterface<bool> {};

// Tilted by 30 degrees the unit box reaches 0.68 below its centre, so from 1.5 it falls freely
// before one edge hits and tries to turn it.
TEST_P(RotationLock, TiltedBoxLandingOnItsEdge) {
  const bool frozen = GetParam();
  ground();
  GameObject& g = w.createObject("crate");
  const Quat tilt = math::euler(0, 0, 30);
  g.transform().setPosition({0, 1.5f, 0});
  g.transform().setRotation(tilt);
  auto& rb = g.addComponent<RigidBody>();
  rb.setFreezeRotation(frozen);
  g.addComponent<BoxCollider>().size = {1, 1, 1};
  w.flushAwake();
  // Given to the frozen box too: the lock must cancel a spin set by game code as well as one
  // caused by the landing.
  rb.setAngularVelocity({0, 4, 0});
  run(2.0f);
  const float turned = math::angleDegrees(tilt, g.transform().rotation());
  if (frozen) {
    // The angle is measured from the starting tilt, so this means the box kept its 30 degrees
    // while standing on an edge.
    EXPECT_LT(turned, 0.01f);
    EXPECT_EQ(rb.angularVelocity(), Vec3(0.0f));
  } else {
    EXPECT_GT(turned, 10.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(FrozenOrFree, RotationLock, ::testing::Bool());

TEST_F(Physics, VelocityOnASleepingBodyWakesIt) {
  ground();
  GameObject& b = ball("ball", {0, 0.2f, 0});
  run(4.0f);
  // The handle is the physics world's own entry for the collider. The cast depends on
  // physics_internal.h and is the way to Bullet's view of the body.
  auto* entry = static_cast<PhysicsWorld::Impl::Entry*>(b.getComponent<SphereCollider>()->handle);
  ASSERT_NE(entry, nullptr);
  // Without this check the test could pass on a body that had never fallen asleep.
  ASSERT_FALSE(entry->rb->isActive()) << "the ball should be asleep by now";
  body(b).setVelocity({3, 0, 0});
  run(0.5f);
  // Sliding freely it would cover 3 * 0.5 = 1.5 units; the lower limit allows for speed lost to
  // friction as it starts rolling.
  EXPECT_GT(b.transform().position().x, 0.8f);
}

// Bullet leaves the bounding box of a sleeping body as it was; every way game code moves one
// must still make it collide where it was put.
enum class SleeperMove { ViaBody, ViaTransform, ViaParent };

void PrintTo(SleeperMove m, std::ostream* os) {
  *os << (m == SleeperMove::ViaBody        ? "via body"
          : m == SleeperMove::ViaTransform ? "via transform"
                                           : "via parent");
}

class SleepingBodyMoved : public Physics, public ::testing::WithParamInterface<SleeperMove> {};

// Sends a sleeping ball to the same point, (6, 1.5), by each way in turn. That is 0.3 above its
// resting height on the shelf, so it has to wake, fall and collide there.
TEST_P(SleepingBodyMoved, LandsWhereItWasPut) {
  ground();
  staticBox("shelf", {6, 0.5f, 0}, {2, 1, 2});  // its top is at y = 1
  GameObject& holder = w.createObject("holder");
  GameObject& b = ball("ball", {0, 0.2f, 0});
  // The holder has not been moved yet, so taking it as parent leaves the ball where it is.
  if (GetParam() == SleeperMove::ViaParent) b.transform().setParent(&holder.transform());
  run(4.0f);
  auto* entry = static_cast<PhysicsWorld::Impl::Entry*>(b.getComponent<SphereCollider>()->handle);
  ASSERT_NE(entry, nullptr);
  ASSERT_FALSE(entry->rb->isActive()) << "the ball should be asleep by now";
  EXPECT_NEAR(b.transform().position().y, 0.2f, 0.02f);

  switch (GetParam()) {
    case SleeperMove::ViaBody:
      body(b).setPosition({6, 1.5f, 0});
      break;
    case SleeperMove::ViaTransform:
      b.transform().setPosition({6, 1.5f, 0});
      break;
    case SleeperMove::ViaParent:
      // The ball rests at 0.2 in the holder's space, so 1.3 + 0.2 gives the 1.5 used by the other
      // two ways.
      holder.transform().setPosition({6, 1.3f, 0});
      break;
  }
  run(1.0f);
  EXPECT_NEAR(b.transform().position().x, 6.0f, 0.05f);
  // The shelf's top at 1 plus the radius of 0.2.
  EXPECT_NEAR(b.transform().position().y, 1.2f, 0.02f) << "resting on the shelf, not inside it";
  // Asleep again, it stays where it rests.
  run(4.0f);
  // Uses the entry fetched before the move, so it relies on a move keeping the collider's entry.
  EXPECT_FALSE(entry->rb->isActive());
  EXPECT_NEAR(b.transform().position().y, 1.2f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Ways, SleepingBodyMoved,
                         ::testing::Values(SleeperMove::ViaBody, SleeperMove::ViaTransform,
                                           SleeperMove::ViaParent));

// A sleeping body is not looked at until game code changes something of it; every setting set
// on one must still reach Bullet before the next step. A heavy box sleeps on the ground (a ball
// floats asleep beside it, gravity off); after the change a ball is thrown at the box.
struct SleeperChange {
  const char* name;
  // Runs while both bodies are asleep, and should alter one setting at most so that the outcome
  // can be traced to it.
  std::function<void(GameObject& box, GameObject& floater)> change;
  // Bullet's box after one step, before anything touches it.
  std::function<void(const btRigidBody& box)> handedOn;
  // Judges the end of the scene; ballSpeed is the size of the thrown ball's x velocity, whichever
  // way it flies.
  std::function<void(GameObject& box, GameObject& floater, float ballSpeed)> expect;
};

void PrintTo(const SleeperChange& c, std::ostream* os) { *os << c.name; }

class SleepingBodyChanged : public Physics, public ::testing::WithParamInterface<SleeperChange> {};

// The order matters: both bodies sleep, the change is made, one step runs, Bullet's copy is
// checked, and only then is a ball thrown. An earlier throw could wake the box and hide a setting
// that was never passed on.
TEST_P(SleepingBodyChanged, TheChangeActsFromTheNextStep) {
  ground();
  GameObject& box = w.createObject("box");
  box.transform().setPosition({0, 0.5f, 0});
  // So heavy that the thrown ball barely moves it, unless the case changes the mass.
  box.addComponent<RigidBody>().setMass(1000.0f);
  box.addComponent<BoxCollider>();
  GameObject& floater = ball("floater", {-5, 3, 0});
  body(floater).setUseGravity(false);
  w.flushAwake();
  run(4.0f);
  ASSERT_TRUE(body(box).sleeping());
  ASSERT_TRUE(body(floater).sleeping());

  GetParam().change(box, floater);
  // A single step: the setting has to arrive by then.
  run(kStep);
  auto* entry = static_cast<PhysicsWorld::Impl::Entry*>(box.getComponent<BoxCollider>()->handle);
  ASSERT_NE(entry, nullptr);
  GetParam().handedOn(*entry->rb);
  // Flies level, as its gravity is off. It meets the box's face at x = -0.5 with its centre at
  // -0.7, after 2.3 units or about 0.29 s.
  GameObject& thrown = ball("thrown", {-3, 0.5f, 0});
  body(thrown).setUseGravity(false);
  thrown.getComponent<SphereCollider>()->setBounciness(1.0f);
  body(thrown).setVelocity({8, 0, 0});
  run(1.0f);
  GetParam().expect(box, floater, std::abs(body(thrown).velocity().x));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SleepingBodyChanged,
    ::testing::Values(
        SleeperChange{"gravity on",
                      [](GameObject&, GameObject& f) { f.getComponent<RigidBody>()->setUseGravity(true); },
                      [](const btRigidBody& b) { EXPECT_EQ(b.getActivationState(), ISLAND_SLEEPING); },
                      [](GameObject&, GameObject& f, float) {
                        EXPECT_LT(f.transform().position().y, 1.0f) << "it falls";
                      }},
        SleeperChange{"bounciness",
                      [](GameObject& b, GameObject&) { b.getComponent<BoxCollider>()->setBounciness(1.0f); },
                      [](const btRigidBody& b) {
                        EXPECT_EQ(b.getRestitution(), 1.0f);
                        EXPECT_EQ(b.getActivationState(), ISLAND_SLEEPING) << "a setting wakes nothing";
                      },
                      [](GameObject&, GameObject&, float speed) {
                        // Bouncinesses are averaged: (1 + 1) / 2 = 1, so the ball returns at close
                        // to its 8 units per second.
                        EXPECT_GT(speed, 6.0f) << "both bounce fully, so the ball comes back as fast";
                      }},
        SleeperChange{"mass", [](GameObject& b, GameObject&) { b.getComponent<RigidBody>()->setMass(0.01f); },
                      [](const btRigidBody& b) { EXPECT_FLOAT_EQ(b.getInvMass(), 100.0f); },
                      [](GameObject& b, GameObject&, float) {
                        // The inverse mass checked above is 1 / 0.01 = 100.
                        EXPECT_GT(b.transform().position().x, 2.0f) << "a light box is knocked away";
                      }},
        SleeperChange{"nothing", [](GameObject&, GameObject&) {},
                      [](const btRigidBody& b) { EXPECT_EQ(b.getActivationState(), ISLAND_SLEEPING); },
                      [](GameObject& b, GameObject& f, float speed) {
                        EXPECT_NEAR(f.transform().position().y, 3.0f, 1e-3f);
                        EXPECT_LT(b.transform().position().x, 0.5f);
                        // The control case for bounciness: against a box with 0 the average is 0.5
                        // and the ball returns at about 4, clearly under the 6 that the bouncy box
                        // must exceed.
                        EXPECT_LT(speed, 6.0f);
                      }}),
    [](const ::testing::TestParamInfo<SleeperChange>& i) {
      std::string n = i.param.name;
      // gtest allows only letters, digits and underscores in a parameter's name, so "gravity on"
      // becomes "gravity_on".
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

// ---------------------------------------------------------------- materials

struct BounceCase {
  // speedKept is the share of the incoming speed left after the hit.
  float ball, post, speedKept;
};

void PrintTo(const BounceCase& c, std::ostream* os) { *os << "ball " << c.ball << ", post " << c.post; }

class Bounce : public Physics, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(Bounce, OffAPostBothBouncinessesAveraged) {
  const BounceCase c = GetParam();
  GameObject& post = staticBox("post", {2.0f, 0, 0}, {0.4f, 3.0f, 3.0f});
  post.getComponent<BoxCollider>()->setBounciness(c.post);
  GameObject& b = ball("ball", {0, 0, 0});
  b.getComponent<SphereCollider>()->setBounciness(c.ball);
  RigidBody& rb = body(b);
  rb.setUseGravity(false);
  rb.setVelocity({10, 0, 0});
  // The post's face is at 1.8, so contact comes with the centre at 1.6 after 0.16 s, and the rest
  // of the time is the way back.
  run(0.6f);
  // The sign is turned because the rebound runs towards -x. The tolerance is a tenth of the
  // incoming speed.
  EXPECT_NEAR(-rb.velocity().x, 10.0f * c.speedKept, 1.0f);
  // The centre may not pass 1.6; the extra 0.05 allows for slight overlap during contact.
  EXPECT_LT(b.transform().position().x, 1.8f - 0.2f + 0.05f) << "the ball stays on its side of the post";
}

// The mixed cases give (1 + 0) / 2 = 0.5 both ways round, so a rule using the larger, the smaller
// or the product would fail.
INSTANTIATE_TEST_SUITE_P(Cases, Bounce,
                         ::testing::Values(BounceCase{1, 1, 1.0f}, BounceCase{1, 0, 0.5f},
                                           BounceCase{0, 1, 0.5f}, BounceCase{0, 0, 0.0f}));

// A hard kick moves the ball further in one step than a post is thick.
class FastBall : public Physics, public ::testing::WithParamInterface<bool> {};

// Unswept, the centre goes 1.2, 2.4, 3.6. It overlaps the post only between 2.7 and 3.3, so no
// step ever sees a contact. Changing the speed, radius or post can break this and make the unswept
// case fail.
TEST_P(FastBall, ContinuousCollisionKeepsItFromPassingThroughAThinPost) {
  const bool swept = GetParam();
  staticBox("post", {3.0f, 0, 0}, {0.1f, 3.0f, 3.0f});
  GameObject& g = w.createObject("ball");
  auto& rb = g.addComponent<RigidBody>();
  rb.setUseGravity(false);
  rb.continuousCollision = swept;
  auto& sc = g.addComponent<SphereCollider>();
  sc.radius = 0.25f;
  sc.setBounciness(1.0f);
  w.flushAwake();
  rb.setVelocity({60, 0, 0});  // 1.2 units a step
  run(0.3f);
  if (swept)
    EXPECT_LT(g.transform().position().x, 3.0f) << "bounced back off the post";
  else
    EXPECT_GT(g.transform().position().x, 3.0f)
        << "without the sweep the post is skipped (the reason for the flag)";
}

INSTANTIATE_TEST_SUITE_P(SweptOrNot, FastBall, ::testing::Bool());

// Resting height of the object on the ground tells how size, scale and centre were taken.
struct ShapeCase {
  const char* what;
  Collider::Shape shape;
  Vec3 size;  // sphere: radius in x; capsule: radius, height; box: size
  Vec3 scale;
  Vec3 center;
  // Height of the object's origin, not of the shape's centre, when it lies on the ground at y = 0.
  float restY;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.what; }

class ShapeSize : public Physics, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeSize, RestsAtTheHeightItsShapeGives) {
  const ShapeCase c = GetParam();
  ground();
  GameObject& g = w.createObject(c.what);
  // Starts 0.3 above the expected height, so it has to settle there and does not begin inside the
  // ground.
  g.transform().setPosition({0, c.restY + 0.3f, 0});
  g.transform().setLocalScale(c.scale);
  auto& rb = g.addComponent<RigidBody>();
  rb.setFreezeRotation(true);  // a capsule on its tip would topple
  // Kept as the base type so that the centre can be set once below for all three shapes.
  Collider* col = nullptr;
  switch (c.shape) {
    case Collider::Shape::Sphere:
      col = &g.addComponent<SphereCollider>();
      static_cast<SphereCollider*>(col)->radius = c.size.x;
      break;
    case Collider::Shape::Capsule: {
      auto& cap = g.addComponent<CapsuleCollider>();
      cap.radius = c.size.x;
      cap.height = c.size.y;
      col = &cap;
      break;
    }
    case Collider::Shape::Box:
      col = &g.addComponent<BoxCollider>();
      static_cast<BoxCollider*>(col)->size = c.size;
      break;
  }
  col->center = c.center;
  w.flushAwake();
  run(1.5f);
  EXPECT_NEAR(g.transform().position().y, c.restY, 0.02f) << c.what;
}

// The rest height is half the scaled height minus the scaled centre. The raised sphere gives 0.5 -
// 0.3 = 0.2, and the last capsule 2.0 / 2 * 2 - 0.5 * 2 = 1.0. If the height left out the caps,
// the plain capsule would rest at 1.3 and not 1.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeSize,
    ::testing::Values(
        ShapeCase{"sphere", Collider::Shape::Sphere, {0.5f, 0, 0}, {1, 1, 1}, {0, 0, 0}, 0.5f},
        ShapeCase{"sphere scaled by its largest axis",
                  Collider::Shape::Sphere,
                  {0.5f, 0, 0},
                  {1, 1, 2},
                  {0, 0, 0},
                  1.0f},
        ShapeCase{"sphere with raised centre",
                  Collider::Shape::Sphere,
                  {0.5f, 0, 0},
                  {1, 1, 1},
                  {0, 0.3f, 0},
                  0.2f},
        ShapeCase{"capsule height includes caps",
                  Collider::Shape::Capsule,
                  {0.3f, 2.0f, 0},
                  {1, 1, 1},
                  {0, 0, 0},
                  1.0f},
        ShapeCase{
            "capsule stretched in y", Collider::Shape::Capsule, {0.3f, 2.0f, 0}, {1, 2, 1}, {0, 0, 0}, 2.0f},
        ShapeCase{"capsule centre scaled",
                  Collider::Shape::Capsule,
                  {0.3f, 2.0f, 0},
                  {1, 2, 1},
                  {0, 0.5f, 0},
                  1.0f},
        ShapeCase{"box", Collider::Shape::Box, {1, 0.4f, 1}, {1, 1, 1}, {0, 0, 0}, 0.2f},
        ShapeCase{"box scaled", Collider::Shape::Box, {1, 0.4f, 1}, {2, 3, 2}, {0, 0, 0}, 0.6f}));

// ---------------------------------------------------------------- what is in the world

enum class WallState { NeverShown, Shown, HiddenAfterShown, ShownAgain, ColliderDisabled };

class HiddenWall : public Physics, public ::testing::WithParamInterface<WallState> {};

TEST_P(HiddenWall, OnlyAShownWallStopsTheBall) {
  const WallState s = GetParam();
  GameObject& wall = w.createObject("wall");
  wall.transform().setPosition({2, 0, 0});
  wall.setActive(s != WallState::NeverShown);
  auto& box = wall.addComponent<BoxCollider>();
  box.size = {0.5f, 3, 3};
  if (s == WallState::ColliderDisabled) box.setEnabled(false);
  w.flushAwake();
  if (s == WallState::HiddenAfterShown || s == WallState::ShownAgain) {
    // One frame with the wall shown, so that hiding it has to take it out of a running world.
    w.frame(kStep);
    wall.setActive(false);
  }
  // No frame runs between hiding and showing, so the wall must come back even when both happen
  // within one frame.
  if (s == WallState::ShownAgain) wall.setActive(true);

  GameObject& b = ball("ball", {0, 0, 0});
  body(b).setUseGravity(false);
  body(b).setVelocity({5, 0, 0});
  // Unhindered the ball gets to x = 5. The wall covers 1.75 to 2.25, so the limits of 2 and 4 tell
  // the two outcomes apart clearly.
  run(1.0f);
  const bool blocks = s == WallState::Shown || s == WallState::ShownAgain;
  if (blocks)
    EXPECT_LT(b.transform().position().x, 2.0f);
  else
    EXPECT_GT(b.transform().position().x, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(States, HiddenWall,
                         ::testing::Values(WallState::NeverShown, WallState::Shown,
                                           WallState::HiddenAfterShown, WallState::ShownAgain,
                                           WallState::ColliderDisabled));

TEST_F(Physics, HiddenBallKeepsItsVelocityAndSkipsTheWorld) {
  GameObject& b = ball("ball", {0, 0, 0}, 0.2f, /*shown=*/false);
  body(b).setUseGravity(false);
  // Set while the ball is hidden; the value must be kept until it is shown.
  body(b).setVelocity({5, 0, 0});
  run(0.5f);
  EXPECT_EQ(b.transform().position(), Vec3(0.0f)) << "hidden: not simulated";
  b.setActive(true);
  run(0.5f);
  // Only the shown half second counts: 5 * 0.5 = 2.5. Time spent hidden is not caught up.
  EXPECT_NEAR(b.transform().position().x, 2.5f, 0.05f);
}

// Game code that places a dynamic object wins over the body's old position.
class Placement : public Physics, public ::testing::WithParamInterface<bool> {};

TEST_P(Placement, MovedDynamicBodyContinuesFromTheNewPlace) {
  const bool viaBody = GetParam();
  ground();
  GameObject& b = ball("ball", {0, 0.2f, 0});
  run(0.3f);
  if (viaBody)
    body(b).setPosition({5, 0.2f, 0});
  else
    b.transform().setPosition({5, 0.2f, 0});
  // Long enough for the body's old position to overwrite the new one, if it were still written
  // back.
  run(0.5f);
  EXPECT_NEAR(b.transform().position().x, 5.0f, 1e-3f);
  EXPECT_NEAR(b.transform().position().y, 0.2f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(ViaBodyOrTransform, Placement, ::testing::Bool());

TEST_F(Physics, MovedStaticColliderCatchesAFallingBall) {
  GameObject& shelf = staticBox("shelf", {10, 0, 0}, {2, 0.2f, 2});
  GameObject& b = ball("ball", {0, 2, 0});
  // Lets the shelf take part at its old place first, so the move has to reach a collider already
  // in the world.
  w.frame(kStep);
  shelf.transform().setPosition({0, 0, 0});
  run(1.5f);
  // The shelf's top is at 0.1, and the ball's radius adds 0.2.
  EXPECT_NEAR(b.transform().position().y, 0.3f, 0.02f);
}

// ---------------------------------------------------------------- determinism

struct Snapshot {
  // Seven floats per body, position then rotation, in order of creation.
  std::vector<float> values;
};

// Builds the whole scene in a World of its own, so that two calls share no objects and can differ
// only through something outside the set-up.
Snapshot simulate(int frames) {
  World w;
  GameObject& g = w.createObject("ground");
  g.transform().setPosition({0, -0.5f, 0});
  g.addComponent<BoxCollider>().size = {30, 1, 30};
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 8; ++i) {
    GameObject& o = w.createObject("b" + std::to_string(i));
    // Spreads the bodies on a ring of radius 3, each 0.3 higher than the one before, from 0.5 up
    // to 2.6.
    o.transform().setPosition({std::cos(i * 0.8f) * 3, 0.5f + 0.3f * i, std::sin(i * 0.8f) * 3});
    auto& rb = o.addComponent<RigidBody>();
    // Bodies 0, 3 and 6 are capsules and the rest bouncy spheres, so that several kinds of contact
    // occur.
    if (i % 3 == 0) {
      auto& c = o.addComponent<CapsuleCollider>();
      c.radius = 0.3f;
      c.height = 1.6f;
    } else {
      o.addComponent<SphereCollider>().radius = 0.4f;
      o.getComponent<SphereCollider>()->setBounciness(0.6f);
    }
    // Even bodies get no drag, odd ones 0.5.
    rb.setDrag(0.5f * (i % 2));
    bodies.push_back(&o);
  }
  w.flushAwake();
  // Everyone heads for the middle, so they pile into each other.
  for (GameObject* o : bodies) o->getComponent<RigidBody>()->setVelocity(-o->transform().position() * 2.0f);
  // These frames are shorter than the 0.02 physics step, so some run no step at all; the carrying
  // over of leftover time has to repeat exactly too.
  for (int f = 0; f < frames; ++f) w.frame(1.0f / 60.0f);
  Snapshot s;
  for (GameObject* o : bodies) {
    Vec3 p = o->transform().position();
    Quat q = o->transform().rotation();
    s.values.insert(s.values.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  return s;
}

TEST(PhysicsDeterminism, SameSetUpSameStepsSameBits) {
  const Snapshot a = simulate(240);
  std::vector<int> noise(1000, 7);  // shifts later heap addresses
  const Snapshot b = simulate(240);
  // Must hold before the memcmp, which reads the first size from both arrays.
  ASSERT_EQ(a.values.size(), b.values.size());
  // Compares bits, not values: even a 0 against a -0 would count as a difference.
  EXPECT_EQ(std::memcmp(a.values.data(), b.values.data(), a.values.size() * sizeof(float)), 0);
  const Snapshot shorter = simulate(120);
  EXPECT_NE(std::memcmp(a.values.data(), shorter.values.data(), a.values.size() * sizeof(float)), 0)
      << "the bodies should still be moving, or the comparison proves nothing";
}

}  // namespace
