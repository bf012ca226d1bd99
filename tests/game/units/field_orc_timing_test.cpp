// The field orc's timings, speeds and "nothing happens" rules, in a real level scene at 60
// frames a second: each row sets up one moment of play and checks the frame on which the state
// changes (to within one frame), the speed it moves at, or that it does not act.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "game/units/opp_unit1.h"
#include "tests/game/units/opp_scenario.h"

using BT = UnitACS::BehaviourType;
using engine::Vec3;

namespace {

class FieldOrcTiming : public OppScenario {
 public:
  using OppScenario::ball;
  using OppScenario::frame;
  using OppScenario::holder;
  using OppScenario::input;
  using OppScenario::load;
  using OppScenario::now;
  using OppScenario::run;
  using OppScenario::runUntil;
  using OppScenario::teleport;

  OppUnit1CS& orc() { return one<OppUnit1CS>(); }
  // One orc ahead of the holder, who holds the finger ahead and so faces it.
  void facingOrc(const char* at = "[0, 0.05, 16]") {
    load(std::string(R"([ { "kind": "OppUnit1CS", "position": )") + at + R"(, "facingY": 180 } ])");
    input("0.1 mouse down pitch 0 10\n");
  }
  // As if another opponent kept sliding: the shared gate stays shut for that long.
  void gateShutFor(float seconds) {
    runUntil(seconds, [&] {
      ball().latestOppSlidingTime(now());
      return false;
    });
  }
  void openGate() { ball().latestOppSlidingTime(now() - 1.0f); }
  // Game time of the first frame on which `done` holds, or -1.
  float firstTime(float seconds, const std::function<bool()>& done) {
    return runUntil(seconds, done) ? now() : -1.0f;
  }
  bool sliding() { return orc().mainBehaviour() == BT::Sliding; }
  float distToBall() { return flatDist(orc().unitPos(), ball().cachedPosition()); }
  // A ball lying still where a player's kick stopped, its kicker `kickerDist` behind it.
  void stillBallAt(Vec3 p, float kickerDist) {
    teleport(holder(), Vec3(p.x, 0.05f, p.z - kickerDist));
    frame();  // every unit has seen where the kicker now stands
    auto* rb = ball().gameObject().getComponent<engine::RigidBody>();
    ball().DoKick(UnitSideType::Players, 0.001f, Vec3(0, 0, 1));
    rb->setPosition(Vec3(p.x, ball().curruntPosition().y, p.z));
    rb->setVelocity(Vec3(0.0f));
    // One frame with the gate shut, so no unit reads the kicker's distance from before.
    ball().latestOppSlidingTime(now());
    frame();
    openGate();
  }
};

struct Row {
  const char* name;
  const char* reason;
  std::function<void(FieldOrcTiming&)> check;
};

constexpr float kFrame = 1.0f / 60.0f + 1e-4f;

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"pick-up 0.4 s after its knock", "a knocked ball may not be taken back before 0.4 s",
       [](FieldOrcTiming& t) {
         t.facingOrc();
         ASSERT_TRUE(t.runUntil(8.0f, [&] { return t.ball().currState() == BallStateType::OppKicked; }));
         const float knock = t.now();
         // From the knock on, the ball lies at the orc's catch point whenever it looks.
         auto* rb = t.ball().gameObject().getComponent<engine::RigidBody>();
         const float took = t.firstTime(2.0f, [&] {
           if (t.ball().currState() == BallStateType::OppOwned) return true;
           Vec3 p = t.orc().unitPos() + t.orc().unitForward() * t.orc().catchForwadDist;
           p.y = t.ball().curruntPosition().y;
           rb->setPosition(p);
           rb->setVelocity(Vec3(0.0f));
           return false;
         });
         ASSERT_GT(took, 0.0f);
         EXPECT_NEAR(took - knock, 0.4f, kFrame);
       }},
      {"a missed slide: 0.4 s still, then marks", "the recovery after a miss lasts 0.4 s",
       [](FieldOrcTiming& t) {
         t.facingOrc();
         ASSERT_TRUE(t.runUntil(8.0f, [&] { return t.sliding(); }));
         // The holder side-steps: the slide runs past.
         t.teleport(t.holder(), t.holder().unitPos() + Vec3(8.0f, 0.0f, 0.0f));
         const float missed = t.firstTime(2.0f, [&] { return t.orc().subBehaviour() == BT::_delay; });
         ASSERT_GT(missed, 0.0f);
         bool stood = true;
         const float back = t.firstTime(2.0f, [&] {
           stood &= t.orc().mainBehaviour() != BT::Sliding || engine::math::isZero(t.orc().unitVelocity());
           return t.orc().mainBehaviour() != BT::Sliding;
         });
         ASSERT_GT(back, 0.0f);
         EXPECT_NEAR(back - missed, 0.4f, kFrame);
         EXPECT_TRUE(stood) << "it stands while it recovers";
         EXPECT_EQ(t.orc().mainBehaviour(), BT::Default);
       }},
      {"no slide within 0.25 s of the holder's take", "the holder gets a moment with a new ball",
       [](FieldOrcTiming& t) {
         t.facingOrc();
         t.gateShutFor(3.0f);  // the orc comes to mark at 5..9 units
         ASSERT_LE(t.distToBall(), 11.0f);
         ASSERT_GE(t.distToBall(), 4.0f);
         t.openGate();
         t.ball().DoOwnBall(UnitSideType::Players, 0);  // the same holder takes it again: no pass
         const float took = t.now();
         const float slid = t.firstTime(1.5f, [&] { return t.sliding(); });
         ASSERT_GT(slid, 0.0f);
         EXPECT_NEAR(slid - took, 0.25f, kFrame);
       }},
      {"no slide within 0.5 s of a received pass", "a unit that has just received gets longer",
       [](FieldOrcTiming& t) {
         t.facingOrc();
         t.gateShutFor(3.0f);
         ASSERT_LE(t.distToBall(), 11.0f);
         t.openGate();
         t.ball().DoOwnBall(UnitSideType::Players, 1);
         t.ball().DoOwnBall(UnitSideType::Players, 0);  // a pass from unit 1 to unit 0, now
         const float received = t.now();
         const float slid = t.firstTime(1.5f, [&] { return t.sliding(); });
         ASSERT_GT(slid, 0.0f);
         EXPECT_NEAR(slid - received, 0.5f, kFrame);
       }},
      {"dashes at a still ball whose kicker is 15 away", "a loose ball with its kicker near",
       [](FieldOrcTiming& t) {
         t.facingOrc("[0, 0.05, 30]");
         t.run(1.0f);  // out of range; the gate has long been open
         t.stillBallAt(Vec3(0, 0, 22), 15.0f);
         const float at = t.now();
         const float dashed = t.firstTime(0.5f, [&] { return t.sliding(); });
         ASSERT_GT(dashed, 0.0f);
         EXPECT_LE(dashed - at, 2.0f * kFrame) << "at once";
       }},
      {"leaves a still ball whose kicker is 25 away", "the dash needs the kicker within 20",
       [](FieldOrcTiming& t) {
         t.facingOrc("[0, 0.05, 30]");
         t.run(1.0f);
         t.stillBallAt(Vec3(0, 0, 22), 25.0f);
         EXPECT_LT(t.firstTime(1.0f, [&] { return t.sliding(); }), 0.0f);
       }},
      {"no dash at a ball that still rolls at 3 u/s", "the dash is for a ball of speed 1 or less",
       [](FieldOrcTiming& t) {
         t.facingOrc("[0, 0.05, 30]");
         t.run(1.0f);
         t.stillBallAt(Vec3(0, 0, 22), 15.0f);
         auto* rb = t.ball().gameObject().getComponent<engine::RigidBody>();
         t.ball().DoKick(UnitSideType::Players, 3.0f, Vec3(1, 0, 0));
         rb->setVelocity(Vec3(3.0f, 0.0f, 0.0f));
         EXPECT_LT(t.firstTime(0.8f, [&] { return t.sliding(); }), 0.0f);
       }},
      {"stands while a pass flies", "in Default it holds still during the player's kick",
       [](FieldOrcTiming& t) {
         t.load(R"([ { "kind": "OppUnit1CS", "position": [0, 0.05, 20], "facingY": 180 } ])");
         t.input("0.1 mouse down pitch -15 12\n0.3 mouse up pitch -15 12\n");
         ASSERT_TRUE(t.runUntil(2.0f, [&] { return t.ball().currState() == BallStateType::PlayerKicked; }));
         int flying = 0;
         t.runUntil(1.0f, [&] {
           if (t.ball().currState() != BallStateType::PlayerKicked || t.ball().ballSpeed() <= 1.0f)
             return true;
           ++flying;
           EXPECT_EQ(t.orc().mainBehaviour(), BT::Default);
           EXPECT_TRUE(engine::math::isZero(t.orc().unitVelocity())) << "frame " << flying;
           return false;
         });
         EXPECT_GT(flying, 10);
       }},
      {"top speed 8 u/s", "the field orc's speed cap",
       [](FieldOrcTiming& t) {
         t.facingOrc("[0, 0.05, 24]");
         float top = 0.0f;
         t.runUntil(1.6f, [&] {
           t.ball().latestOppSlidingTime(t.now());
           top = std::max(top, engine::math::length(t.orc().unitVelocity()));
           return false;
         });
         EXPECT_NEAR(top, 8.0f, 1e-3f);
       }},
      {"no slide with the holder's back to it (25 degrees)", "a slide from behind is not made",
       [](FieldOrcTiming& t) {
         t.load(R"([ { "kind": "OppUnit1CS", "position": [0, 0.05, 16], "facingY": 180 } ])");
         const float a = 25.0f * 0.017453292f;
         t.input("0.1 mouse down pitch " + std::to_string(10.0f * std::sin(a)) + " " +
                 std::to_string(-0.5f - 10.0f * std::cos(a)) + "\n");
         t.gateShutFor(1.5f);  // the holder turns away meanwhile
         EXPECT_LT(t.firstTime(3.0f, [&] { return t.sliding(); }), 0.0f);
       }},
      {"slides with the holder turned 55 degrees away", "outside the 40-degree cone it slides",
       [](FieldOrcTiming& t) {
         t.load(R"([ { "kind": "OppUnit1CS", "position": [0, 0.05, 16], "facingY": 180 } ])");
         const float a = 55.0f * 0.017453292f;
         t.input("0.1 mouse down pitch " + std::to_string(10.0f * std::sin(a)) + " " +
                 std::to_string(-0.5f - 10.0f * std::cos(a)) + "\n");
         t.gateShutFor(1.5f);
         EXPECT_GT(t.firstTime(3.0f, [&] { return t.sliding(); }), 0.0f);
       }},
  };
  return table;
}

}  // namespace

TEST_F(FieldOrcTiming, Table) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(std::string(r.name) + ": " + r.reason);
    r.check(*this);
  }
}
