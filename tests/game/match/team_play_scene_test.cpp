// The team side of the ball in a real level scene: which line keeper the scan names, who is
// freed from a fixed spot, and how a rebound hands the pass to another unit. Each row sets up one
// moment of play and checks what changes, or that nothing does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "game/units/line_keep_opp.h"
#include "tests/game/units/opp_scenario.h"

using BT = UnitACS::BehaviourType;
using Lane = UnitACS::PositioningType;
using engine::Vec3;

namespace {

class TeamPlay : public OppScenario {
 public:
  using OppScenario::ball;
  using OppScenario::ctx;
  using OppScenario::frame;
  using OppScenario::holder;
  using OppScenario::indexOf;
  using OppScenario::input;
  using OppScenario::load;
  using OppScenario::run;
  using OppScenario::runUntil;
  using OppScenario::teleport;

  // A level with the given fixed spots (JSON values, "null" for none) and no opponents.
  void spots(const std::string& left, const std::string& right) {
    const std::string text = R"({ "lvNum": 4, "ball": { "position": [0, 0.1, 0] }, "leftUnitPos": )" + left +
                             R"(, "rightUnitPos": )" + right + R"(, "opponents": [] })";
    ctx.reset();  // first, so the new scene keeps the events sink
    ctx = PlayTestContext::fromJson(text);
    ASSERT_TRUE(ctx && ctx->built()) << (ctx ? ctx->buildError() : "");
    frame();
  }
  // Line keepers at the given (x, z); the play starts with the finger held straight ahead.
  void lineKeepers(const std::vector<std::pair<float, float>>& at) {
    std::string list;
    for (auto [x, z] : at)
      list += (list.empty() ? "" : ", ") + std::string(R"({ "kind": "LineKeepOppCS", "position": [)") +
              std::to_string(x) + ", 0.05, " + std::to_string(z) + R"(], "facingY": 180 })";
    load("[" + list + "]");
    input("0.1 mouse down pitch 0 10\n");
  }
  LineKeepOppCS& keeperAt(float x, float z) {
    for (LineKeepOppCS* k : all<LineKeepOppCS>())
      if (flatDist(k->unitPos(), Vec3(x, 0.0f, z)) < 1e-3f) return *k;
    ADD_FAILURE() << "no keeper at " << x << ", " << z;
    return *all<LineKeepOppCS>().front();
  }
  // Runs until the scan has named its first roles (the first frame of the play).
  bool untilScanned() {
    return runUntil(1.0f,
                    [&] { return ball().isPlayStarted() && ball().ownedPlayerUPositioning() != Lane::None; });
  }
  UnitACS& unit(int i) { return *ball().TakePlayerUnitCs(i); }
  // The order the play flow gives when the player releases on `dest`.
  void kickOrder(Vec3 dest) {
    const Vec3 from = holder().unitPos();
    const Vec3 d = engine::math::horizontal(dest - from);
    ball().DoOrderPlayerUnit(engine::math::normalized(d), engine::math::length(d), dest, true);
  }
};

struct Row {
  const char* name;
  const char* reason;
  std::function<void(TeamPlay&)> check;
};

const std::vector<Row>& rows() {
  static const std::vector<Row> table = {
      {"the scan weighs the distance across by 1.8", "keeper A is 2 across at the depth, B straight ahead",
       [](TeamPlay& t) {
         // The holder stands at z -0.5 and the first depth is 4.6, so the depth line is z 4.1.
         // A scores 2 x 1.8 = 3.6; B scores its distance from the depth line.
         struct Case {
           float bz;
           bool aWins;
         } cases[] = {
             {7.9f, true},   // B 3.8: A wins while the weight is under 1.9
             {7.5f, false},  // B 3.4: B wins while the weight is over 1.7
         };
         for (const Case& c : cases) {
           SCOPED_TRACE(c.bz);
           t.lineKeepers({{2.0f, 4.1f}, {0.0f, c.bz}});
           ASSERT_TRUE(t.untilScanned());
           ASSERT_NEAR(t.holder().unitPos().z, -0.5f, 1e-3f);
           const int a = t.indexOf(t.keeperAt(2.0f, 4.1f)), b = t.indexOf(t.keeperAt(0.0f, c.bz));
           EXPECT_EQ(t.ball().nearestLineKeeperUnit(), c.aWins ? a : b);
         }
       }},
      {"equal distances on a flank go to the later keeper", "a tie on the left or the right",
       [](TeamPlay& t) {
         // Both pairs lie 25 from the holder (at 0, -0.5), too far across to mark it.
         t.lineKeepers({{-15.0f, 19.5f}, {-20.0f, 14.5f}, {15.0f, 19.5f}, {20.0f, 14.5f}});
         ASSERT_TRUE(t.untilScanned());
         const int l1 = t.indexOf(t.keeperAt(-15.0f, 19.5f)), l2 = t.indexOf(t.keeperAt(-20.0f, 14.5f));
         const int r1 = t.indexOf(t.keeperAt(15.0f, 19.5f)), r2 = t.indexOf(t.keeperAt(20.0f, 14.5f));
         EXPECT_EQ(t.ball().nearestLineKeeperUnit(), -1);
         EXPECT_EQ(t.ball().nearestLeftLineKOrc(), std::max(l1, l2));
         EXPECT_EQ(t.ball().nearestRightLineKOrc(), std::max(r1, r2));
       }},
      {"a fixed-spot unit within 36 of the ball takes a lane", "the ball's own place frees it too",
       [](TeamPlay& t) {
         t.spots("[-10, 60]", "null");
         ASSERT_EQ(t.unit(1).unitPositioning(), Lane::None);
         t.teleport(t.holder(), Vec3(0.0f, 0.05f, 30.0f));
         t.run(0.2f);
         ASSERT_GT(t.ball().cachedPosition().z + 36.0f, 60.0f);
         t.kickOrder(Vec3(0.0f, 0.0f, 20.0f));  // back: the landing is 40 short of the unit
         EXPECT_NE(t.unit(1).unitPositioning(), Lane::None);
         EXPECT_EQ(t.unit(1).mainBehaviour(), BT::Sticked) << "but it waits until the ball passes it";
       }},
      {"a fixed-spot unit far from ball and landing keeps waiting", "neither is within 36",
       [](TeamPlay& t) {
         t.spots("[-10, 75]", "null");
         t.teleport(t.holder(), Vec3(0.0f, 0.05f, 30.0f));
         t.run(0.2f);
         t.kickOrder(Vec3(0.0f, 0.0f, 20.0f));
         EXPECT_EQ(t.unit(1).unitPositioning(), Lane::None);
         EXPECT_EQ(t.unit(1).mainBehaviour(), BT::Sticked);
       }},
      {"a fixed-spot unit the ball has passed is released", "released by the ball's place, not the kick",
       [](TeamPlay& t) {
         t.spots("null", "[10, 20]");
         t.teleport(t.holder(), Vec3(0.0f, 0.05f, 25.0f));
         t.run(0.2f);
         ASSERT_EQ(t.unit(2).mainBehaviour(), BT::Sticked);
         ASSERT_GT(t.ball().cachedPosition().z, 20.0f);
         t.kickOrder(Vec3(-10.0f, 0.0f, 40.0f));  // lands far from it
         EXPECT_EQ(t.unit(2).mainBehaviour(), BT::Default);
       }},
      {"a rebound re-picks the receiver", "the lanes follow the new landing; the old receiver stops",
       [](TeamPlay& t) {
         t.load("[]");
         t.run(0.5f);
         ASSERT_EQ(t.unit(1).unitPositioning(), Lane::Left);
         t.kickOrder(t.unit(2).unitPos());  // a pass to the right lane
         ASSERT_EQ(t.unit(2).mainBehaviour(), BT::ReadyRecieve);
         ASSERT_TRUE(t.runUntil(1.0f, [&] { return t.ball().currState() == BallStateType::PlayerKicked; }));
         t.frame();
         // As if it came off a post: back up the left, landing 20 on, near unit 1 but inside x -7.5.
         const Vec3 v = engine::math::normalized(Vec3(-0.3f, 0.0f, 1.0f)) * 30.0f;
         t.ball().gameObject().getComponent<engine::RigidBody>()->setVelocity(v);
         t.ball().ResetBoundedBall(v);
         const Vec3 dest = t.ball().kickedBallDestPos();
         ASSERT_GT(dest.x, -7.5f);
         ASSERT_LT(dest.x, 0.0f);
         EXPECT_EQ(t.unit(1).unitPositioning(), Lane::Middle);
         EXPECT_EQ(t.unit(0).unitPositioning(), Lane::Left) << "the two swap";
         EXPECT_EQ(t.unit(2).mainBehaviour(), BT::Default) << "only one unit waits for a pass";
         EXPECT_NE(t.unit(1).mainBehaviour(), BT::ReadyRecieve) << "a rebound names no receiver to run";
       }},
  };
  return table;
}

}  // namespace

TEST_F(TeamPlay, Table) {
  for (const Row& r : rows()) {
    SCOPED_TRACE(std::string(r.name) + ": " + r.reason);
    r.check(*this);
  }
}
