// The line keeper's timings, speeds and "nothing happens" rules, in a real level scene at 60
// frames a second: each row sets up one moment of play and checks the frame on which the state
// changes (to within one frame), the speed it moves at, where it stands, or that it does not act.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "game/units/line_keep_opp.h"
#include "tests/game/units/opp_scenario.h"

using BT = UnitACS::BehaviourType;
using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f + 1e-4f;

class LineKeeperTiming : public OppScenario {
 public:
  using OppScenario::ball;
  using OppScenario::frame;
  using OppScenario::holder;
  using OppScenario::indexOf;
  using OppScenario::input;
  using OppScenario::load;
  using OppScenario::now;
  using OppScenario::run;
  using OppScenario::runUntil;
  using OppScenario::teleport;

  std::vector<LineKeepOppCS*> keepers() { return all<LineKeepOppCS>(); }
  LineKeepOppCS& keeper() { return one<LineKeepOppCS>(); }
  // The keeper standing nearest to (x, z) at the start.
  LineKeepOppCS& keeperAt(float x, float z) {
    LineKeepOppCS* best = nullptr;
    float bestD = 1e9f;
    for (LineKeepOppCS* k : keepers()) {
      const float d = flatDist(k->unitPos(), Vec3(x, 0.0f, z));
      if (d < bestD) best = k, bestD = d;
    }
    return *best;
  }
  // One keeper on its line; the play is not started, so no keeper has a role yet and this one
  // stands showing its narrow line.
  void oneKeeper(const char* at = "[0, 0.05, 12]") {
    load(std::string(R"([ { "kind": "LineKeepOppCS", "position": )") + at + R"(, "facingY": 180 } ])");
    run(0.1f);
  }
  float firstTime(float seconds, const std::function<bool()>& done) {
    return runUntil(seconds, done) ? now() : -1.0f;
  }
  Vec3 ballBodyPos() { return ball().curruntPosition(); }
  engine::RigidBody* ballBody() { return ball().gameObject().getComponent<engine::RigidBody>(); }
  // The ball as a player's kick from `from` at `velocity`, however it got there.
  void shot(Vec3 from, Vec3 velocity, float dist) {
    const float speed = engine::math::length(velocity);
    ball().DoKick(UnitSideType::Players, dist, velocity / speed);
    ballBody()->setPosition(Vec3(from.x, ball().curruntPosition().y, from.z));
    ballBody()->setVelocity(velocity);
  }
  // A shot from the ball's spot that crosses the keeper's line `crossX` from it, at 20 u/s.
  void shotAcross(float crossX) {
    const Vec3 from(0.0f, 0.0f, 0.0f);
    const Vec3 k = keeper().unitPos();
    const Vec3 dir = engine::math::normalized(Vec3(k.x + crossX, 0.0f, k.z) - from);
    shot(from, dir * 20.0f, 40.0f);
  }
  // A ball lying still where a player's kick stopped, its kicker 5 units behind it.
  void stillBallAt(Vec3 p) {
    teleport(holder(), Vec3(p.x, 0.05f, p.z - 5.0f));
    frame();
    ball().DoKick(UnitSideType::Players, 0.001f, Vec3(0, 0, 1));
    ballBody()->setPosition(Vec3(p.x, ball().curruntPosition().y, p.z));
    ballBody()->setVelocity(Vec3(0.0f));
  }
  void moveBallAway() {
    ballBody()->setPosition(Vec3(-25.0f, ball().curruntPosition().y, -5.0f));
    ballBody()->setVelocity(Vec3(0.0f));
  }
  // Time from the sub behaviour turning `_delay` to the main behaviour leaving `from`.
  float recovery(BT from) {
    const float start = firstTime(3.0f, [&] { return keeper().subBehaviour() == BT::_delay; });
    if (start < 0.0f) return -1.0f;
    bool stood = true;
    const float end = firstTime(2.0f, [&] {
      if (keeper().mainBehaviour() == from) stood &= engine::math::isZero(keeper().unitVelocity());
      return keeper().mainBehaviour() != from;
    });
    EXPECT_TRUE(stood) << "it stands while it recovers";
    return end < 0.0f ? -1.0f : end - start;
  }
};

