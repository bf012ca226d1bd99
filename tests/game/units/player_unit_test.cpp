#include "game/units/player_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/match/play_flow.h"
#include "game/services/run_managers.h"

using engine::Vec3;
using BT = UnitACS::BehaviourType;
using PT = UnitACS::PositioningType;

struct PlayerUnitCSTestAccess {
  static float kickDist(const PlayerUnitCS& u) { return u._kickDist; }
  static Vec3 kickDir(const PlayerUnitCS& u) { return u._kickDir; }
  static float allowedKickAngle(const PlayerUnitCS& u) { return u._allowedKickAngle; }
  static float kickDelayTime(const PlayerUnitCS& u) { return u._kickDelayTime; }
  static float positioningAddZ(const PlayerUnitCS& u) { return u._positioningAddZ; }
  static float positioningXoffset(const PlayerUnitCS& u) { return u._positioningXoffset; }
  static float noOwnedRunSpeed(const PlayerUnitCS& u) { return u._noOwnedRunSpeed; }
};

namespace {

constexpr float kDt = 1.0f / 60.0f;
using Access = PlayerUnitCSTestAccess;

// A pitch without physics motion: bodies have no colliders, so nothing moves unless the test
// places it. The ball still counts down its kicks from its body's velocity, as in play.
struct Pitch {
  engine::World world;
  BallCS* ball = nullptr;
  engine::RigidBody* ballBody = nullptr;
  PlayFlowCS* flow = nullptr;
  PlayerUnitCS* u[3] = {nullptr, nullptr, nullptr};

  explicit Pitch(bool leftSpot = false) {
    placeRunManagers(world);  // the sounds are checked, as a level scene has them
    world.registerPrefab("TEST/PLAYER_U", [](engine::GameObject& root) {
      engine::World& w = root.world();
      root.addComponent<engine::RigidBody>().setUseGravity(false);
      auto& unit = root.addComponent<PlayerUnitCS>();
      engine::GameObject& body = w.createObject("Body", &root.transform());
      unit.tr_unit = &body.transform();
      unit.ani_anim = &body.addComponent<engine::Animator>();
      engine::GameObject& sign = w.createObject("Sign", &root.transform());
      unit.img_signature = &sign.addComponent<engine::SpriteRenderer>();
      engine::GameObject& mark = w.createObject("ExMark", &root.transform());
      mark.setActive(false);
      unit.go_exmark = &mark;
    });
    engine::GameObject& ballGo = world.createObject("Ball");
    ballGo.transform().setPosition(Vec3(0.0f, 0.2f, 0.0f));
    ballBody = &ballGo.addComponent<engine::RigidBody>();
    ballBody->setUseGravity(false);
    ball = &ballGo.addComponent<BallCS>();
    ball->go_playerUnitPf = world.loadPrefab("TEST/PLAYER_U");
    engine::GameObject& flowGo = world.createObject("PlayFlow");
    flow = &flowGo.addComponent<PlayFlowCS>();
    flow->cs_ball = ball;
    if (leftSpot) {
      engine::GameObject& spot = world.createObject("LeftSpot");
      spot.transform().setPosition(Vec3(-8.0f, 0.0f, 20.0f));
      flow->leftUnitPos = &spot.transform();
    }
    world.flushAwake();
    frame();  // the play flow's start lays out the units and gives unit 0 the ball
    for (int i = 0; i < 3; ++i) u[i] = dynamic_cast<PlayerUnitCS*>(ball->TakePlayerUnitCs(i));
  }

