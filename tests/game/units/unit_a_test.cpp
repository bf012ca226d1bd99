/*
 * Checks the unit base class through a tiny subclass: its behaviour states, steering, walk home,
 * crossing-point sum, shutdown and velocity hand-off. No physics step runs; a test writes
 * position, speed and direction straight into the unit and calls a steering method, each call
 * standing for one frame of 0.02 s. Steering only asks for a velocity, read back through
 * unitVelocity(), and keeps its speed and direction in _prevSpeed and _prevMoveDir, so the result
 * of one call feeds the next. The rigid body gets that velocity later, in fixedUpdate() or
 * HandOffVelocitySleeping().
 */
#include "game/units/unit_a.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"

using engine::Vec3;
using BT = UnitACS::BehaviourType;
using PT = UnitACS::PositioningType;

namespace {

constexpr float kDt = 0.02f;
// Comes to 0.56 units per second. The expected speeds below are written as multiples of it, so
// they depend on the fixture setting deltaTime to kDt.
constexpr float kA = 28.0f * kDt;  // the steering push of one frame

// The smallest concrete unit: counts its start-ups and shut-downs and opens the steering.
struct TestUnit : UnitACS {
  int initCount = 0;
  int closeCount = 0;
  void InitGO() override { ++initCount; }
  void CloseGO() override { ++closeCount; }
  // The offset is peculiar to this test unit, so a position that contains it must have come
  // through this override.
  Vec3 GetLetPos() override { return _cachedPos + Vec3(0.0f, 0.5f, 1.0f); }

  using UnitACS::_arrayNo;
  using UnitACS::_cachedForward;
  using UnitACS::_cachedPos;
  using UnitACS::_isDestroyed;
  using UnitACS::_itsR;
  using UnitACS::_maxSpeed;
  using UnitACS::_moveVelocity;
  using UnitACS::_originPos;
  using UnitACS::_prevMoveDir;
  using UnitACS::_prevSpeed;
  using UnitACS::AcellFor;
  using UnitACS::AcellTo;
  using UnitACS::FindUpDirPassPosX;
  using UnitACS::HandOffVelocitySleeping;
  using UnitACS::KillObj;
  using UnitACS::MoveFor;
  using UnitACS::MoveTo;
  using UnitACS::MoveToOriginPos;
  using UnitACS::StopMove;
};

class UnitSteering : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set by hand because no test advances the world's clock; the steering is called directly.
    world.time().deltaTime = kDt;
    go = &world.createObject("unit");
    unit = &go->addComponent<TestUnit>();
    world.flushAwake();
  }
  engine::World world;
  engine::GameObject* go = nullptr;
  TestUnit* unit = nullptr;
};

