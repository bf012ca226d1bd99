// The round keeper's and the goalkeeper's timings, speeds and "nothing happens" rules, in real
// level scenes at 60 frames a second: one table per kind, each row one moment of play.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "game/units/goal_keeper.h"
#include "game/units/round_keep_opp.h"
#include "tests/game/units/opp_scenario.h"

using BT = UnitACS::BehaviourType;
using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f + 1e-4f;

class KeeperTiming : public OppScenario {
 public:
  using OppScenario::ball;
  using OppScenario::ctx;
  using OppScenario::frame;
  using OppScenario::holder;
  using OppScenario::input;
  using OppScenario::load;
  using OppScenario::named;
  using OppScenario::now;
  using OppScenario::run;
  using OppScenario::runUntil;
  using OppScenario::teleport;

  float firstTime(float seconds, const std::function<bool()>& done) {
    return runUntil(seconds, done) ? now() : -1.0f;
  }
  // The ball as a player's kick from `from` at `velocity`, however it got there.
  void shot(Vec3 from, Vec3 velocity, float dist) {
    auto* rb = ball().gameObject().getComponent<engine::RigidBody>();
    const float speed = engine::math::length(velocity);
    ball().DoKick(UnitSideType::Players, dist, velocity / speed);
    rb->setPosition(Vec3(from.x, ball().curruntPosition().y, from.z));
    rb->setVelocity(velocity);
  }
  // Time from the sub behaviour turning `_delay` to the main behaviour leaving `from`.
  template <class K>
  float recovery(K& k, BT from) {
    const float start = firstTime(3.0f, [&] { return k.subBehaviour() == BT::_delay; });
    if (start < 0.0f) return -1.0f;
    const float end = firstTime(2.0f, [&] { return k.mainBehaviour() != from; });
    return end < 0.0f ? -1.0f : end - start;
  }
};

struct Row {
  const char* name;
  const char* reason;
  std::function<void(KeeperTiming&)> check;
};

// ---- round keeper: home (0, 6), circle 3.4; the holder stands 5.5 from it.
RoundKeepOppCS& rk(KeeperTiming& t) { return *t.ctx->world().findObjectOfType<RoundKeepOppCS>(true); }
void roundKeeper(KeeperTiming& t, const char* at = "[0, 0.05, 6]") {
  t.load(std::string(R"([ { "kind": "RoundKeepOppCS", "position": )") + at + R"(, "facingY": 180 } ])");
  t.input("0.1 mouse down pitch 0 10\n");
}

const std::vector<Row>& roundRows() {
  static const std::vector<Row> table = {
      {"slides 2 s after another opponent's slide", "the round keeper's share of the slide gate is 2 s",
       [](KeeperTiming& t) {
         roundKeeper(t);
         t.run(0.2f);
         t.ball().latestOppSlidingTime(t.now());  // someone slid just now
         const float shut = t.now();
         const float slid = t.firstTime(3.0f, [&] { return rk(t).mainBehaviour() == BT::Sliding; });
         ASSERT_GT(slid, 0.0f);
         EXPECT_NEAR(slid - shut, 2.0f, kFrame);
       }},
      {"a missed slide: 0.7 s still", "the round keeper recovers for 0.7 s",
       [](KeeperTiming& t) {
         roundKeeper(t);
         ASSERT_TRUE(t.runUntil(4.0f, [&] { return rk(t).mainBehaviour() == BT::Sliding; }));
         t.teleport(t.holder(), t.holder().unitPos() + Vec3(9.0f, 0.0f, 0.0f));  // side-steps it
         EXPECT_NEAR(t.recovery(rk(t), BT::Sliding), 0.7f, kFrame);
       }},
      {"chases a knocked ball at 10 u/s at once", "no run-up, a fixed chase speed",
       [](KeeperTiming& t) {
         roundKeeper(t);
         ASSERT_TRUE(t.runUntil(6.0f, [&] { return rk(t).mainBehaviour() == BT::RunForBall; }));
         t.frame();  // the slide's last frame kept its own speed
         ASSERT_EQ(rk(t).mainBehaviour(), BT::RunForBall);
         EXPECT_NEAR(engine::math::length(rk(t).unitVelocity()), 10.0f, 1e-3f);
       }},
      {"pick-up 0.2 s after its knock", "a ball it knocked away is free for 0.2 s",
       [](KeeperTiming& t) {
         // A fast slide (60 u/s) is over well before the gate opens, so the gate shows.
         t.load(R"([ { "kind": "RoundKeepOppCS", "position": [0, 0.05, 6], "facingY": 180,
                       "fields": { "unitLeapSpeed": 60 } } ])");
         t.input("0.1 mouse down pitch 0 10\n");
         ASSERT_TRUE(t.runUntil(4.0f, [&] { return t.ball().currState() == BallStateType::OppKicked; }));
         const float knock = t.now();
         // From the knock on, the ball lies at the keeper's catch point whenever it looks.
         auto* rb = t.ball().gameObject().getComponent<engine::RigidBody>();
         const float took = t.firstTime(2.0f, [&] {
           if (t.ball().currState() == BallStateType::OppOwned) return true;
           Vec3 p = rk(t).unitPos() + rk(t).unitForward() * rk(t).catchForwadDist;
           p.y = t.ball().curruntPosition().y;
           rb->setPosition(p);
           rb->setVelocity(Vec3(0.0f));
           return false;
         });
         ASSERT_GT(took, 0.0f);
         EXPECT_NEAR(took - knock, 0.2f, kFrame);
       }},
      {"a missed leap: 0.4 s still", "after a leap the round keeper recovers for 0.4 s",
       [](KeeperTiming& t) {
         roundKeeper(t, "[0, 0.05, 20]");
         t.run(0.3f);
         // A pass across its front; once it leaps the ball is taken out of its way.
         t.shot(Vec3(-8.0f, 0.0f, 14.0f), Vec3(14.0f, 0.0f, 14.0f), 40.0f);
         ASSERT_TRUE(t.runUntil(1.0f, [&] { return rk(t).mainBehaviour() == BT::Leaping; }));
         t.shot(Vec3(-25.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, -20.0f), 5.0f);
         EXPECT_NEAR(t.recovery(rk(t), BT::Leaping), 0.4f, kFrame);
       }},
  };
  return table;
}