  void frame(float dt = kDt) { world.frame(dt); }
  void place(PlayerUnitCS* unit, Vec3 pos) { unit->transform().setPosition(pos); }
  void placeBall(Vec3 pos) { ball->transform().setPosition(pos); }
  // Kicks from where the ball is; a tiny distance leaves it lying still after one frame.
  void kickBall(Vec3 dir, float dist) { ball->DoKick(UnitSideType::Players, dist, dir); }
  std::string lastSound() {
    const auto& h = world.audio().history();
    return h.empty() ? std::string() : h.back().path;
  }
  static float angleDeg(Vec3 a, Vec3 b) {
    a.y = b.y = 0.0f;
    return engine::math::angleDegrees(a, b);
  }
};

TEST(PlayerUnitStart, LanesBehavioursRunStateAndSpeed) {
  Pitch p;
  ASSERT_TRUE(p.u[0] && p.u[1] && p.u[2]);
  EXPECT_EQ(p.u[0]->unitType(), UnitCharType::Players);
  EXPECT_EQ(p.u[0]->unitPositioning(), PT::Middle);
  EXPECT_EQ(p.u[1]->unitPositioning(), PT::Left);
  EXPECT_EQ(p.u[2]->unitPositioning(), PT::Right);
  EXPECT_EQ(p.u[0]->mainBehaviour(), BT::BallOwned);
  EXPECT_EQ(p.u[1]->mainBehaviour(), BT::Default);
  EXPECT_EQ(p.ball->currState(), BallStateType::PlayersOwned);
  EXPECT_FLOAT_EQ(Access::noOwnedRunSpeed(*p.u[1]), PlayerUnitCS::MAX_VELOCITY);
  EXPECT_EQ(p.u[1]->ani_anim->currentState(), "C_Run");
  // The held ball sits one unit in front of its owner, at the ball's height.
  p.frame();
  const Vec3 let = p.u[0]->TakeBallLetPos();
  EXPECT_NEAR(let.z, p.u[0]->unitPos().z + 1.0f, 1e-4f);
  EXPECT_NEAR(let.y, p.ball->cachedPosition().y, 1e-4f);
}

TEST(PlayerUnitStart, AUnitOnAFixedSpotWaitsFacingTheBallUnderItsMark) {
  Pitch p(true);
  PlayerUnitCS* stuck = p.u[1];
  EXPECT_EQ(stuck->unitPositioning(), PT::None);
  EXPECT_EQ(stuck->mainBehaviour(), BT::Sticked);
  const bool signBefore = stuck->img_signature->enabled();
  for (int i = 0; i < 10; ++i) p.frame();
  EXPECT_TRUE(stuck->go_exmark->activeSelf());
  EXPECT_EQ(stuck->unitVelocity(), Vec3(0.0f));
  EXPECT_NEAR(Pitch::angleDeg(stuck->unitForward(), p.ball->cachedPosition() - stuck->unitPos()), 0.0f, 0.5f);
  EXPECT_EQ(stuck->img_signature->enabled(), signBefore);
  // Freed by the ball: the mark goes.
  stuck->mainBehaviour(BT::Default);
  p.frame();
  EXPECT_FALSE(stuck->go_exmark->activeSelf());
}

struct KickCase {
  float dist;
  float offDeg;     // how far the facing starts from the kick direction
  float wantAngle;  // allowed angle
  float wantDelay;  // wind-up once within it
};

TEST(PlayerUnitKick, TurnsWaitsAndKicksAccordingToTheLength) {
  const KickCase cases[] = {
      {5.0f, 80.0f, 90.0f, 0.0f},   {6.0f, 89.0f, 90.0f, 0.0f}, {33.0f, 40.0f, 47.5f, 0.25f},
      {33.0f, 70.0f, 47.5f, 0.25f}, {60.0f, 90.0f, 5.0f, 0.5f}, {80.0f, 30.0f, 5.0f, 0.5f},
  };
  for (const KickCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "dist " << c.dist << " off " << c.offDeg);
    Pitch p;
    PlayerUnitCS* holder = p.u[0];
    const float rad = glm::radians(c.offDeg);
    const Vec3 dir(std::sin(rad), 0.0f, std::cos(rad));  // the holder faces +z
    holder->DoLookDir(dir, c.dist, true, 0);
    EXPECT_EQ(holder->mainBehaviour(), BT::KickState);
    EXPECT_NEAR(Access::allowedKickAngle(*holder), c.wantAngle, 1e-3f);
    EXPECT_NEAR(Access::kickDelayTime(*holder), c.wantDelay, 1e-5f);
    EXPECT_EQ(holder->unitVelocity(), Vec3(0.0f));

    int withinFrame = -1, kickFrame = -1;
    float angleAtWithin = 0.0f;
    for (int f = 1; f <= 300 && kickFrame < 0; ++f) {
      const float before = Pitch::angleDeg(holder->unitForward(), dir);
      p.frame();
      ASSERT_EQ(holder->unitVelocity(), Vec3(0.0f)) << "the holder stands while it turns";
      const bool kicked = p.ball->currState() == BallStateType::PlayerKicked;
      // A kick without wind-up happens in the frame that comes within the angle.
      if (withinFrame < 0 && (holder->subBehaviour() == BT::RotatedToKick || kicked)) {
        withinFrame = f;
        angleAtWithin = Pitch::angleDeg(holder->unitForward(), dir);
        if (c.offDeg > c.wantAngle) {
          EXPECT_GT(before, c.wantAngle);  // the first frame that ends within the angle
        }
      }
      if (kicked) kickFrame = f;
    }
    ASSERT_GT(withinFrame, 0);
    ASSERT_GT(kickFrame, 0);
    EXPECT_LE(angleAtWithin, c.wantAngle + 1e-3f);
    EXPECT_NEAR((kickFrame - withinFrame) * kDt, c.wantDelay, kDt + 1e-4f);
    if (c.wantDelay == 0.0f) {
      EXPECT_EQ(kickFrame, withinFrame);
      if (c.offDeg <= c.wantAngle) {
        EXPECT_EQ(kickFrame, 1);  // within the angle at once: kicked in the first step
      }
    }
    // The kick went the ordered way and length; a kick to oneself becomes a chase.
    EXPECT_NEAR(p.ball->distTokickDest() + p.ball->ballSpeed() * kDt, c.dist, 1.0f);
    EXPECT_NEAR(Pitch::angleDeg(p.ball->kickedBallDir(), dir), 0.0f, 1e-3f);
    EXPECT_EQ(holder->mainBehaviour(), BT::RunForBall);
  }
}

