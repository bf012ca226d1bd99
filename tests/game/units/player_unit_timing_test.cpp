// The player unit's timings, speeds and "nothing happens" rules, in a real level scene at 60
// frames a second: each row sets up one moment of play and checks the frame on which the state
// changes (to within one frame), the speed a unit moves at, or that it does not act.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "game/services/data_mr.h"
#include "game/units/player_unit.h"
#include "tests/game/units/opp_scenario.h"

using BT = UnitACS::BehaviourType;
using engine::Vec3;

namespace {

// One frame at 60 a second, plus 0.0001 s so that float rounding in the clock does not fail a
// change that lands exactly one frame off.
constexpr float kFrame = 1.0f / 60.0f + 1e-4f;

// The public using lines matter: the row checks are lambdas outside the class and get the fixture
// as a plain reference, so they can call just what is public here.
class PlayerUnitTiming : public OppScenario {
 public:
  using OppScenario::ball;
  using OppScenario::ctx;
  using OppScenario::flatDist;
  using OppScenario::frame;
  using OppScenario::load;
  using OppScenario::named;
  using OppScenario::now;
  using OppScenario::run;
  using OppScenario::runUntil;

  // A pitch without opponents; the holder (unit 0) has settled facing the goal.
  void pitch() {
    load("[]");
    run(0.3f);
  }
  PlayerUnitCS& unit(int i) { return *ctx->unit(i); }
  engine::RigidBody* ballBody() { return ball().gameObject().getComponent<engine::RigidBody>(); }
  // Gives the scene clock at the moment `done` first holds, or -1 if `seconds` run out first.
  // Callers assert that the result is above zero before subtracting, or a timeout would pass for a
  // time.
  float firstTime(float seconds, const std::function<bool()>& done) {
    return runUntil(seconds, done) ? now() : -1.0f;
  }
  bool kicked() { return ball().currState() == BallStateType::PlayerKicked; }
  // The holder's order as the play flow gives it, `deg` degrees to the right of the goal.
  void order(float deg, float dist, bool isKick = true) {
    // Zero degrees is +z and 90 degrees is +x, so order(90, 10) aims at the point 10 units along
    // +x from the holder. The target is worked out from where the holder stands at the call.
    const Vec3 from = unit(0).unitPos();
    const float r = glm::radians(deg);
    const Vec3 dir(std::sin(r), 0.0f, std::cos(r));
    ball().DoOrderPlayerUnit(dir, dist, from + dir * dist, isKick);
  }
  static float angleDeg(Vec3 a, Vec3 b) {
    // The vectors are taken by value and flattened, so a tilt or a height difference does not
    // count as an angle.
    a.y = b.y = 0.0f;
    return engine::math::angleDegrees(a, b);
  }
  static Vec3 dirAt(float deg) {
    const float r = glm::radians(deg);
    return Vec3(std::sin(r), 0.0f, std::cos(r));
  }
  // Where unit i takes the ball: its catch point.
  Vec3 catchPoint(int i) {
    // The height comes from the ball itself, so placing the ball here moves it along the ground
    // without lifting or dropping it.
    Vec3 p = unit(i).unitPos() + unit(i).unitForward() * unit(i).catchForwadDist;
    p.y = ball().curruntPosition().y;
    return p;
  }
};

// One moment of play: `name` and `reason` appear in the failure trace, and `check` builds its own
// scene before it tests anything.
struct Row {
  const char* name;
  const char* reason;
  std::function<void(PlayerUnitTiming&)> check;
};

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"a kick of 5 at 80 degrees off leaves in the first frame", "up to 6 units: 90 degrees, no wait",
       [](PlayerUnitTiming& t) {
         t.pitch();
         t.order(80.0f, 5.0f);
         t.frame();
         EXPECT_TRUE(t.kicked());
       }},
      {"a kick of 60 straight ahead waits 0.5 s", "the longest kicks wind up for half a second",
       [](PlayerUnitTiming& t) {
         t.pitch();
         t.order(0.0f, 60.0f);
         // Read after the order but before any frame runs, so the difference below covers the
         // whole wind-up.
         const float ordered = t.now();
         const float left = t.firstTime(2.0f, [&] { return t.kicked(); });
         ASSERT_GT(left, 0.0f);
         EXPECT_NEAR(left - ordered, 0.5f, kFrame);
       }},
      {"a kick of 60 from 30 degrees off waits for its facing within 5", "long kicks need a true facing",
       [](PlayerUnitTiming& t) {
         t.pitch();
         t.order(30.0f, 60.0f);
         const Vec3 dir = PlayerUnitTiming::dirAt(30.0f);
         // `before` keeps the facing error of the last frame that was still turning, `at` that of
         // the frame which ended the turn. Together they pin the limit from both sides: the turn
         // ends within 5 degrees, and one frame earlier the holder was still outside them.
         float before = 180.0f, at = 180.0f;
         ASSERT_TRUE(t.runUntil(2.0f, [&] {
           const float a = PlayerUnitTiming::angleDeg(t.unit(0).unitForward(), dir);
           if (t.unit(0).subBehaviour() == BT::RotatedToKick || t.kicked()) {
             at = a;
             return true;
           }
           before = a;
           return false;
         }));
         EXPECT_LE(at, 5.0f + 1e-3f);
         EXPECT_GT(before, 5.0f);
       }},
      {"the holder turns 4 x frame time of the way each frame, standing", "rotateSpeed 4 of its template",
       [](PlayerUnitTiming& t) {
         t.pitch();
         const Vec3 start = t.unit(0).unitForward();
         t.order(90.0f, 10.0f, false);  // pointing only
         // Measured from the real facing, not taken as 90, since the holder may have settled
         // slightly off the goal line.
         const float off = glm::radians(PlayerUnitTiming::angleDeg(start, PlayerUnitTiming::dirAt(90.0f)));
         t.frame();
         // Normalised interpolation of the two rotations, a fraction f of the way.
         const float f = 4.0f / 60.0f;
         // For a full quarter turn f is 0.0667 and the half angle 45 degrees, so this is 2 *
         // atan2(0.0471, 0.9805), about 5.5 degrees. A plain fraction of the angle would give 6.0,
         // which the tolerance of 0.05 tells apart.
         const float want =
             glm::degrees(2.0f * std::atan2(f * std::sin(off / 2), 1 - f + f * std::cos(off / 2)));
         EXPECT_NEAR(PlayerUnitTiming::angleDeg(start, t.unit(0).unitForward()), want, 0.05f);
         EXPECT_TRUE(engine::math::isZero(t.unit(0).unitVelocity()));
       }},
      {"a second order while winding up changes nothing", "an order to a unit in KickState is ignored",
       [](PlayerUnitTiming& t) {
         t.pitch();
         t.order(0.0f, 60.0f);
         const float ordered = t.now();
         // One frame puts the wind-up under way before the second order arrives.
         t.frame();
         t.order(80.0f, 5.0f);
         const float left = t.firstTime(2.0f, [&] { return t.kicked(); });
         ASSERT_GT(left, 0.0f);
         EXPECT_NEAR(left - ordered, 0.5f, kFrame);
         // The direction shows which order was kicked: the first has z = 1, while the second, at
         // 80 degrees, would have z of about 0.17.
         EXPECT_GT(t.ball().kickedBallDir().z, 0.999f);
       }},
      {"a lane unit runs at 11 u/s", "MAX_VELOCITY, with no uniform bought",
       [](PlayerUnitTiming& t) {
         t.load("[]");
         t.run(0.1f);
         EXPECT_NEAR(engine::math::length(t.unit(1).unitVelocity()), 11.0f, 1e-3f);
         EXPECT_NEAR(engine::math::length(t.unit(2).unitVelocity()), 11.0f, 1e-3f);
       }},
      {"uniform bonuses of 1.5 and 0.5 make it 13 u/s", "the top and bottom uniforms' run-speed bonuses",
       [](PlayerUnitTiming& t) {
         t.load("[]");
         ASSERT_NE(DataMr::instance(), nullptr);
         // Both bonuses go in after the scene is loaded and add to the base speed: 11 + 1.5 + 0.5
         // = 13.
         DataMr::instance()->addRunSpeedFromTopU(1.5f);
         DataMr::instance()->addRunSpeedFromBottumU(0.5f);
         t.run(0.1f);
         EXPECT_NEAR(engine::math::length(t.unit(1).unitVelocity()), 13.0f, 1e-3f);
       }},
      {"a receiver stands while the holder winds up, then runs at 9 u/s", "RUN_SPEED to the landing",
       [](PlayerUnitTiming& t) {
         t.pitch();
         const Vec3 from = t.unit(0).unitPos(), dest(12.0f, 0.0f, 25.0f);
         // Height is dropped before the length is taken, so direction and distance both describe
         // the path along the ground.
         const Vec3 d = engine::math::horizontal(dest - from);
         t.ball().DoOrderPlayerUnit(engine::math::normalized(d), engine::math::length(d), dest, true);
         ASSERT_EQ(t.unit(2).mainBehaviour(), BT::ReadyRecieve);
         t.frame();
         // Without this the standing check would prove nothing, as the kick might already have
         // gone.
         ASSERT_FALSE(t.kicked());
         EXPECT_TRUE(engine::math::isZero(t.unit(2).unitVelocity()));
         ASSERT_TRUE(t.runUntil(2.0f, [&] { return t.kicked(); }));
         // The kick has just been seen; the receiver gets one more frame to answer it before its
         // speed is read.
         t.frame();
         ASSERT_GT(t.ball().ballSpeed(), 1.0f);
         EXPECT_NEAR(engine::math::length(t.unit(2).unitVelocity()), 9.0f, 1e-3f);
       }},
      {"a dribble: the kicker chases at +100 u/s^2 up to 16 u/s", "the chase after one's own kick",
       [](PlayerUnitTiming& t) {
         t.pitch();
         t.order(0.0f, 5.0f);
         ASSERT_TRUE(t.runUntil(0.5f, [&] { return t.kicked(); }));
         std::vector<float> speeds;
         // Speeds are collected once per check until the kicker leaves RunForBall. The result is
         // not used, because running out of time is as good an end as catching the ball.
         t.runUntil(1.0f, [&] {
           if (t.unit(0).mainBehaviour() != BT::RunForBall) return true;
           speeds.push_back(engine::math::length(t.unit(0).unitVelocity()));
           return false;
         });
         ASSERT_GE(speeds.size(), 4u);
         // Gaining 100 units per second squared at 60 frames a second is about 1.667 per frame.
         // Three gains are compared, which is why at least four samples are needed.
         for (size_t i = 1; i < 4; ++i) EXPECT_NEAR(speeds[i] - speeds[i - 1], 100.0f / 60.0f, 1e-3f) << i;
         EXPECT_NEAR(*std::max_element(speeds.begin(), speeds.end()), 16.0f, 1e-3f);
       }},
      {"a dribble is taken back 0.2 s after the kick and pays nothing",
       "CATCH_DELAY_TIME; no pass to oneself",
       [](PlayerUnitTiming& t) {
         t.pitch();
         t.order(0.0f, 0.5f);
         ASSERT_TRUE(t.runUntil(0.5f, [&] { return t.kicked(); }));
         const float kick = t.now();
         const float took =
             t.firstTime(1.0f, [&] { return t.ball().currState() == BallStateType::PlayersOwned; });
         ASSERT_GT(took, 0.0f);
         EXPECT_NEAR(took - kick, 0.2f, kFrame);
         EXPECT_EQ(t.ball().ownedUnitIndex(), 0);
         EXPECT_TRUE(t.named("pass_received").empty());
       }},
      {"a ball rolling at 1.2 u/s is not taken; at 0.5 it is", "only a ball under speed 1 is taken",
       [](PlayerUnitTiming& t) {
         t.pitch();
         // Kicked directly, without an order to the holder, to put the ball in PlayerKicked.
         t.ball().DoKick(UnitSideType::Players, 50.0f, Vec3(0.0f, 0.0f, 1.0f));
         float speed = 1.2f;
         // Pins the ball to the catch point at a chosen speed on every check, so distance cannot
         // decide the outcome. `speed` is captured by reference, so changing it later changes this
         // same lambda. It returns true once the ball has left PlayerKicked.
         auto roll = [&] {
           if (t.ball().currState() != BallStateType::PlayerKicked) return true;
           t.ballBody()->setPosition(t.catchPoint(0));
           t.ballBody()->setVelocity(Vec3(speed, 0.0f, 0.0f));
           return false;
         };
         // Placed once before the first frame, or the kick of 50 would carry the ball away before
         // the first check.
         roll();
         // 0.6 s is well past the 0.2 s catch delay, so the speed alone keeps the ball free.
         EXPECT_FALSE(t.runUntil(0.6f, roll));
         speed = 0.5f;
         EXPECT_TRUE(t.runUntil(2.5f * kFrame, roll));
       }},
      {"a unit on a fixed spot does not take a ball at its feet", "it only waits until the ball frees it",
       [](PlayerUnitTiming& t) {
         t.ctx.reset();  // first, so the new scene keeps the events sink
         t.ctx = PlayTestContext::fromJson(R"({ "lvNum": 4, "ball": { "position": [0, 0.1, 0] },
             "leftUnitPos": [-10, 20], "rightUnitPos": null, "opponents": [] })");
         ASSERT_TRUE(t.ctx && t.ctx->built());
         t.run(0.3f);
         ASSERT_EQ(t.unit(1).mainBehaviour(), BT::Sticked);
         const Vec3 spot = t.unit(1).unitPos();
         // A tiny kick is enough here: it takes the ball from the holder and puts it in
         // PlayerKicked, and the next two lines set its place and speed.
         t.ball().DoKick(UnitSideType::Players, 0.001f, Vec3(0.0f, 0.0f, 1.0f));
         t.ballBody()->setPosition(t.catchPoint(1));
         // A resting ball is under the speed limit of 1 and lies right on the catch point, so
         // being on a fixed spot is the one thing left to stop unit 1.
         t.ballBody()->setVelocity(Vec3(0.0f));
         t.run(0.6f);
         EXPECT_EQ(t.ball().currState(), BallStateType::PlayerKicked);
         EXPECT_EQ(t.unit(1).mainBehaviour(), BT::Sticked);
         EXPECT_LT(PlayerUnitTiming::flatDist(t.unit(1).unitPos(), spot), 1e-3f);
       }},
  };
  return table;
}

}  // namespace

TEST_F(PlayerUnitTiming, Table) {
  // An ASSERT that fails inside a check returns from that lambda alone, so the remaining rows
  // still run. The trace names the row for each failure.
  for (const Row& r : rows()) {
    SCOPED_TRACE(std::string(r.name) + ": " + r.reason);
    r.check(*this);
  }
}
