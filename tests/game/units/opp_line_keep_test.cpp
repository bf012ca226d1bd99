#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/units/line_keep_opp.h"
#include "tests/game/units/opp_scenario.h"

using BT = UnitACS::BehaviourType;
using engine::Vec3;

struct LineKeepOppCSTestAccess {
  static bool decideToLeap(LineKeepOppCS& k, Vec3 ballPos) { return k.DecideToLeap(ballPos); }
  static float leapDestDist(const LineKeepOppCS& k) { return k._leapDestDist; }
  static Vec3 leapDir(const LineKeepOppCS& k) { return k._leapDir; }
  static float leftLeapDist(const LineKeepOppCS& k) { return k._leftLeapDist; }
  static float rightLeapDist(const LineKeepOppCS& k) { return k._rightLeapDist; }
  static bool isNearestBlockUnit(const LineKeepOppCS& k) { return k._isNearestBlockUnit; }
};

class LineKeepScenario : public OppScenario {
 protected:
  LineKeepOppCS& keeper() { return one<LineKeepOppCS>(); }
  engine::GameObject& leapLine() { return *keeper().go_leapPivot.get(); }
};

TEST_F(LineKeepScenario, MarkingKeeperLeapsAcrossItsLineAndCatchesThePass) {
  load(R"([ { "kind": "LineKeepOppCS", "position": [0, 0.05, 12], "facingY": 180 } ])");
  // Hold for two seconds (the keeper steps in front of the holder), then pass up the left side:
  // the path crosses the keeper's line about a unit to its left.
  input("0.1 mouse down pitch -6 20\n2.0 mouse up pitch -6 20\n");
  run(1.9f);
  EXPECT_TRUE(LineKeepOppCSTestAccess::isNearestBlockUnit(keeper()));
  EXPECT_LT(keeper().unitPos().z, 6.0f) << "the marking keeper came out to meet the holder";
  bool leapt = false;
  ASSERT_TRUE(runUntil(2.0f, [&] {
    leapt |= keeper().mainBehaviour() == BT::Leaping;
    return ball().currState() == BallStateType::OppOwned;
  }));
  EXPECT_TRUE(leapt);
  EXPECT_EQ(ball().ownedUnitIndex(), indexOf(keeper()));
  ASSERT_EQ(named("opp_leap").size(), 1u);
  EXPECT_EQ(named("opp_catch").size(), 1u);
  run(1.5f);
  ASSERT_EQ(named("result").size(), 1u);
  EXPECT_TRUE(has(named("result")[0], "\"end\":\"BallLose\""));
}

TEST_F(LineKeepScenario, MarkingKeepersLeapLineSweepsWithinOnePointSixOfIt) {
  load(R"([ { "kind": "LineKeepOppCS", "position": [3, 0.05, 14], "facingY": 180 } ])");
  input("0.1 mouse down pitch 0 10\n");
  run(0.5f);
  float lo = 1e9f, hi = -1e9f;
  for (int f = 0; f < 4 * 60; ++f) {
    frame();
    ASSERT_TRUE(leapLine().activeSelf());
    if (!LineKeepOppCSTestAccess::isNearestBlockUnit(keeper())) continue;
    const float off = leapLine().transform().position().x - keeper().unitPos().x;
    // The keeper moves after placing the line; the line, carried along, keeps its offset.
    EXPECT_LE(std::fabs(off), 1.6f + 1e-3f) << "at t=" << now();
    lo = std::min(lo, off);
    hi = std::max(hi, off);
    EXPECT_NEAR(leapLine().transform().localScale().x, 6.4f, 1e-4f);
    const float reachLeft = LineKeepOppCSTestAccess::leftLeapDist(keeper());
    const float reachRight = LineKeepOppCSTestAccess::rightLeapDist(keeper());
    EXPECT_NEAR(reachLeft + reachRight, 6.4f, 1e-3f) << "the reach is the line's width, centred on it";
  }
  EXPECT_LT(lo, -1.5f) << "the sweep turns back at the left limit";
  EXPECT_GT(hi, 1.5f) << "and at the right limit";
}

TEST_F(LineKeepScenario, LeapsOnlyForCrossingsWithinItsStretchAndNotStraightAtIt) {
  load(R"([ { "kind": "LineKeepOppCS", "position": [0, 0.05, 12], "facingY": 180 } ])");
  // Before the first touch no keeper has a role: this one shows its narrow line (1.6 each way).
  run(0.1f);
  ASSERT_TRUE(leapLine().activeSelf());
  ASSERT_FLOAT_EQ(LineKeepOppCSTestAccess::leftLeapDist(keeper()), 1.6f);
  const Vec3 from = ball().curruntPosition();
  const float kz = keeper().unitPos().z;
  struct Case {
    float crossX;  // where the kick crosses the keeper's line, relative to the keeper
    float dist;    // length of the kick
    float dirZ;    // +1 up the pitch, -1 back
    bool leaps;
  };
  const Case cases[] = {
      {0.4f, 20.0f, 1.0f, false},    // at the keeper: the catch test decides
      {0.5f, 20.0f, 1.0f, false},    // still "at" it
      {0.51f, 20.0f, 1.0f, true},    // just aside
      {1.0f, 20.0f, 1.0f, true},     // right, in reach
      {1.599f, 20.0f, 1.0f, true},   // right edge
      {1.601f, 20.0f, 1.0f, false},  // past it
      {-1.2f, 20.0f, 1.0f, true},    // left
      {-1.7f, 20.0f, 1.0f, false},   // past the left edge
      {1.0f, 8.0f, 1.0f, false},     // the kick ends short of the line
      {1.0f, 20.0f, -1.0f, false},   // kicked back
  };
  for (const Case& c : cases) {
    const Vec3 target(keeper().unitPos().x + c.crossX, from.y, kz);
    Vec3 dir = engine::math::normalized(engine::math::horizontal(target - from));
    if (c.dirZ < 0) dir.z = -dir.z;
    ball().DoKick(UnitSideType::Players, c.dist, dir);
    const bool leaps = LineKeepOppCSTestAccess::decideToLeap(keeper(), from);
    EXPECT_EQ(leaps, c.leaps) << "crossing " << c.crossX << ", kick " << c.dist << " dir z " << c.dirZ;
    if (leaps && c.leaps) {
      EXPECT_EQ(LineKeepOppCSTestAccess::leapDir(keeper()).x, c.crossX < 0 ? -1.0f : 1.0f);
      // It stops half a catch radius short of the crossing.
      EXPECT_NEAR(LineKeepOppCSTestAccess::leapDestDist(keeper()),
                  std::fabs(c.crossX) - 0.5f * keeper().itsRadius, 1e-3f);
    }
  }
}

TEST_F(LineKeepScenario, AKeeperLeftFarBehindIsRemovedWithItsLeapLine) {
  load(R"([ { "kind": "LineKeepOppCS", "position": [25, 0.05, 3], "facingY": 180 } ])");
  input("0.1 mouse down pitch 0 10\n");
  run(0.3f);
  teleport(holder(), Vec3(-20.0f, 0.05f, 30.0f));
  run(0.2f);
  EXPECT_FALSE(keeper().gameObject().activeSelf());
  EXPECT_FALSE(leapLine().activeSelf());
  EXPECT_EQ(keeper().mainBehaviour(), BT::None);
}