TEST(PlayerUnitKick, AKickToAnotherUnitLeavesTheKickerInItsLane) {
  Pitch p;
  p.u[0]->DoLookDir(Vec3(0.0f, 0.0f, 1.0f), 6.0f, true, 2);
  p.frame();
  EXPECT_EQ(p.ball->currState(), BallStateType::PlayerKicked);
  EXPECT_EQ(p.u[0]->mainBehaviour(), BT::Default);
}

TEST(PlayerUnitKick, TheKickSoundFollowsTheLength) {
  struct Case {
    float dist;
    const char* sound;
  } cases[] = {
      {30.0f, "SOUND/Kick1w"}, {45.0f, "SOUND/Kick1w"}, {29.9f, "SOUND/Kick2w"},
      {15.0f, "SOUND/Kick2w"}, {14.9f, "SOUND/Kick3w"}, {3.0f, "SOUND/Kick3w"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dist);
    Pitch p;
    p.u[0]->DoLookDir(Vec3(0.0f, 0.0f, 1.0f), c.dist, true, 0);
    for (int f = 0; f < 60 && p.ball->currState() != BallStateType::PlayerKicked; ++f) p.frame();
    ASSERT_EQ(p.ball->currState(), BallStateType::PlayerKicked);
    EXPECT_EQ(p.lastSound(), c.sound);
  }
}

TEST(PlayerUnitOrder, PointingTurnsTheHolderAndASecondKickOrderIsIgnored) {
  Pitch p;
  PlayerUnitCS* holder = p.u[0];
  const Vec3 right(1.0f, 0.0f, 0.0f);
  holder->DoLookDir(right, 20.0f, false, 0);
  EXPECT_EQ(holder->mainBehaviour(), BT::BallOwned);
  EXPECT_EQ(holder->subBehaviour(), BT::InControlling);
  p.frame();
  // One frame of the smooth turn: a fraction rotateSpeed x frame time of the way.
  const float want = 90.0f * (1.0f - holder->rotateSpeed * kDt);
  EXPECT_NEAR(Pitch::angleDeg(holder->unitForward(), right), want, 1.5f);
  for (int i = 0; i < 200; ++i) p.frame();
  EXPECT_NEAR(Pitch::angleDeg(holder->unitForward(), right), 0.0f, 0.5f);
  EXPECT_EQ(p.ball->currState(), BallStateType::PlayersOwned);

  holder->DoLookDir(Vec3(0.0f, 0.0f, 1.0f), 60.0f, true, 0);
  holder->DoLookDir(right, 10.0f, true, 1);
  EXPECT_FLOAT_EQ(Access::kickDist(*holder), 60.0f);
  EXPECT_FLOAT_EQ(Access::kickDir(*holder).z, 1.0f);
  EXPECT_EQ(holder->mainBehaviour(), BT::KickState);

  // An order to a unit that does not hold the ball does nothing.
  p.u[1]->DoLookDir(right, 10.0f, true, 1);
  EXPECT_EQ(p.u[1]->mainBehaviour(), BT::Default);
}

