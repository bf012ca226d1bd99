#include "game/units/opp_unit1.h"

#include <gtest/gtest.h>

#include "tests/game/units/opp_scenario.h"

using BT = UnitACS::BehaviourType;

class FieldOppScenario : public OppScenario {};

TEST_F(FieldOppScenario, MarksSlidesKnocksTheBallAwayAndTakesIt) {
  load(R"([ { "kind": "OppUnit1CS", "position": [0, 0.05, 16], "facingY": 180 } ])");
  // Hold the finger ahead: the holder faces the orc and keeps the ball.
  input("0.1 mouse down pitch 0 10\n");
  OppUnit1CS& orc = one<OppUnit1CS>();
  run(0.05);
  const engine::Vec3 home = orc.unitPos();
  run(0.05);
  EXPECT_EQ(orc.unitPos(), home) << "no move before the play starts";

  bool slid = false, knocked = false;
  ASSERT_TRUE(runUntil(8.0f, [&] {
    slid |= orc.mainBehaviour() == BT::Sliding;
    knocked |= ball().currState() == BallStateType::OppKicked;
    return ball().currState() == BallStateType::OppOwned;
  }));
  EXPECT_TRUE(slid);
  EXPECT_TRUE(knocked);
  EXPECT_EQ(ball().ownedUnitIndex(), indexOf(orc));
  ASSERT_FALSE(named("opp_slide").empty());
  bool oppKick = false;
  for (const std::string& k : named("kick")) oppKick |= has(k, "\"side\":\"Oppenent\"");
  EXPECT_TRUE(oppKick);
  run(1.5f);
  ASSERT_EQ(named("result").size(), 1u);
  EXPECT_TRUE(has(named("result")[0], "\"end\":\"BallLose\""));
}

TEST_F(FieldOppScenario, HoldsOffWithoutSlidingWhileTheOwnerHasItsBackToIt) {
  load(R"([ { "kind": "OppUnit1CS", "position": [0, 0.05, 16], "facingY": 180 } ])");
  // The holder turns toward its own goal: a slide would come from behind, so the orc marks.
  input("0.1 mouse down pitch 0 -10\n");
  OppUnit1CS& orc = one<OppUnit1CS>();
  run(4.0f);
  EXPECT_TRUE(named("opp_slide").empty());
  EXPECT_EQ(ball().currState(), BallStateType::PlayersOwned);
  const float dist = engine::math::length(engine::math::horizontal(orc.unitPos() - ball().cachedPosition()));
  EXPECT_GE(dist, 4.9f);
  EXPECT_LE(dist, 9.1f);
  EXPECT_GE(orc.unitPos().z, ball().cachedPosition().z) << "it keeps to the goal side";
}

TEST_F(FieldOppScenario, TwoOrcsShareOneSlideGate) {
  // Side by side, both come into reach in the same frame; later slides need the gate too.
  load(R"([ { "kind": "OppUnit1CS", "position": [-1.5, 0.05, 16], "facingY": 180 },
            { "kind": "OppUnit1CS", "position": [1.5, 0.05, 16], "facingY": 180 } ])");
  // The first slide is dodged by a pass to the left lane; the new holder draws the next one.
  input("0.1 mouse down pitch 0 10\n0.85 mouse up pitch -15 14\n");
  std::vector<OppUnit1CS*> orcs = all<OppUnit1CS>();
  ASSERT_EQ(orcs.size(), 2u);
  std::vector<BT> was(2, BT::Default);
  std::vector<float> starts;
  for (int f = 0; f < 8 * 60; ++f) {
    frame();
    int startedNow = 0;
    for (size_t i = 0; i < 2; ++i) {
      const BT m = orcs[i]->mainBehaviour();
      if (m == BT::Sliding && was[i] != BT::Sliding) {
        starts.push_back(now());
        ++startedNow;
      }
      was[i] = m;
    }
    EXPECT_LE(startedNow, 1) << "two slides began in one frame at t=" << now();
  }
  ASSERT_FALSE(starts.empty());
  for (size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 0.8f - 1e-4f);
  EXPECT_GE(starts.size(), 2u) << "the dodged slide is followed by one at the new holder";
}