// ---- goalkeeper on a short pitch: the goal line at z = 12, the goalkeeper at z = 5.9.
GoalKeeperCS& gk(KeeperTiming& t) { return *t.ctx->world().findObjectOfType<GoalKeeperCS>(true); }
void goalKeeper(KeeperTiming& t) {
  t.load(R"([ { "kind": "GoalKeeperCS", "position": [0, 0.05, 10], "facingY": 180 } ])",
         R"("fieldLength": 30,)");
  t.run(0.3f);
}

const std::vector<Row>& goalRows() {
  static const std::vector<Row> table = {
      {"a missed leap: 0.2 s still, then guards", "the goalkeeper recovers for 0.2 s",
       [](KeeperTiming& t) {
         goalKeeper(t);
         t.shot(Vec3(2.5f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 30.0f), 20.0f);
         ASSERT_TRUE(t.runUntil(1.0f, [&] { return gk(t).mainBehaviour() == BT::Leaping; }));
         t.shot(Vec3(-20.0f, 0.0f, -5.0f), Vec3(0.0f, 0.0f, -20.0f), 5.0f);  // gone from its way
         EXPECT_NEAR(t.recovery(gk(t), BT::Leaping), 0.2f, kFrame);
       }},
      {"shuffles to where a wide shot crosses, at 7 u/s", "out of its reach it steps across",
       [](KeeperTiming& t) {
         goalKeeper(t);
         t.shot(Vec3(4.5f, 0.0f, -6.0f), Vec3(0.0f, 0.0f, 3.0f), 60.0f);  // slow, 4.5 to the side
         t.run(0.1f);
         EXPECT_NEAR(engine::math::length(gk(t).unitVelocity()), gk(t).itsMoveSpeed, 1e-3f);
         t.run(1.5f);
         // Once the shuffle brings the path within its reach it may dive the rest of the way.
         EXPECT_NEAR(gk(t).unitPos().x, 4.5f, 0.05f);
       }},
      {"never more than 1.8 outside a post", "a shot crossing 8 outside: it stops at post + 1.8",
       [](KeeperTiming& t) {
         goalKeeper(t);
         t.shot(Vec3(15.0f, 0.0f, -8.0f), Vec3(0.0f, 0.0f, 3.0f), 60.0f);
         float widest = 0.0f;
         t.runUntil(2.5f, [&] {
           widest = std::max(widest, gk(t).unitPos().x);
           return false;
         });
         EXPECT_NEAR(gk(t).unitPos().x, t.ball().goalpostRightPosX() + 1.8f, 0.05f);
         EXPECT_LE(widest, t.ball().goalpostRightPosX() + 1.8f + 0.01f);
       }},
  };
  return table;
}

}  // namespace

TEST_F(KeeperTiming, RoundKeeperTable) {
  for (const Row& r : roundRows()) {
    SCOPED_TRACE(std::string(r.name) + ": " + r.reason);
    r.check(*this);
  }
}

TEST_F(KeeperTiming, GoalKeeperTable) {
  for (const Row& r : goalRows()) {
    SCOPED_TRACE(std::string(r.name) + ": " + r.reason);
    r.check(*this);
  }
}