TEST(PlayerUnitSign, BlueWhenHoldingRedWhenKickingYellowWhileItsKickFlies) {
  Pitch p;
  p.frame();
  auto colour = [&](int i) { return p.u[i]->img_signature->color; };
  EXPECT_TRUE(p.u[0]->img_signature->enabled());
  EXPECT_FLOAT_EQ(colour(0).b, 1.0f);
  EXPECT_FLOAT_EQ(colour(0).a, 0.6f);
  EXPECT_FALSE(p.u[1]->img_signature->enabled());

  p.u[0]->DoLookDir(Vec3(0.0f, 0.0f, 1.0f), 60.0f, true, 0);
  p.frame();
  EXPECT_FLOAT_EQ(colour(0).r, 1.0f);
  EXPECT_FLOAT_EQ(colour(0).g, 0.0f);
  for (int f = 0; f < 60 && p.ball->currState() != BallStateType::PlayerKicked; ++f) p.frame();
  p.frame();
  EXPECT_EQ(p.ball->currState(), BallStateType::PlayerKicked);
  EXPECT_TRUE(p.u[0]->img_signature->enabled());
  EXPECT_FLOAT_EQ(colour(0).g, 0.92f);
  EXPECT_FALSE(p.u[2]->img_signature->enabled());
}

// A still ball in front of unit 1, kicked by unit 0: the catch rules.
class PlayerUnitCatch : public ::testing::Test {
 protected:
  void SetUp() override {
    receiver = p.u[1];
    p.place(receiver, Vec3(0.0f, 0.05f, 30.0f));
    receiver->tr_unit->setRotation(engine::math::identity());  // facing +z
    p.frame();
    catchPoint = receiver->unitPos() + Vec3(0.0f, 0.0f, receiver->catchForwadDist);
  }
  // The ball lies at the given offset from the catch point, kicked `ago` seconds back by unit 0.
  void layBall(Vec3 offset) {
    p.kickBall(Vec3(0.0f, 0.0f, 1.0f), 0.001f);
    p.placeBall(Vec3(catchPoint.x, p.ball->cachedPosition().y, catchPoint.z) + offset);
  }
  Pitch p;
  PlayerUnitCS* receiver = nullptr;
  Vec3 catchPoint{0.0f};
};

TEST_F(PlayerUnitCatch, NoneWithinTheFirstFifthOfASecondAfterTheKick) {
  layBall(Vec3(0.0f));
  float caughtAfter = -1.0f;
  float t = 0.0f;
  for (int f = 0; f < 40 && caughtAfter < 0.0f; ++f) {
    p.frame(0.01f);
    t += 0.01f;
    if (p.ball->currState() == BallStateType::PlayersOwned) caughtAfter = t;
  }
  EXPECT_GE(caughtAfter, 0.2f - 1e-4f);
  EXPECT_LE(caughtAfter, 0.21f + 1e-4f);
  EXPECT_EQ(p.ball->ownedUnitIndex(), 1);
  EXPECT_EQ(receiver->mainBehaviour(), BT::BallOwned);
  EXPECT_EQ(p.lastSound(), "SOUND/CatchBall");
  EXPECT_EQ(p.flow->score(), 1);  // a pass from unit 0
}

