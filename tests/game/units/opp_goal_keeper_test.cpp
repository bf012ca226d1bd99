#include <gtest/gtest.h>

#include <cmath>

#include "game/units/goal_keeper.h"
#include "tests/game/units/opp_scenario.h"

using BT = UnitACS::BehaviourType;
using engine::Vec3;

// A short pitch (30): the goal line lies at z = 12, the goalkeeper's arc centre at z = 15.4.
class GoalKeeperScenario : public OppScenario {
 protected:
  void loadShort(const char* at = "[0, 0.05, 10]") {
    load(std::string(R"([ { "kind": "GoalKeeperCS", "position": )") + at + R"(, "facingY": 180 } ])",
         R"("fieldLength": 30,)");
  }
  GoalKeeperCS& keeper() { return one<GoalKeeperCS>(); }
};

TEST_F(GoalKeeperScenario, TakesItsSpotOnTheMiddleLineInFrontOfTheGoal) {
  // Placed anywhere, it keeps only its height.
  loadShort("[7, 0.05, 2]");
  run(0.05f);
  const Vec3 p = keeper().unitPos();
  EXPECT_NEAR(p.x, 0.0f, 1e-4f);
  EXPECT_NEAR(p.y, 0.05f, 1e-4f);
  EXPECT_NEAR(p.z, ball().fieldEndPosZ() - 6.1f, 1e-3f) << "half the goal plus 2.5, less 3.4";
  // While a player unit holds the ball its leap line shows, twice its reach wide.
  engine::GameObject& line = *keeper().go_leapLine.get();
  EXPECT_TRUE(line.activeSelf());
  EXPECT_NEAR(line.transform().localScale().x, 6.8f, 1e-4f);
}

TEST_F(GoalKeeperScenario, StandsOnItsArcTowardTheBallAndFurtherOutForAWideBall) {
  loadShort();
  run(0.05f);
  const Vec3 centre(0.0f, 0.0f, ball().fieldEndPosZ() + 3.4f);
  const float radius = ball().goalpostWidth() * 0.5f + 2.5f;
  struct Case {
    Vec3 holderAt;
  };
  for (const Case c :
       {Case{Vec3(0.0f, 0.05f, -0.5f)}, Case{Vec3(12.0f, 0.05f, 2.0f)}, Case{Vec3(-9.0f, 0.05f, 0.0f)}}) {
    teleport(holder(), c.holderAt);
    run(2.0f);
    const Vec3 b = ball().cachedPosition();
    const Vec3 v = engine::math::normalized(engine::math::horizontal(b - centre));
    Vec3 spot = centre + v * radius;
    spot.z -= 3.4f * std::fabs(v.x);
    EXPECT_LT(flatDist(keeper().unitPos(), spot), 0.3f) << "holder at x " << c.holderAt.x;
  }
}

TEST_F(GoalKeeperScenario, DivesAtAShotWithinItsReachAndCatchesIt) {
  loadShort();
  input("0.1 mouse down pitch 3 20\n0.5 mouse up pitch 3 20\n");
  ASSERT_TRUE(runUntil(1.0f, [&] { return ball().currState() == BallStateType::PlayerKicked; }));
  // A moment to read the shot: from its first look at it, it stands for 0.06 s.
  frame();
  int still = 0;
  for (; ball().timeFromKicked() <= 0.06f; ++still) {
    EXPECT_TRUE(engine::math::isZero(keeper().unitVelocity())) << "at " << ball().timeFromKicked();
    frame();
  }
  EXPECT_GE(still, 2);
  bool dived = false;
  ASSERT_TRUE(runUntil(1.0f, [&] {
    dived |= keeper().mainBehaviour() == BT::Leaping && engine::math::length(keeper().unitVelocity()) > 13.9f;
    return ball().currState() == BallStateType::OppOwned;
  }));
  EXPECT_TRUE(dived) << "a leap at 14 units per second";
  EXPECT_EQ(ball().ownedUnitIndex(), indexOf(keeper()));
  EXPECT_EQ(named("opp_leap").size(), 1u);
  run(1.5f);
  ASSERT_EQ(named("result").size(), 1u);
  EXPECT_TRUE(has(named("result")[0], "\"end\":\"BallLose\""));
}

TEST_F(GoalKeeperScenario, TakesTheBallFromAUnitThatCarriesItIntoTheArc) {
  loadShort();
  input("0.1 mouse down pitch 0 10\n");
  run(0.5f);
  // The holder walks the ball up the middle at 4 units per second.
  UnitACS& h = holder();
  ASSERT_TRUE(runUntil(5.0f, [&] {
    if (ball().currState() == BallStateType::PlayersOwned)
      teleport(h, h.unitPos() + Vec3(0.0f, 0.0f, 4.0f * kDt));
    return ball().currState() == BallStateType::OppOwned;
  }));
  EXPECT_EQ(ball().ownedUnitIndex(), indexOf(keeper()));
  EXPECT_LT(h.unitPos().z, ball().fieldEndPosZ()) << "taken before the goal line";
  // With the ball in its hands it stands: the play is over.
  run(0.3f);
  EXPECT_TRUE(engine::math::isZero(keeper().unitVelocity()));
  EXPECT_EQ(keeper().mainBehaviour(), BT::Stoped);
}

TEST_F(GoalKeeperScenario, WalksHomeAndIdlesWhileTheBallIsFarAway) {
  // The default pitch: the goal is 82 units up, the goalkeeper far beyond its 40-unit range.
  load(R"([ { "kind": "GoalKeeperCS", "position": [0, 0.05, 70], "facingY": 180 } ])");
  run(0.1f);
  EXPECT_EQ(keeper().mainBehaviour(), BT::None) << "already home";
  const Vec3 home = keeper().unitPos();
  // The ball comes within 40, out wide: the goalkeeper wakes and steps out along its arc.
  teleport(holder(), Vec3(25.0f, 0.05f, 45.0f));
  run(0.1f);
  EXPECT_EQ(keeper().mainBehaviour(), BT::Default);
  run(2.0f);
  ASSERT_GT(flatDist(keeper().unitPos(), home), 3.0f);
  // The ball goes far away again: it walks home at its move speed, turns and idles.
  teleport(holder(), Vec3(0.0f, 0.05f, 0.0f));
  run(0.1f);
  EXPECT_NEAR(engine::math::length(keeper().unitVelocity()), keeper().itsMoveSpeed, 1e-3f);
  ASSERT_TRUE(runUntil(3.0f, [&] { return keeper().mainBehaviour() == BT::None; }));
  EXPECT_LE(flatDist(keeper().unitPos(), home), 1.0f);
  run(0.1f);
  EXPECT_TRUE(engine::math::isZero(keeper().unitVelocity()));
  EXPECT_NEAR(keeper().unitForward().z, -1.0f, 1e-5f);
}