void expectVec(Vec3 got, Vec3 want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

TEST(UnitBehaviour, SettingMainSetsSubAndSubLeavesMain) {
  engine::World world;
  auto& u = world.createObject("u").addComponent<TestUnit>();
  u.mainBehaviour(BT::BallOwned);
  EXPECT_EQ(u.mainBehaviour(), BT::BallOwned);
  EXPECT_EQ(u.subBehaviour(), BT::BallOwned);
  // Moves the sub state away from the main one, so that the later switch to KickState shows it
  // being overwritten and not merely still equal.
  u.subBehaviour(BT::InControlling);
  EXPECT_EQ(u.mainBehaviour(), BT::BallOwned);
  EXPECT_EQ(u.subBehaviour(), BT::InControlling);
  u.mainBehaviour(BT::KickState);
  EXPECT_EQ(u.subBehaviour(), BT::KickState);
}

TEST_F(UnitSteering, DoInitLinksAndRunsInitGOThenLetPosComesFromTheKind) {
  // Starts from a dirty unit, moving and marked destroyed, so the checks below show that DoInit
  // resets both.
  unit->_moveVelocity = Vec3(3.0f, 0.0f, 3.0f);
  unit->_isDestroyed = true;
  unit->DoInit(2, nullptr, PT::Right);
  EXPECT_EQ(unit->_arrayNo, 2);
  EXPECT_EQ(unit->unitPositioning(), PT::Right);
  EXPECT_FALSE(unit->_isDestroyed);
  expectVec(unit->unitVelocity(), Vec3(0.0f));
  EXPECT_EQ(unit->initCount, 1);
  unit->_cachedPos = Vec3(4.0f, 0.0f, 5.0f);
  // (4, 0, 5) plus the test unit's own offset of (0, 0.5, 1).
  expectVec(unit->TakeBallLetPos(), Vec3(4.0f, 0.5f, 6.0f));
}

TEST_F(UnitSteering, AcellToFromStandstillGainsEightTenthsOfThePushPerFrameUpToTheCap) {
  const Vec3 far(0.0f, 3.0f, 100.0f);  // height plays no part
  for (int k = 0; k < 40; ++k) {
    unit->AcellTo(far);
    // The first frame gives the full 0.56, and each later one adds 0.448: 0.56, 1.008, 1.456 and
    // so on. Frame 21 reaches about 9.97 and frame 22 would pass the cap of 10, so the remaining
    // frames check that the speed stays there.
    const float want = std::min(kA * (1.0f + 0.8f * static_cast<float>(k)), unit->_maxSpeed);
    ASSERT_NEAR(glm::length(unit->unitVelocity()), want, 1e-4f) << "frame " << k;
    ASSERT_NEAR(unit->_prevSpeed, want, 1e-4f);
  }
  expectVec(unit->_prevMoveDir, Vec3(0.0f, 0.0f, 1.0f));
  expectVec(unit->unitVelocity(), Vec3(0.0f, 0.0f, 10.0f));
}

TEST_F(UnitSteering, AcellForGainsTheWholePushAndKeepsExactlyTheCap) {
  unit->AcellFor(Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_NEAR(unit->_prevSpeed, kA, 1e-5f);
  unit->AcellFor(Vec3(1.0f, 0.0f, 0.0f));
  EXPECT_NEAR(unit->_prevSpeed, 2.0f * kA, 1e-5f);

  // Starting right at the cap, five more pushes must neither exceed it nor make the speed dip.
  unit->_prevSpeed = unit->_maxSpeed;
  unit->_prevMoveDir = Vec3(0.0f, 0.0f, 1.0f);
  for (int k = 0; k < 5; ++k) unit->AcellFor(Vec3(0.0f, 0.0f, 1.0f));
  EXPECT_FLOAT_EQ(unit->_prevSpeed, unit->_maxSpeed);
  expectVec(unit->unitVelocity(), Vec3(0.0f, 0.0f, unit->_maxSpeed));
}

struct ReversalCase {
  const char* name;
  bool toPoint;      // AcellTo toward a point behind, else AcellFor backward
  // With a push of 0.56, AcellTo falls from 5 to 3.208 and AcellFor to 3.32; the point-seeking
  // version sheds a further 0.2 of a push.
  float firstSpeed;  // speed after the first reversed frame, from 5 along +z
};

TEST_F(UnitSteering, ReversingShedsSpeedNeverRunsBackwardAndThenTurns) {
  const ReversalCase cases[] = {
      {"AcellTo", true, 5.0f - 2.2f * kA - kA},
      {"AcellFor", false, 5.0f - 2.0f * kA - kA},
  };
  for (const ReversalCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous case left in the steering before this one sets its own start of 5
    // along +z.
    unit->StopMove();
    unit->_cachedPos = Vec3(0.0f);
    unit->_prevSpeed = 5.0f;
    unit->_prevMoveDir = Vec3(0.0f, 0.0f, 1.0f);
    bool turned = false;
    for (int k = 0; k < 60 && !turned; ++k) {
      if (c.toPoint)
        unit->AcellTo(Vec3(0.0f, 0.0f, -50.0f));
      else
        unit->AcellFor(Vec3(0.0f, 0.0f, -1.0f));
      if (k == 0) {
        EXPECT_NEAR(unit->_prevSpeed, c.firstSpeed, 1e-4f);
      }
      // Speed is a length and the direction is kept apart, so a reversal has to brake towards zero
      // and then flip the direction; a negative speed would mean running backward.
      ASSERT_GE(unit->_prevSpeed, 0.0f);
      turned = unit->_prevMoveDir.z < 0.0f;
    }
    EXPECT_TRUE(turned);
    expectVec(unit->_prevMoveDir, Vec3(0.0f, 0.0f, -1.0f));
  }
}

TEST_F(UnitSteering, AcellToSettlesOnThePoint) {
  // Integrate the asked velocity as the physics would and watch the unit arrive.
  const Vec3 dest(3.0f, 0.0f, 8.0f);
  float closest = 1e9f;
  // 400 frames are 8 seconds, long enough to arrive and settle. The distance is measured again at
  // the end, so a unit that merely passes through the point or keeps circling it fails.
  for (int k = 0; k < 400; ++k) {
    unit->AcellTo(dest);
    unit->_cachedPos += unit->unitVelocity() * kDt;
    closest = std::min(closest, glm::length(dest - unit->_cachedPos));
  }
  EXPECT_LT(glm::length(dest - unit->_cachedPos), 0.05f);
  EXPECT_LT(unit->_prevSpeed, 0.2f);
  EXPECT_LT(closest, 0.05f);
}

TEST_F(UnitSteering, AcellToOwnPositionBrakesToAStandstill) {
  unit->_cachedPos = Vec3(1.0f, 0.0f, 1.0f);
  unit->_prevSpeed = 1.0f;
  unit->_prevMoveDir = Vec3(1.0f, 0.0f, 0.0f);
  unit->AcellTo(unit->_cachedPos);
  // Braking takes 1.2 pushes, so 1 falls to 0.328. The next frame would take off 0.672, more than
  // is left, so the speed must stop at zero and the direction be cleared with it.
  EXPECT_NEAR(unit->_prevSpeed, 1.0f - 1.2f * kA, 1e-5f);
  unit->AcellTo(unit->_cachedPos);
  EXPECT_FLOAT_EQ(unit->_prevSpeed, 0.0f);
  expectVec(unit->_prevMoveDir, Vec3(0.0f));
  expectVec(unit->unitVelocity(), Vec3(0.0f));
}

TEST_F(UnitSteering, MoveToSlowsOnlyWithinTheLastQuarterUnit) {
  // Distances are horizontal. At 0.1 away the speed is the distance times 6, or 0.6, while at 0.3
  // it is already the full 6. The last offset is 5 units along the ground, and its height adds
  // nothing.
  struct Case {
    Vec3 offset;
    float wantLength;
  } cases[] = {
      {{0.1f, 0.0f, 0.0f}, 0.1f * 6.0f},
      {{0.0f, 0.0f, 0.3f}, 6.0f},
      {{0.0f, 5.0f, 0.0f}, 0.0f},  // straight above: nothing horizontal to go
      {{-3.0f, 1.0f, 4.0f}, 6.0f},
  };
  unit->_cachedPos = Vec3(2.0f, 0.0f, 2.0f);
  // Marker values that differ from anything MoveTo is asked for, so the checks after the loop can
  // tell whether it wrote to them.
  unit->_prevSpeed = 7.0f;
  unit->_prevMoveDir = Vec3(0.0f, 0.0f, 1.0f);
  for (const Case& c : cases) {
    unit->MoveTo(unit->_cachedPos + c.offset, 6.0f);
    EXPECT_NEAR(glm::length(unit->unitVelocity()), c.wantLength, 1e-4f);
    EXPECT_FLOAT_EQ(unit->unitVelocity().y, 0.0f);
  }
  // MoveTo leaves the steering model alone.
  EXPECT_FLOAT_EQ(unit->_prevSpeed, 7.0f);
  expectVec(unit->_prevMoveDir, Vec3(0.0f, 0.0f, 1.0f));
}

TEST_F(UnitSteering, MoveForSetsTheModelAndStopMoveClearsIt) {
  // Unlike MoveTo, this also stores speed and direction, so a later steering call carries on from
  // 4 along -z.
  unit->MoveFor(Vec3(0.0f, 0.0f, -1.0f), 4.0f);
  expectVec(unit->unitVelocity(), Vec3(0.0f, 0.0f, -4.0f));
  EXPECT_FLOAT_EQ(unit->_prevSpeed, 4.0f);
  expectVec(unit->_prevMoveDir, Vec3(0.0f, 0.0f, -1.0f));
  unit->StopMove();
  expectVec(unit->unitVelocity(), Vec3(0.0f));
  EXPECT_FLOAT_EQ(unit->_prevSpeed, 0.0f);
  expectVec(unit->_prevMoveDir, Vec3(0.0f));
}

TEST_F(UnitSteering, WalkingHomeTurnsTheBodyAndRunsAtFullSpeedFromTheNextFrame) {
  // The body is a child of the unit, and it is this child's transform that the walk home turns.
  engine::GameObject& bodyGo = world.createObject("body", &go->transform());
  engine::Transform& body = bodyGo.transform();
  unit->_originPos = Vec3(0.0f, 0.0f, 10.0f);

  // 1.1 units away (to the side): steer home.
  unit->_cachedPos = Vec3(1.1f, 0.0f, 10.0f);
  EXPECT_FALSE(unit->MoveToOriginPos(&body));
  expectVec(body.forward(), Vec3(-1.0f, 0.0f, 0.0f));
  expectVec(unit->unitForward(), Vec3(-1.0f, 0.0f, 0.0f));
  // The velocity asked for in this frame is still a single push from standstill, but the stored
  // speed already jumps to the maximum, so the next frame starts from there.
  expectVec(unit->unitVelocity(), Vec3(-kA, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(unit->_prevSpeed, unit->_maxSpeed);

  // 0.9 units away: stop and face down the pitch.
  unit->_cachedPos = Vec3(0.0f, 0.0f, 10.9f);
  EXPECT_FALSE(unit->MoveToOriginPos(&body));
  expectVec(unit->unitVelocity(), Vec3(0.0f));
  EXPECT_FLOAT_EQ(unit->_prevSpeed, 0.0f);
  expectVec(unit->unitForward(), Vec3(0.0f, 0.0f, -1.0f));
  expectVec(body.forward(), Vec3(0.0f, 0.0f, -1.0f));
  EXPECT_NEAR(unit->unitRight().x, -1.0f, 1e-5f);  // facing -z, the right hand is -x
}

TEST_F(UnitSteering, CrossingPointOfAKickedBall) {
  // A crossing is valid if the ball is strictly before the line, the destination is on or past it,
  // and dir.z is above 0.001. Then x is ball.x + dir.x * (lineZ - ball.z) / dir.z, which is 1 +
  // 0.6 * 8 / 0.8 = 7 in the first case. An invalid result hands back the ball's own x.
  struct Case {
    const char* name;
    Vec3 ballPos;
    float destZ;
    Vec3 dir;
    float lineZ;
    bool valid;
    float xz;
  } cases[] = {
      {"ball before, dest beyond",
       {1.0f, 0.3f, 0.0f},
       20.0f,
       {0.6f, 0.0f, 0.8f},
       8.0f,
       true,
       1.0f + 0.6f * 8.0f / 0.8f},
      {"ball exactly on the line", {1.0f, 0.0f, 8.0f}, 20.0f, {0.0f, 0.0f, 1.0f}, 8.0f, false, 1.0f},
      {"dest exactly on the line", {-2.0f, 0.0f, 0.0f}, 8.0f, {-0.6f, 0.0f, 0.8f}, 8.0f, true, -2.0f - 6.0f},
      {"dest short of the line", {-2.0f, 0.0f, 0.0f}, 7.9f, {0.0f, 0.0f, 1.0f}, 8.0f, false, -2.0f},
      {"dir.z exactly 0.001", {3.0f, 0.0f, 0.0f}, 50.0f, {1.0f, 0.0f, 0.001f}, 8.0f, false, 3.0f},
      {"running away from the goal", {3.0f, 0.0f, 0.0f}, 50.0f, {0.0f, 0.0f, -1.0f}, 8.0f, false, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UnitACS::booleanFloat r = unit->FindUpDirPassPosX(c.ballPos, c.destZ, c.dir, c.lineZ);
    EXPECT_EQ(r.isValid, c.valid);
    EXPECT_NEAR(r.xz, c.xz, 1e-4f);
  }
}

TEST_F(UnitSteering, KillObjRunsCloseGOOnceAndHidesTheUnit) {
  unit->mainBehaviour(BT::Default);
  // Set after the main state, since writing the main state would overwrite it.
  unit->subBehaviour(BT::_delay);
  unit->KillObj();
  // The second call must find the unit already destroyed and leave closeCount at 1.
  unit->KillObj();
  EXPECT_EQ(unit->closeCount, 1);
  EXPECT_TRUE(unit->_isDestroyed);
  EXPECT_FALSE(go->activeSelf());
  EXPECT_EQ(unit->mainBehaviour(), BT::None);
  EXPECT_EQ(unit->subBehaviour(), BT::None);
}

TEST_F(UnitSteering, VelocityHandOffIsAlwaysFlat) {
  auto& body = go->addComponent<engine::RigidBody>();
  world.flushAwake();
  // Linked by hand, because this test does not go through DoInit.
  unit->_itsR = &body;
  unit->_moveVelocity = Vec3(2.0f, 5.0f, -3.0f);
  unit->fixedUpdate();
  expectVec(body.velocity(), Vec3(2.0f, 0.0f, -3.0f));
  EXPECT_FLOAT_EQ(unit->unitVelocity().y, 0.0f);
  // The plain hand-off writes a standing unit's zero every step.
  body.setVelocity(Vec3(1.0f, 0.0f, 0.0f));
  unit->_moveVelocity = Vec3(0.0f);
  unit->fixedUpdate();
  expectVec(body.velocity(), Vec3(0.0f));
}

TEST_F(UnitSteering, SleepingHandOffWritesAStandingZeroOnce) {
  auto& body = go->addComponent<engine::RigidBody>();
  world.flushAwake();
  unit->_itsR = &body;
  // Passed by reference and updated by the call: true means the zero of a standing unit has
  // already been written. It starts as true here to show that movement is handed over all the same
  // and clears it.
  bool sleep = true;

  unit->_moveVelocity = Vec3(1.0f, 2.0f, 1.0f);
  unit->HandOffVelocitySleeping(sleep);
  expectVec(body.velocity(), Vec3(1.0f, 0.0f, 1.0f));
  EXPECT_FALSE(sleep);

  unit->_moveVelocity = Vec3(0.0f, 3.0f, 0.0f);  // only height: counts as standing
  unit->HandOffVelocitySleeping(sleep);
  expectVec(body.velocity(), Vec3(0.0f));
  EXPECT_TRUE(sleep);

  // The flag is now true and the unit still stands, so the call writes nothing and the push
  // survives, unlike with fixedUpdate() above.
  body.setVelocity(Vec3(0.0f, 0.0f, 4.0f));  // pushed by a collision
  unit->HandOffVelocitySleeping(sleep);
  expectVec(body.velocity(), Vec3(0.0f, 0.0f, 4.0f));
}

}  // namespace