TEST_F(PlayerUnitCatch, ABallAtSpeedOneIsNotTaken) {
  layBall(Vec3(0.0f));
  p.frame();                                        // the tiny kick runs out
  p.ballBody->setVelocity(Vec3(1.0f, 0.0f, 0.0f));  // yet the ball keeps rolling at exactly 1
  for (int f = 0; f < 30; ++f) p.frame();
  EXPECT_EQ(p.ball->currState(), BallStateType::PlayerKicked);
  p.ballBody->setVelocity(Vec3(0.99f, 0.0f, 0.0f));
  p.frame();
  EXPECT_EQ(p.ball->currState(), BallStateType::PlayersOwned);
}

TEST(PlayerUnitCatchPoint, TakesABallUpToSevenTenthsAway) {
  // Catch point at z = 0.25; a ball at z = 0.95f lies exactly 0.7f from it (both exact floats).
  struct Case {
    float ballZ;
    bool taken;
  } cases[] = {{0.95f, true}, {0.97f, false}, {0.55f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ballZ);
    Pitch p;
    p.place(p.u[0], Vec3(10.0f, 0.05f, -10.0f));
    PlayerUnitCS* r = p.u[1];
    r->unitRadius = 0.05f;  // keeps the ball's own hit box out of it
    r->catchForwadDist = 0.25f;
    r->mainBehaviour(BT::ReadyRecieve);
    p.place(r, Vec3(0.0f, 0.05f, 0.0f));
    r->tr_unit->setRotation(engine::math::identity());
    p.frame();
    p.kickBall(Vec3(0.0f, 0.0f, 1.0f), 0.001f);
    // At the unit's height and straight ahead, so facing the ball keeps the facing.
    p.placeBall(Vec3(0.0f, 0.05f, c.ballZ));
    for (int f = 0; f < 20; ++f) p.frame();  // past the catch delay
    EXPECT_EQ(p.ball->currState() == BallStateType::PlayersOwned, c.taken);
  }
}

TEST(PlayerUnitCatchBack, TakingBackOnesOwnKickEarnsNothing) {
  Pitch p;
  p.u[0]->DoLookDir(Vec3(0.0f, 0.0f, 1.0f), 4.0f, true, 0);
  p.frame();
  ASSERT_EQ(p.ball->currState(), BallStateType::PlayerKicked);
  EXPECT_EQ(p.u[0]->mainBehaviour(), BT::RunForBall);
  // The ball lies still one unit ahead; the kicker takes it back once the delay is over.
  for (int f = 0; f < 30 && p.ball->currState() != BallStateType::PlayersOwned; ++f) p.frame();
  EXPECT_EQ(p.ball->currState(), BallStateType::PlayersOwned);
  EXPECT_EQ(p.ball->ownedUnitIndex(), 0);
  EXPECT_EQ(p.u[0]->mainBehaviour(), BT::BallOwned);
  EXPECT_EQ(p.flow->score(), 0);
}

TEST(PlayerUnitChase, AcceleratesAtAHundredUpToSixteenAndBrakesInTheLastUnit) {
  Pitch p;
  p.u[0]->DoLookDir(Vec3(0.0f, 0.0f, 1.0f), 4.0f, true, 0);
  p.frame();
  ASSERT_EQ(p.u[0]->mainBehaviour(), BT::RunForBall);
  p.placeBall(Vec3(6.0f, 0.2f, 30.0f));  // far off to the side
  p.frame();                             // the ball caches its new place
  float prev = glm::length(p.u[0]->unitVelocity());
  for (int f = 0; f < 12; ++f) {
    p.frame();
    const float speed = glm::length(p.u[0]->unitVelocity());
    EXPECT_NEAR(speed, std::min(prev + 100.0f * kDt, 16.0f), 1e-3f);
    prev = speed;
  }
  EXPECT_FLOAT_EQ(prev, 16.0f);
  const Vec3 toBall = engine::math::horizontal(p.ball->cachedPosition() - p.u[0]->unitPos());
  EXPECT_NEAR(Pitch::angleDeg(p.u[0]->unitVelocity(), toBall), 0.0f, 0.1f);

  // Half a unit from a ball still rolling (too fast to take): the speed falls with the square
  // of what is left.
  p.ballBody->setVelocity(Vec3(0.0f, 0.0f, 2.0f));
  const Vec3 near = p.ball->cachedPosition() - Vec3(0.0f, 0.0f, 0.5f);
  p.place(p.u[0], Vec3(near.x, 0.05f, near.z));
  p.frame();
  EXPECT_NEAR(glm::length(p.u[0]->unitVelocity()), 16.0f * 0.5f * 0.5f, 1e-2f);
}

