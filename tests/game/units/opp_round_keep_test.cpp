#include <gtest/gtest.h>

#include <cmath>

#include "game/units/round_keep_opp.h"
#include "tests/game/units/opp_scenario.h"

using BT = UnitACS::BehaviourType;
using engine::Vec3;

class RoundKeepScenario : public OppScenario {
 protected:
  RoundKeepOppCS& keeper() { return one<RoundKeepOppCS>(); }
};

TEST_F(RoundKeepScenario, WaitsOnItsCircleNearestTheBallWalking) {
  load(R"([ { "kind": "RoundKeepOppCS", "position": [-4, 0.05, 12], "facingY": 180 } ])");
  const Vec3 home(-4.0f, 0.05f, 12.0f);
  run(0.1f);
  // The keeper does not wait for the first touch; it walks at 5.5, no run-up.
  EXPECT_NEAR(engine::math::length(keeper().unitVelocity()), 5.5f, 1e-3f);
  run(2.0f);
  const Vec3 b = ball().cachedPosition();
  const Vec3 edge =
      home + engine::math::normalized(engine::math::horizontal(b - home)) * keeper().unitKeepRange;
  EXPECT_LT(flatDist(keeper().unitPos(), edge), 0.3f);
  EXPECT_TRUE(named("opp_slide").empty()) << "no slide before the gate's first two seconds";

  // A ball held inside the circle: the keeper stands where it is.
  teleport(holder(), Vec3(-3.0f, 0.05f, 11.0f));
  run(0.1f);
  EXPECT_TRUE(engine::math::isZero(keeper().unitVelocity()) || keeper().mainBehaviour() == BT::Sliding);
}

TEST_F(RoundKeepScenario, SlidesOnlyAfterTheHolderHasKeptTheBallPointNineSeconds) {
  // The keeper guards the left lane; the pass goes to the unit there.
  load(R"([ { "kind": "RoundKeepOppCS", "position": [-16, 0.05, 18], "facingY": 180 } ])");
  input("0.1 mouse down pitch -15 11\n1.2 mouse up pitch -15 11\n");
  float caught = -1.0f;
  ASSERT_TRUE(runUntil(6.0f, [&] {
    if (caught < 0 && ball().currState() == BallStateType::PlayersOwned && ball().ownedUnitIndex() == 1)
      caught = ball().ballOwnedTime();
    return keeper().mainBehaviour() == BT::Sliding;
  }));
  ASSERT_GT(caught, 1.2f) << "the pass was caught by the left unit first";
  EXPECT_GE(now() - caught, 0.9f - 1e-4f);
  EXPECT_LT(now() - caught, 0.95f) << "and slides as soon as it may";
  EXPECT_FLOAT_EQ(ball().latestOppSlidingTime(), now()) << "its slide shuts the shared gate";
  // The slide knocks the ball away; the keeper follows it and takes it.
  ASSERT_TRUE(runUntil(5.0f, [&] { return ball().currState() == BallStateType::OppOwned; }));
  EXPECT_EQ(ball().ownedUnitIndex(), indexOf(keeper()));
  bool oppKick = false;
  for (const std::string& k : named("kick"))
    oppKick |= has(k, "\"side\":\"Oppenent\"") && has(k, "\"dist\":10");
  EXPECT_TRUE(oppKick);
}

TEST_F(RoundKeepScenario, WalksHomeWhenTheBallIsFarAndIsNeverRemoved) {
  load(R"([ { "kind": "RoundKeepOppCS", "position": [10, 0.05, 14], "facingY": 180 } ])");
  run(1.5f);
  ASSERT_GT(flatDist(keeper().unitPos(), Vec3(10, 0, 14)), 3.0f) << "it went to its circle's edge";
  teleport(holder(), Vec3(-20.0f, 0.05f, 50.0f));
  ASSERT_TRUE(runUntil(4.0f, [&] { return flatDist(keeper().unitPos(), Vec3(10, 0, 14)) <= 1.0f; }));
  run(0.2f);
  EXPECT_TRUE(engine::math::isZero(keeper().unitVelocity()));
  EXPECT_NEAR(keeper().unitForward().z, -1.0f, 1e-5f) << "at home it faces down the pitch";
  EXPECT_TRUE(keeper().gameObject().activeSelf());
  EXPECT_NE(keeper().mainBehaviour(), BT::None);
}