struct Row {
  const char* name;
  const char* reason;
  std::function<void(LineKeeperTiming&)> check;
};

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"leaps along its line at 12 u/s", "a leap runs straight across at itsLeapSpeed",
       [](LineKeeperTiming& t) {
         t.oneKeeper();
         t.shotAcross(-1.2f);
         ASSERT_TRUE(t.runUntil(1.0f, [&] { return t.keeper().mainBehaviour() == BT::Leaping; }));
         const Vec3 v = t.keeper().unitVelocity();
         EXPECT_NEAR(v.x, -12.0f, 1e-3f);
         EXPECT_NEAR(v.z, 0.0f, 1e-6f);
       }},
      {"a missed leap: 0.2 s still, then blocks", "the recovery after a leap lasts 0.2 s",
       [](LineKeeperTiming& t) {
         t.oneKeeper();
         t.shotAcross(1.3f);
         ASSERT_TRUE(t.runUntil(1.0f, [&] { return t.keeper().mainBehaviour() == BT::Leaping; }));
         t.moveBallAway();
         EXPECT_NEAR(t.recovery(BT::Leaping), 0.2f, kFrame);
         EXPECT_EQ(t.keeper().mainBehaviour(), BT::Default);
       }},
      {"no slide within 0.05 s of the kick", "a ball at rest 3.1 away waits out the first 0.05 s",
       [](LineKeeperTiming& t) {
         t.oneKeeper();
         t.stillBallAt(Vec3(0.0f, 0.0f, 8.9f));
         const float kicked = t.now();
         const float slid = t.firstTime(1.0f, [&] { return t.keeper().mainBehaviour() == BT::Sliding; });
         ASSERT_GT(slid, 0.0f);
         EXPECT_GE(slid - kicked, 0.05f - 1e-4f);
         EXPECT_LE(slid - kicked, 0.05f + kFrame);
       }},
      {"slides straight at a ball at rest at 12 u/s", "its slide runs at itsLeapSpeed toward the ball",
       [](LineKeeperTiming& t) {
         t.oneKeeper("[1, 0.05, 12]");
         t.stillBallAt(Vec3(0.0f, 0.0f, 9.1f));  // 3.07 away, a little to its side
         ASSERT_TRUE(t.runUntil(1.0f, [&] { return t.keeper().mainBehaviour() == BT::Sliding; }));
         const Vec3 toBall = engine::math::horizontal(t.ball().cachedPosition() - t.keeper().unitPos());
         t.frame();
         const Vec3 v = t.keeper().unitVelocity();
         EXPECT_NEAR(engine::math::length(v), 12.0f, 1e-3f);
         EXPECT_GT(glm::dot(engine::math::normalized(v), engine::math::normalized(toBall)), 0.9999f);
       }},
      {"a ball at rest 3.3 away: no slide", "the slide reaches from under 3.2 units only",
       [](LineKeeperTiming& t) {
         t.oneKeeper();
         t.stillBallAt(Vec3(0.0f, 0.0f, 8.7f));
         EXPECT_FALSE(t.runUntil(1.0f, [&] { return t.keeper().mainBehaviour() == BT::Sliding; }));
       }},
      {"a missed slide: 0.2 s still", "the line keeper recovers from a slide in 0.2 s, not 0.4",
       [](LineKeeperTiming& t) {
         t.oneKeeper();
         t.stillBallAt(Vec3(0.0f, 0.0f, 8.9f));
         ASSERT_TRUE(t.runUntil(1.0f, [&] { return t.keeper().mainBehaviour() == BT::Sliding; }));
         t.moveBallAway();
         EXPECT_NEAR(t.recovery(BT::Sliding), 0.2f, kFrame);
       }},
      {"its slide knocks the ball 11 away; no pick-up for 0.4 s", "a knocked ball is free for 0.4 s",
       [](LineKeeperTiming& t) {
         t.oneKeeper();
         t.stillBallAt(Vec3(0.0f, 0.0f, 8.9f));
         ASSERT_TRUE(t.runUntil(1.0f, [&] { return t.ball().currState() == BallStateType::OppKicked; }));
         const float knock = t.now();
         EXPECT_NEAR(t.ball().distTokickDest(), 11.0f, 0.5f);
         // From the knock on, the ball lies at the keeper's catch point whenever it looks.
         const float took = t.firstTime(2.0f, [&] {
           if (t.ball().currState() == BallStateType::OppOwned) return true;
           Vec3 p = t.keeper().unitPos() + t.keeper().unitForward() * t.keeper().catchForwadDist;
           p.y = t.ball().curruntPosition().y;
           t.ballBody()->setPosition(p);
           t.ballBody()->setVelocity(Vec3(0.0f));
           return false;
         });
         ASSERT_GT(took, 0.0f);
         EXPECT_NEAR(took - knock, 0.4f, kFrame);
       }},
      {"a kick landing 14 across: shuffles along its own line", "BlockMove steers to the landing x only",
       [](LineKeeperTiming& t) {
         t.oneKeeper("[-10, 0.05, 12]");
         // Slow and short of its line: no leap; the landing is 14 to its right.
         t.shot(Vec3(0.0f, 0.0f, 0.0f), engine::math::normalized(Vec3(4.0f, 0.0f, 6.0f)) * 3.0f, 7.2f);
         const float z0 = t.keeper().unitPos().z;
         t.run(0.05f);
         // From a standstill along +x, with the steering's push of 28 u/s^2.
         const Vec3 v = t.keeper().unitVelocity();
         EXPECT_GT(v.x, 0.5f);
         EXPECT_NEAR(v.z, 0.0f, 1e-4f);
         t.run(0.4f);
         EXPECT_NEAR(t.keeper().unitPos().z, z0, 0.02f);
         EXPECT_GT(t.keeper().unitPos().x, -9.0f);
       }},
      {"a kick landing 27 across: no shuffle", "BlockMove leaves landings over 26 across alone",
       [](LineKeeperTiming& t) {
         t.oneKeeper("[-14, 0.05, 12]");
         t.shot(Vec3(0.0f, 0.0f, 0.0f), engine::math::normalized(Vec3(13.0f, 0.0f, 6.0f)) * 3.0f, 14.3f);
         // Before the run for the landing may start (0.1 s), nothing else moves it.
         bool stood = true;
         t.runUntil(0.09f, [&] {
           stood &= engine::math::isZero(t.keeper().unitVelocity());
           return false;
         });
         EXPECT_TRUE(stood);
       }},
      {"the marking keeper's line sweeps at 2.9 u/s", "3.2 units end to end take 1.1 s",
       [](LineKeeperTiming& t) {
         t.load(R"([ { "kind": "LineKeepOppCS", "position": [0, 0.05, 10], "facingY": 180 } ])");
         t.input("0.1 mouse down pitch 0 10\n");
         t.run(3.0f);  // it has stepped in front of the holder and stands there
         engine::GameObject& line = *t.keeper().go_leapPivot.get();
         auto offset = [&] { return line.transform().position().x - t.keeper().unitPos().x; };
         std::vector<float> turns;
         float prev = offset(), prevStep = 0.0f;
         t.runUntil(4.0f, [&] {
           const float o = offset(), step = o - prev;
           if (prevStep != 0.0f && step != 0.0f && (step > 0.0f) != (prevStep > 0.0f))
             turns.push_back(t.now());
           prev = o;
           if (step != 0.0f) prevStep = step;
           return turns.size() >= 3;
         });
         ASSERT_GE(turns.size(), 3u);
         EXPECT_NEAR(turns[1] - turns[0], 3.2f / 2.9f, kFrame);
         EXPECT_NEAR(turns[2] - turns[1], 3.2f / 2.9f, kFrame);
       }},
      {"flank keepers stand 6.4 to either side, 0.9 short of the marker's depth",
       "the flanks' places beside the holder",
       [](LineKeeperTiming& t) {
         t.load(R"([ { "kind": "LineKeepOppCS", "position": [0, 0.05, 10], "facingY": 180 },
                     { "kind": "LineKeepOppCS", "position": [-8, 0.05, 14], "facingY": 180 },
                     { "kind": "LineKeepOppCS", "position": [8, 0.05, 14], "facingY": 180 } ])");
         t.input("0.1 mouse down pitch 0 10\n");
         t.frame();  // the keepers have been placed
         LineKeepOppCS& left = t.keeperAt(-8.0f, 14.0f);
         LineKeepOppCS& right = t.keeperAt(8.0f, 14.0f);
         t.run(6.0f);  // the steering creeps the last few tenths
         ASSERT_EQ(t.ball().nearestLeftLineKOrc(), t.indexOf(left));
         ASSERT_EQ(t.ball().nearestRightLineKOrc(), t.indexOf(right));
         const float bx = t.ball().cachedPosition().x;
         const float depth = t.holder().unitPos().z + t.ball().nearestZOffset() - 0.9f;
         EXPECT_NEAR(left.unitPos().x, bx - 6.4f, 0.15f);
         EXPECT_NEAR(right.unitPos().x, bx + 6.4f, 0.15f);
         EXPECT_NEAR(left.unitPos().z, depth, 0.15f);
         EXPECT_NEAR(right.unitPos().z, depth, 0.15f);
       }},
  };
  return table;
}

}  // namespace

TEST_F(LineKeeperTiming, Table) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(std::string(r.name) + ": " + r.reason);
    r.check(*this);
  }
}