TEST(PlayerUnitReceive, RunsToTheDestinationAndWaitsThereFacingTheBall) {
  struct Case {
    float away;
    float wantSpeed;
  } cases[] = {{0.6f, 9.0f}, {0.4f, 0.0f}, {5.0f, 9.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.away);
    Pitch p;
    p.frame();
    p.kickBall(Vec3(0.0f, 0.0f, 1.0f), 50.0f);  // flies for most of a second
    const Vec3 dest = p.ball->kickedBallDestPos();
    PlayerUnitCS* r = p.u[2];
    r->mainBehaviour(BT::ReadyRecieve);
    p.place(r, Vec3(dest.x + c.away, 0.05f, dest.z));
    p.frame();
    ASSERT_GT(p.ball->ballSpeed(), 1.0f);
    EXPECT_NEAR(glm::length(r->unitVelocity()), c.wantSpeed, 1e-3f);
    if (c.wantSpeed > 0.0f) {
      EXPECT_NEAR(Pitch::angleDeg(r->unitVelocity(), dest - r->unitPos()), 0.0f, 0.1f);
    } else {
      EXPECT_NEAR(Pitch::angleDeg(r->unitForward(), p.ball->cachedPosition() - r->unitPos()), 0.0f, 0.5f);
    }
  }
}

TEST(PlayerUnitReceive, RunsStraightAtABallThatHasStopped) {
  Pitch p;
  p.kickBall(Vec3(0.0f, 0.0f, 1.0f), 0.001f);
  PlayerUnitCS* r = p.u[2];
  r->mainBehaviour(BT::ReadyRecieve);
  p.frame();
  p.frame();
  EXPECT_LE(p.ball->ballSpeed(), 1.0f);
  EXPECT_NEAR(glm::length(r->unitVelocity()), 9.0f, 1e-3f);
  EXPECT_NEAR(Pitch::angleDeg(r->unitVelocity(), p.ball->cachedPosition() - r->unitPos()), 0.0f, 0.5f);
}