struct RoundKeepOppCSTestAccess {
  static float& leapDistDir(RoundKeepOppCS& k) { return k._leapDistDir; }
  static float& distWithBall(RoundKeepOppCS& k) { return k._distWithBall; }
  static Vec3& dirForBall(RoundKeepOppCS& k) { return k._dirForBall; }
  static bool decideToLeap(RoundKeepOppCS& k, Vec3 ballPos) { return k.DecideToLeap(ballPos); }
  static Vec3 leapDir(const RoundKeepOppCS& k) { return k._leapDir; }
};

TEST_F(RoundKeepScenario, LeapsToTheBallsPathOnItsCoveredSideAndToItsLineOtherwise) {
  load(R"([ { "kind": "RoundKeepOppCS", "position": [0, 0.05, 8], "facingY": 180 } ])");
  run(0.05f);
  RoundKeepOppCS& k = keeper();
  const Vec3 kp = k.unitPos();
  // A pass up the pitch from 4 units in front of the keeper, running by 2 units on world -x:
  // the keeper faces -z, so that is its body's +x (right-hand) side.
  const Vec3 ballPos(kp.x - 2.0f, 0.1f, kp.z - 4.0f);
  const Vec3 toBall = engine::math::horizontal(ballPos - kp);
  ball().DoKick(UnitSideType::Players, 20.0f, Vec3(0, 0, 1));
  struct Case {
    float side;  // covered side along the body's x
    Vec3 expectedDir;
  };
  // Covered: to 1.12 beyond the ball's place at the keeper's distance. Uncovered: to its line.
  const float reach = engine::math::length(toBall) + 1.12f;
  const Vec3 onPath = engine::math::normalized(Vec3(-2.0f, 0.0f, -4.0f + reach));
  for (const Case c : {Case{1.0f, onPath}, Case{-1.0f, Vec3(1, 0, 0)}}) {
    k.tr_unitObj->setRotation(engine::math::lookRotation(Vec3(0, 0, -1)));
    RoundKeepOppCSTestAccess::leapDistDir(k) = c.side;
    k.go_leapLine->transform().setLocalPosition(Vec3(c.side * 1.4f, 0.0f, 0.0f));
    RoundKeepOppCSTestAccess::distWithBall(k) = engine::math::length(toBall);
    RoundKeepOppCSTestAccess::dirForBall(k) = engine::math::normalized(toBall);
    ASSERT_TRUE(RoundKeepOppCSTestAccess::decideToLeap(k, ballPos)) << "side " << c.side;
    const Vec3 d = RoundKeepOppCSTestAccess::leapDir(k);
    EXPECT_NEAR(d.x, c.expectedDir.x, 1e-3f) << "side " << c.side;
    EXPECT_NEAR(d.z, c.expectedDir.z, 1e-3f) << "side " << c.side;
  }
  // The same pass 3 units aside is out of the keeper's reach of 2.8 and is let go.
  const Vec3 wide(kp.x - 3.0f, 0.1f, kp.z - 4.0f);
  RoundKeepOppCSTestAccess::distWithBall(k) = engine::math::length(engine::math::horizontal(wide - kp));
  RoundKeepOppCSTestAccess::dirForBall(k) = engine::math::normalized(engine::math::horizontal(wide - kp));
  EXPECT_FALSE(RoundKeepOppCSTestAccess::decideToLeap(k, wide));
  // A pass with less run left than the keeper's distance is let go too.
  ball().DoKick(UnitSideType::Players, 3.0f, Vec3(0, 0, 1));
  RoundKeepOppCSTestAccess::distWithBall(k) = engine::math::length(toBall);
  RoundKeepOppCSTestAccess::dirForBall(k) = engine::math::normalized(toBall);
  EXPECT_FALSE(RoundKeepOppCSTestAccess::decideToLeap(k, ballPos));
}