TEST_F(FieldOppScenario, ASlideWaitsUntilTheSharedGateHasBeenShutForPointEightSeconds) {
  load(R"([ { "kind": "OppUnit1CS", "position": [0, 0.05, 16], "facingY": 180 } ])");
  input("0.1 mouse down pitch 0 10\n");
  OppUnit1CS& orc = one<OppUnit1CS>();
  // Another opponent "slides" every frame until 1.5 s: the orc, in reach from 0.8 s, must wait.
  ASSERT_FALSE(runUntil(1.5f, [&] {
    ball().latestOppSlidingTime(now());
    return orc.mainBehaviour() == BT::Sliding;
  }));
  const float shut = ball().latestOppSlidingTime();
  ASSERT_TRUE(runUntil(2.0f, [&] { return orc.mainBehaviour() == BT::Sliding; }));
  EXPECT_GT(now(), shut + OppUnit1CS::SLIDING_DELAY_TIME);
  EXPECT_LT(now(), shut + OppUnit1CS::SLIDING_DELAY_TIME + 0.05f) << "it slides as soon as the gate opens";
  EXPECT_FLOAT_EQ(ball().latestOppSlidingTime(), now()) << "its own slide shuts the gate again";
}

struct OppUnit1CSTestAccess {
  static float& distWithBall(OppUnit1CS& o) { return o._distWithBall; }
  static engine::Vec3& dirForBall(OppUnit1CS& o) { return o._dirForBall; }
  static bool decideToSliding(OppUnit1CS& o, engine::Vec3 ballPos) { return o.DecideToSliding(ballPos); }
  static float leapDestDist(const OppUnit1CS& o) { return o._leapDestDist; }
  static engine::Vec3 leapDir(const OppUnit1CS& o) { return o._leapDir; }
  static bool isDestroyed(const OppUnit1CS& o) { return o._isDestroyed; }
};

TEST_F(FieldOppScenario, SlideRangeIsFourToElevenUnitsInclusive) {
  load(R"([ { "kind": "OppUnit1CS", "position": [0, 0.05, 16], "facingY": 180 } ])");
  // Let the holder's take and the start-up grace pass; the owner faces +z (toward the orc).
  run(1.0f);
  OppUnit1CS& orc = one<OppUnit1CS>();
  const engine::Vec3 ballPos = ball().cachedPosition();
  struct Case {
    float dist;
    bool slides;
  };
  for (const Case c :
       {Case{3.9f, false}, Case{4.0f, true}, Case{7.0f, true}, Case{11.0f, true}, Case{11.1f, false}}) {
    OppUnit1CSTestAccess::distWithBall(orc) = c.dist;
    OppUnit1CSTestAccess::dirForBall(orc) = engine::Vec3(0, 0, -1);
    EXPECT_EQ(OppUnit1CSTestAccess::decideToSliding(orc, ballPos), c.slides) << "at " << c.dist;
    if (c.slides) {
      EXPECT_FLOAT_EQ(OppUnit1CSTestAccess::leapDestDist(orc), c.dist + OppUnit1CS::SLIDING_ODD_DIST);
      const engine::Vec3 aim = engine::math::normalized(engine::math::horizontal(ballPos - orc.unitPos()));
      EXPECT_NEAR(glm::dot(OppUnit1CSTestAccess::leapDir(orc), aim), 1.0f, 1e-4f) << "aimed at the ball";
    }
  }
}

TEST_F(FieldOppScenario, AnOrcLeftFarBehindIsOutForGood) {
  // Out on the wing near the start: once the ball is carried far up the pitch it is removed.
  load(R"([ { "kind": "OppUnit1CS", "position": [-26, 0.05, 2], "facingY": 180 } ])");
  input("0.1 mouse down pitch 0 10\n");
  run(0.5f);
  OppUnit1CS& orc = one<OppUnit1CS>();
  ASSERT_TRUE(orc.gameObject().activeSelf());
  teleport(holder(), engine::Vec3(0.0f, 0.05f, 27.0f));
  run(0.2f);
  EXPECT_FALSE(orc.gameObject().activeSelf());
  EXPECT_TRUE(OppUnit1CSTestAccess::isDestroyed(orc));
  EXPECT_EQ(orc.mainBehaviour(), BT::None);
  // The ball coming back does not bring it back.
  teleport(holder(), engine::Vec3(-20.0f, 0.05f, 2.0f));
  run(0.5f);
  EXPECT_FALSE(orc.gameObject().activeSelf());
}