TEST(PlayerUnitLanes, TargetsLeadTheOwnerAndStayInsideThePitch) {
  struct Case {
    const char* name;
    Vec3 owner;  // unit 0, middle lane, holds the ball
    int unit;
  } cases[] = {
      {"right lane, owner centred", {0.0f, 0.05f, 0.0f}, 2},
      {"left lane, owner to the left", {-12.0f, 0.05f, 5.0f}, 1},
      {"right lane pushed past the side line", {40.0f, 0.05f, 0.0f}, 2},
      {"left lane pushed past the side line", {-40.0f, 0.05f, 0.0f}, 1},
      {"side lane near the goal", {0.0f, 0.05f, 45.0f}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pitch p;
    p.ball->isPlayStarted(true);
    p.place(p.u[0], c.owner);
    p.frame();
    p.frame();
    PlayerUnitCS* u = p.u[c.unit];
    const float addZ = Access::positioningAddZ(*u);
    const float xoff = Access::positioningXoffset(*u);
    EXPECT_GE(addZ, 12.0f);
    EXPECT_LE(addZ, 18.0f);
    EXPECT_GE(xoff, -1.4f);
    EXPECT_LE(xoff, 1.4f);

    const float a = 0.38f * (c.owner.x - p.ball->fieldCenterPosX());
    float x = u->unitPositioning() == PT::Right ? p.ball->rightPositionPosX() + a + xoff
                                                : p.ball->leftPositionPosX() + a + xoff;
    x = std::clamp(x, p.ball->fieldEndLeftPosX() + 1.0f, p.ball->fieldEndRightPosX() - 1.0f);
    float z = c.owner.z + addZ;
    const float limit = p.ball->fieldEndPosZ() - u->offDistFromGoalLine;
    if (z > limit) z = limit + 7.0f;
    const Vec3 want = engine::math::horizontal(Vec3(x, 0.0f, z) - u->unitPos());
    EXPECT_NEAR(Pitch::angleDeg(u->unitVelocity(), want), 0.0f, 0.1f);
    EXPECT_NEAR(glm::length(u->unitVelocity()), PlayerUnitCS::MAX_VELOCITY, 1e-3f);

    // Standing on the target: eases onto it facing the ball.
    p.place(u, Vec3(x, 0.05f, z) + Vec3(0.3f, 0.0f, 0.0f));
    p.frame();
    EXPECT_NEAR(glm::length(u->unitVelocity()), 0.3f * PlayerUnitCS::MAX_VELOCITY, 1e-2f);
  }
}

TEST(PlayerUnitLanes, AMiddleUnitNearTheGoalStopsThirtyShortOfTheLine) {
  Pitch p;
  p.ball->isPlayStarted(true);
  // Unit 2 holds the ball far up the pitch; unit 0 keeps the middle lane behind it.
  p.place(p.u[2], Vec3(10.0f, 0.05f, 45.0f));
  p.ball->DoOwnBall(UnitSideType::Players, 2);
  p.u[0]->mainBehaviour(BT::Default);
  p.frame();
  p.frame();
  PlayerUnitCS* mid = p.u[0];
  ASSERT_EQ(mid->unitPositioning(), PT::Middle);
  ASSERT_EQ(mid->mainBehaviour(), BT::Default);
  const float limit = p.ball->fieldEndPosZ() - 30.0f;
  const float a = 0.38f * (10.0f - p.ball->rightPositionPosX());
  const float x = p.ball->fieldCenterPosX() + a + Access::positioningXoffset(*mid);
  const Vec3 want = engine::math::horizontal(Vec3(x, 0.0f, limit) - mid->unitPos());
  EXPECT_NEAR(Pitch::angleDeg(mid->unitVelocity(), want), 0.0f, 0.1f);
}

TEST(PlayerUnitLanes, TheLeadIsDrawnOnceEachTimeTheSideTakesTheBall) {
  Pitch p;
  p.ball->isPlayStarted(true);
  p.frame();
  PlayerUnitCS* u = p.u[2];
  const float first = Access::positioningAddZ(*u);
  for (int i = 0; i < 5; ++i) p.frame();
  EXPECT_FLOAT_EQ(Access::positioningAddZ(*u), first);
  // A kick in flight, then the side takes the ball again: a new draw.
  p.kickBall(Vec3(0.0f, 0.0f, 1.0f), 0.001f);
  p.frame();
  EXPECT_FLOAT_EQ(Access::positioningAddZ(*u), first);
  p.ball->DoOwnBall(UnitSideType::Players, 0);
  p.frame();
  EXPECT_NE(Access::positioningAddZ(*u), first);
}

TEST(PlayerUnitStand, NobodyMovesOnceThePlayHasEnded) {
  Pitch p;
  p.ball->isPlayStarted(true);
  p.frame();
  EXPECT_GT(glm::length(p.u[1]->unitVelocity()), 1.0f);  // on its way to its lane
  p.ball->DoOwnBall(UnitSideType::Oppenent, 0);
  p.frame();
  for (PlayerUnitCS* u : p.u) EXPECT_EQ(u->unitVelocity(), Vec3(0.0f));
}

TEST(PlayerUnitBody, TheAskedVelocityReachesTheBodyFlat) {
  Pitch p;
  p.ball->isPlayStarted(true);
  p.frame();
  p.frame();
  const Vec3 v = p.u[1]->unitVelocity();
  ASSERT_GT(glm::length(v), 1.0f);
  const Vec3 body = p.u[1]->gameObject().getComponent<engine::RigidBody>()->velocity();
  EXPECT_FLOAT_EQ(body.y, 0.0f);
  EXPECT_NEAR(glm::length(engine::math::horizontal(body)), glm::length(v), 1e-3f);
}

}  // namespace
