// The ball on its own: pitch bounds, kicks that stop dead, rebounds, owners, the ends of a play
// and the catch tests.
#include <cmath>

#include "engine/core/time.h"
#include "match_test_support.h"

using engine::Vec3;

namespace {

// Tests BallCS by calling its kick, own, rebound, goal and out methods directly, then stepping
// frames and reading back its state, its counters and the velocity of its rigid body. A ball must
// be awake before it is used, and it needs a play flow before its per-frame work (the countdown of
// a kick, the carry by an owner, the report of an ended play) does anything. Tests of immediate
// effects therefore often leave the flow out, while those that run frames attach an idle one.
// Table tests mostly build a new world for each case, so no state leaks between rows, and
// BallCSTestAccess plants private values where a real play would take many frames to reach them.
class Ball : public MatchScene {};

// ---------------------------------------------------------------- pitch bounds

struct PitchCase {
  Vec3 start;
  // Full extents: the side lines lie width / 2 from the start, the lane positions width / 4.
  float length, width;
  // Worked from the second row: start z 10 less 18 gives startZ -8, plus the length 80 gives endZ
  // 72. Across, start x 5 with width 40 gives sides at 5 - 20 = -15 and 5 + 20 = 25, and lanes at
  // 5 - 10 = -5 and 5 + 10 = 15.
  float startZ, endZ, left, right, laneLeft, laneRight;
};

TEST_F(Ball, PitchBoundsFollowTheStartPosition) {
  const PitchCase cases[] = {
      {{0, 0, 0}, 100, 60, -18, 82, -30, 30, -15, 15},
      {{5, 0.2f, 10}, 80, 40, -8, 72, -15, 25, -5, 15},
  };
  for (const PitchCase& c : cases) {
    engine::GameObject& g = w.createObject("Ball");
    // Position, collider and field sizes are all in place before flushAwake, so that the ball
    // finds them when it wakes.
    g.transform().setPosition(c.start);
    g.addComponent<engine::SphereCollider>().radius = 0.3f;
    BallCS& ball = g.addComponent<BallCS>();
    ball.fieldLength = c.length;
    ball.fieldWidth = c.width;
    w.flushAwake();
    SCOPED_TRACE(c.start.x);
    EXPECT_FLOAT_EQ(ball.fieldStartPosZ(), c.startZ);
    EXPECT_FLOAT_EQ(ball.fieldEndPosZ(), c.endZ);
    EXPECT_FLOAT_EQ(ball.fieldEndLeftPosX(), c.left);
    EXPECT_FLOAT_EQ(ball.fieldEndRightPosX(), c.right);
    EXPECT_FLOAT_EQ(ball.fieldCenterPosX(), c.start.x);
    EXPECT_FLOAT_EQ(ball.leftPositionPosX(), c.laneLeft);
    EXPECT_FLOAT_EQ(ball.rightPositionPosX(), c.laneRight);
    // The goal stays 14 wide, 7 to each side of the start, in both rows, although the pitch width
    // changes from 60 to 40.
    EXPECT_FLOAT_EQ(ball.goalpostLeftPosX(), c.start.x - 7);
    EXPECT_FLOAT_EQ(ball.goalpostRightPosX(), c.start.x + 7);
    EXPECT_FLOAT_EQ(ball.goalpostWidth(), 14);
    EXPECT_FLOAT_EQ(ball.ballRadius(), 0.3f);  // taken from the sphere collider
  }
}

TEST_F(Ball, DoesNothingPerFrameUntilGivenItsPlay) {
  BallCS& ball = makeBall();
  // The kick itself takes effect at once and sets the distance to 5; what is missing without a
  // play flow is the per-frame step that would count it down and refresh the cached position.
  ball.DoKick(UnitSideType::Players, 5.0f, Vec3(1, 0, 0));
  frames(20);
  EXPECT_FLOAT_EQ(ball.distTokickDest(), 5.0f);  // never counted down
  EXPECT_EQ(ball.cachedPosition(), Vec3(0.0f));
}

// ---------------------------------------------------------------- kicks

struct KickCase {
  UnitSideType side;
  float dist;
  Vec3 dir;
  // The players' rows follow 18 + 0.8 * dist: 10 gives 26, 20 gives 34 and 30 gives 42. The
  // opponent's row does not fit that line: 11 flies at 12, not 26.8.
  float speed;
  BallStateType state;
};

// Flies each kick to its end and measures the path covered. The stop is not braking: the velocity
// keeps its full value until the counted distance runs out, then drops to zero in one frame.
TEST_F(Ball, KickFliesAtItsSpeedAndStopsDeadAfterItsDistance) {
  const KickCase cases[] = {
      {UnitSideType::Players, 20.0f, Vec3(1, 0, 0), 34.0f, BallStateType::PlayerKicked},
      {UnitSideType::Players, 10.0f, Vec3(0, 0, 1), 26.0f, BallStateType::PlayerKicked},
      {UnitSideType::Players, 30.0f, Vec3(0.6f, 0, 0.8f), 42.0f, BallStateType::PlayerKicked},
      {UnitSideType::Oppenent, 11.0f, Vec3(0, 0, -1), 12.0f, BallStateType::OppKicked},
  };
  for (const KickCase& c : cases) {
    engine::World local;  // each case on a fresh pitch
    engine::GameObject& g = local.createObject("Ball");
    auto& rb = g.addComponent<engine::RigidBody>();
    // With gravity on, the fall would add to the measured speed and keep the velocity from
    // reaching zero, so the loop below would not see the ball stop.
    rb.setUseGravity(false);
    g.addComponent<engine::SphereCollider>().radius = 0.4f;
    BallCS& ball = g.addComponent<BallCS>();
    engine::GameObject& f = local.createObject("PlayFlow");
    PlayFlowCS& flow = f.addComponent<PlayFlowCS>();
    local.flushAwake();
    // The flow is needed here: without it the distance is never counted down and the ball flies on
    // until the frame limit.
    BallCSTestAccess::setPlayFlow(ball, &flow);
    SCOPED_TRACE(c.dist);

    ball.DoKick(c.side, c.dist, c.dir);
    EXPECT_EQ(ball.currState(), c.state);
    EXPECT_FALSE(rb.isKinematic());
    EXPECT_NEAR(engine::math::length(rb.velocity()), c.speed, 1e-3f);
    EXPECT_NEAR(engine::math::length(ball.cachedVelocity()), c.speed, 1e-3f);
    const Vec3 dest = ball.kickedBallDestPos();
    // The destination is start + dir * dist, and the start is the origin here: the third row gives
    // (0.6 * 30, 0.8 * 30) = (18, 24).
    EXPECT_NEAR(dest.x, c.dir.x * c.dist, 1e-4f);
    EXPECT_NEAR(dest.z, c.dir.z * c.dist, 1e-4f);

    int frame = 0;
    // The limit of 400 frames turns a kick that never stops into a failed assertion instead of an
    // endless loop.
    while (frame < 400 && engine::math::length(rb.velocity()) > 0.0f) {
      local.frame(kStep);
      ++frame;
    }
    ASSERT_LT(frame, 400) << "the kick never stopped";
    const Vec3 travelled = g.transform().position();
    // It stops in the first frame whose travel uses the distance up: at most one frame's flight more.
    EXPECT_GE(engine::math::length(travelled), c.dist - 1e-3f);
    EXPECT_LE(engine::math::length(travelled), c.dist + c.speed * kStep + 1e-3f);
    EXPECT_EQ(rb.angularVelocity(), Vec3(0.0f));
    // The last frame may take off more than was left, so the counter can end below zero; test it
    // with <= 0, not for equality.
    EXPECT_LE(ball.distTokickDest(), 0.0f);
    EXPECT_EQ(ball.currState(), c.state);  // lies still until somebody takes it
    // One more frame shows that the ball rests where it stopped and that no leftover velocity
    // moves it on.
    local.frame(kStep);
    EXPECT_NEAR(engine::math::length(g.transform().position() - travelled), 0.0f, 1e-4f);
  }
}

// The countdown takes off the distance flown, so a ball without velocity uses none of its 12 up.
// The kick still counts as a kick: the state changes although the ball does not move.
TEST_F(Ball, KickWithZeroDirectionLiesStillAndKeepsItsDistance) {
  BallCS& ball = makeBall();
  attachIdlePlayFlow(ball);
  ball.DoKick(UnitSideType::Players, 12.0f, Vec3(0.0f));
  frames(30);
  EXPECT_FLOAT_EQ(ball.distTokickDest(), 12.0f);
  EXPECT_EQ(ball.currState(), BallStateType::PlayerKicked);
  EXPECT_NEAR(engine::math::length(ball.curruntPosition()), 0.0f, 1e-4f);
}

TEST_F(Ball, KickIgnoresTheDirectionsHeightAndKeepsOwnerAndOwnedTime) {
  BallCS& ball = makeBall(Vec3(2, 0, 3));
  attachIdlePlayFlow(ball);
  ball.DoOwnBall(UnitSideType::Players, 1);
  const float owned = ball.ballOwnedTime();
  // Lets time pass between taking and kicking, so that a kick which wrongly renewed the owned time
  // would show in the comparison below.
  frames(3);
  // The height is dropped before the direction is used. Had (0, 5, 1) been normalized whole, z
  // would be 1 / sqrt(26), about 0.2, and the ball would leave at about 5 along the ground instead
  // of 26.
  ball.DoKick(UnitSideType::Players, 10.0f, Vec3(0, 5, 1));
  EXPECT_EQ(ball.kickedBallDir(), Vec3(0, 0, 1));
  EXPECT_EQ(body(ball).velocity(), Vec3(0, 0, 26));
  // The kicker stays recorded as the owner while the ball is in flight; the state, not the index,
  // tells whether somebody holds it.
  EXPECT_EQ(ball.ownedUnitIndex(), 1);
  EXPECT_FLOAT_EQ(ball.ballOwnedTime(), owned);
  EXPECT_FALSE(ball.isPlayEnded());
  EXPECT_NEAR(ball.timeFromKicked(), 0.0f, 1e-6f);
}

// The body is checked before anything is written: distance and destination keep their zeros, so a
// refused kick leaves no half-set flight behind.
TEST_F(Ball, KickWithoutRigidBodyDoesNothing) {
  engine::GameObject& g = w.createObject("Ball");
  g.addComponent<engine::SphereCollider>();
  BallCS& ball = g.addComponent<BallCS>();
  w.flushAwake();
  ball.DoKick(UnitSideType::Players, 20.0f, Vec3(1, 0, 0));
  EXPECT_FLOAT_EQ(ball.distTokickDest(), 0.0f);
  EXPECT_EQ(ball.currState(), BallStateType::PlayerKicked);  // the state it was built in
  EXPECT_EQ(ball.kickedBallDestPos(), Vec3(0.0f));
}

TEST_F(Ball, KickEventNamesSideKickerDistanceAndDestination) {
  // The log exists before the ball is touched, so it catches the events from the first call on.
  EventLog log;
  BallCS& ball = makeBall(Vec3(1, 0, 2));
  ball.DoOwnBall(UnitSideType::Players, 2);
  ball.DoKick(UnitSideType::Players, 20.0f, Vec3(0, 0, 1));
  ball.DoKick(UnitSideType::Oppenent, 11.0f, Vec3(1, 0, 0));
  const auto kicks = log.named("kick");
  ASSERT_EQ(kicks.size(), 2u);
  // The unit is the one that last owned the ball, and dest holds x and z only: from (1, 2), 20
  // along +z ends at [1,22].
  EXPECT_TRUE(has(kicks[0], "\"side\":\"Players\",\"unit\":2,\"dist\":20,\"dest\":[1,22]")) << kicks[0];
  EXPECT_TRUE(has(kicks[1], "\"side\":\"Oppenent\"")) << kicks[1];
}

// ---------------------------------------------------------------- rebounds

TEST_F(Ball, SlowReboundRollsOnWithoutAKick) {
  BallCS& ball = makeBall(Vec3(3, 0, 4));
  attachIdlePlayFlow(ball);
  ball.DoKick(UnitSideType::Players, 20.0f, Vec3(1, 0, 0));
  frames(2);
  const Vec3 here = ball.curruntPosition();
  // The ground speed of 9.9 is just under the limit of 10. With the height counted it would be
  // sqrt(36 + 98), about 11.6, and the rebound would wrongly become a new kick.
  ball.ResetBoundedBall(Vec3(0.0f, 6.0f, 9.9f));  // height does not count toward the speed
  EXPECT_FLOAT_EQ(ball.distTokickDest(), 0.0f);
  EXPECT_EQ(ball.kickedBallDir(), Vec3(0.0f));
  // With no distance left to run, the destination is the spot where the ball is now, not the one
  // the old kick was aimed at.
  EXPECT_EQ(ball.kickedBallDestPos(), here);
  EXPECT_EQ(ball.cachedVelocity(), Vec3(0.0f, 0.0f, 9.9f));
  // The kick logic no longer stops it: it keeps the velocity physics gives it.
  body(ball).setVelocity(Vec3(0, 0, 9.9f));
  frames(10);
  EXPECT_NEAR(body(ball).velocity().z, 9.9f, 1e-3f);
}

TEST_F(Ball, FastReboundTravelsTheSpeedLessTenAndStops) {
  BallCS& ball = makeBall();
  attachIdlePlayFlow(ball);
  ball.DoKick(UnitSideType::Players, 30.0f, Vec3(1, 0, 0));
  // Uses up part of the first kick, so the 15 checked below must come from the rebound and not
  // from what was left of the 30.
  frames(10);
  // As if it had just bounced off a wall: heading back along -x at 25.
  body(ball).setVelocity(Vec3(-25, 0, 0));
  ball.ResetBoundedBall(body(ball).velocity());
  const Vec3 from = ball.curruntPosition();
  // The new distance is the rebound speed less 10: 25 - 10 = 15. The rest of the old kick is
  // thrown away and the kick time starts again.
  EXPECT_NEAR(ball.distTokickDest(), 15.0f, 1e-3f);
  EXPECT_NEAR(ball.kickedBallDir().x, -1.0f, 1e-5f);
  EXPECT_NEAR(ball.kickedBallDestPos().x, from.x - 15.0f, 1e-3f);
  EXPECT_NEAR(ball.timeFromKicked(), 0.0f, 1e-6f);

  // The flight takes 15 / 25 = 0.6 seconds, which these frames must outlast for the stop to be
  // seen.
  frames(60);
  EXPECT_EQ(body(ball).velocity(), Vec3(0.0f));
  const float travelled = from.x - ball.curruntPosition().x;
  EXPECT_GE(travelled, 15.0f - 1e-3f);
  EXPECT_LE(travelled, 15.0f + 25.0f * kStep + 1e-3f);
  // A rebound is not a new touch: the state stays that of the kick that sent the ball off.
  EXPECT_EQ(ball.currState(), BallStateType::PlayerKicked);
}

// Calls the collision handler by hand with an empty Collision. That is enough, because the new
// direction and distance come from the velocity the body has after the bounce, not from the
// contact.
TEST_F(Ball, CollisionExitReAimsOnlyAPlayersKick) {
  BallCS& ball = makeBall();
  attachIdlePlayFlow(ball);
  ball.DoKick(UnitSideType::Oppenent, 10.0f, Vec3(1, 0, 0));
  body(ball).setVelocity(Vec3(0, 0, 30));
  ball.onCollisionExit(engine::Collision{});
  EXPECT_FLOAT_EQ(ball.distTokickDest(), 10.0f);  // an opponent's kick is not re-aimed

  ball.DoKick(UnitSideType::Players, 10.0f, Vec3(1, 0, 0));
  body(ball).setVelocity(Vec3(0, 0, 30));
  ball.onCollisionExit(engine::Collision{});
  // The body leaves at 30, so the distance becomes 30 - 10 = 20 and the direction turns from +x to
  // +z.
  EXPECT_NEAR(ball.distTokickDest(), 20.0f, 1e-3f);
  EXPECT_NEAR(ball.kickedBallDir().z, 1.0f, 1e-5f);
}

TEST_F(Ball, BouncingOffAWallReAimsTheKickThroughThePhysicsExit) {
  engine::GameObject& wall = w.createObject("Wall");
  // The box is 4 wide and centred on x = 8, so its near face is at x = 6, well inside the 20 the
  // kick would run.
  wall.transform().setPosition(Vec3(8.0f, 0.0f, 0.0f));
  auto& box = wall.addComponent<engine::BoxCollider>();
  box.size = Vec3(4.0f, 4.0f, 10.0f);
  // Full bounciness on both colliders and no friction on the wall let the ball keep its speed of
  // 34, so the rebound is fast enough to be re-aimed.
  box.setBounciness(1.0f);
  box.setFriction(0.0f);
  BallCS& ball = makeBall();
  ball.gameObject().getComponent<engine::SphereCollider>()->setBounciness(1.0f);
  attachIdlePlayFlow(ball);
  ball.DoKick(UnitSideType::Players, 20.0f, Vec3(1, 0, 0));
  int frame = 0;
  // Waits for the re-aimed direction rather than for the contact, since the ball handles the
  // bounce when the collision ends.
  while (frame < 60 && ball.kickedBallDir().x > 0.0f) {
    w.frame(kStep);
    ++frame;
  }
  ASSERT_LT(frame, 60) << "the ball never left the wall";
  EXPECT_LT(ball.kickedBallDir().x, -0.9f);
  // Bounced back at about the speed it came: the new kick runs that speed less 10, of which
  // this frame's flight is already counted off.
  const float speed = engine::math::length(ball.cachedVelocity());
  // At about 34 the new distance is 34 - 10 = 24, less one frame's flight.
  EXPECT_NEAR(ball.distTokickDest(), speed - 10.0f - speed * kStep, 1e-2f);
  EXPECT_GT(ball.distTokickDest(), 15.0f);
  EXPECT_EQ(ball.currState(), BallStateType::PlayerKicked);
}

// ---------------------------------------------------------------- owners

TEST_F(Ball, TakingTheBallBackKeepsThePassTime) {
  BallCS& ball = makeBall();
  attachIdlePlayFlow(ball);
  ball.DoOwnBall(UnitSideType::Players, 1);
  // While owned the body is kinematic, so physics does not move the ball away from its holder; the
  // kick has to release it again.
  EXPECT_TRUE(body(ball).isKinematic());
  const float firstPass = ball.passRecievedTime();
  frames(5);
  ball.DoKick(UnitSideType::Players, 8.0f, Vec3(0, 0, 1));
  EXPECT_FALSE(body(ball).isKinematic());
  frames(5);
  ball.DoOwnBall(UnitSideType::Players, 1);
  EXPECT_FLOAT_EQ(ball.passRecievedTime(), firstPass);
  // Previous and current owner are both 1 now: a retake also moves the current index into the
  // previous one.
  EXPECT_EQ(ball.prevOwnedUnitIndex(), 1);
  EXPECT_GT(ball.ballOwnedTime(), firstPass);

  frames(5);
  ball.DoOwnBall(UnitSideType::Players, 2);
  EXPECT_FLOAT_EQ(ball.passRecievedTime(), engine::Time::time());
  // Still 1, but now it names the unit that passed, while the current owner is 2.
  EXPECT_EQ(ball.prevOwnedUnitIndex(), 1);
  EXPECT_EQ(ball.ownedUnitIndex(), 2);
  EXPECT_EQ(ball.currState(), BallStateType::PlayersOwned);
  EXPECT_FALSE(ball.isPlayEnded());
}

TEST_F(Ball, OpponentTakingTheBallEndsThePlayWithAFlash) {
  int flashes = 0;
  // The builder counts every flash made, so one set off by the players' own take would show in the
  // total as well.
  w.registerPrefab("FX/Flash", [&flashes](engine::GameObject&) { ++flashes; });
  EventLog log;
  BallCS& ball = makeBall(Vec3(1, 0.3f, 5));
  ball.go_flash = w.loadPrefab("FX/Flash");
  ball.DoOwnBall(UnitSideType::Players, 0);
  ball.DoOwnBall(UnitSideType::Oppenent, 3);
  EXPECT_TRUE(ball.isPlayEnded());
  // The play ends but the take still goes through: state, owner and previous owner change as for
  // any other take, and ball_owned is logged for both sides.
  EXPECT_EQ(ball.currState(), BallStateType::OppOwned);
  EXPECT_EQ(ball.ownedUnitIndex(), 3);
  EXPECT_EQ(ball.prevOwnedUnitIndex(), 0);
  EXPECT_EQ(flashes, 1);
  engine::GameObject* flash = w.findByName("Flash");
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->transform().position(), Vec3(1, 0.3f, 5));
  const auto lost = log.named("ball_lost");
  ASSERT_EQ(lost.size(), 1u);
  EXPECT_TRUE(has(lost[0], "\"unit\":3")) << lost[0];
  EXPECT_EQ(log.named("ball_owned").size(), 2u);
}

TEST_F(Ball, CarriedBallSitsAtTheOwnersLetPosition) {
  BallCS& ball = makeBall();
  attachIdlePlayFlow(ball);
  BareUnit& holder = makeUnit("U0", Vec3(4, 0.05f, 2));
  // The ball is held at the unit's position plus this offset: (4, 0.05, 2) + (0, 0.3, 1) = (4,
  // 0.35, 3).
  holder.letOffset = Vec3(0, 0.3f, 1);
  BallCSTestAccess::setPlayerUnit(ball, 0, &holder);
  ball.DoOwnBall(UnitSideType::Players, 0);
  frames(1);
  expectNear(ball.curruntPosition(), Vec3(4, 0.35f, 3));
  holder.place(Vec3(5, 0.05f, 6));
  frames(1);
  expectNear(ball.curruntPosition(), Vec3(5, 0.35f, 7));
  expectNear(ball.cachedPosition(), Vec3(4, 0.35f, 3));  // cached before the carry: a frame old
}

// ---------------------------------------------------------------- ends of a play

struct EndCase {
  // State planted before the call; the ball has not been through the play that would lead there.
  BallStateType from;
  bool goal;  // DoInformGoalin, else DoInformOutLined
  BallStateType to;
  // Whether the call is accepted. One flag covers the ended play, the drag of 4 and the single
  // logged event, because a refused call must leave out all three.
  bool ends;
};

// A goal counts from either side's kick or a player's hold, an out only from a player's kick or
// hold. Once the ball is out, in goal or with the opponent, both calls are refused, so a play
// cannot end twice or turn an out into a goal.
TEST_F(Ball, GoalAndOutAreTakenOnlyInTheStatesThatAllowThem) {
  using S = BallStateType;
  const EndCase cases[] = {
      {S::PlayerKicked, true, S::GoalIn, true},    {S::OppKicked, true, S::GoalIn, true},
      {S::PlayersOwned, true, S::GoalIn, true},    {S::OutLined, true, S::OutLined, false},
      {S::OppOwned, true, S::OppOwned, false},     {S::GoalIn, true, S::GoalIn, false},
      {S::PlayersOwned, false, S::OutLined, true}, {S::PlayerKicked, false, S::OutLined, true},
      {S::OppKicked, false, S::OppKicked, false},  {S::OppOwned, false, S::OppOwned, false},
      {S::GoalIn, false, S::GoalIn, false},
  };
  for (const EndCase& c : cases) {
    engine::World local;
    EventLog log;
    engine::GameObject& g = local.createObject("Ball");
    auto& rb = g.addComponent<engine::RigidBody>();
    g.addComponent<engine::SphereCollider>();
    BallCS& ball = g.addComponent<BallCS>();
    local.flushAwake();
    // Sets the state alone and not the ended flag, which is why the refused rows expect
    // isPlayEnded() to be false even when they start in GoalIn or OppOwned.
    BallCSTestAccess::setState(ball, c.from);
    SCOPED_TRACE(std::string(toString(c.from)) + (c.goal ? " goal" : " out"));
    if (c.goal)
      ball.DoInformGoalin();
    else
      ball.DoInformOutLined();
    EXPECT_EQ(ball.currState(), c.to);
    EXPECT_EQ(ball.isPlayEnded(), c.ends);
    EXPECT_FLOAT_EQ(rb.drag(), c.ends ? 4.0f : 0.0f);
    EXPECT_EQ(log.named(c.goal ? "goal" : "out_line").size(), c.ends ? 1u : 0u);
  }
}

TEST_F(Ball, GoalHalvesOnlyAFastBall) {
  struct Case {
    // The ball's cached speed, which differs between the rows while the body moves at 10 in both:
    // a cached 10 halves (6, 0, 8) to (3, 0, 4), a cached 4 leaves it alone.
    float speed;
    Vec3 expected;
  };
  const Case cases[] = {{10.0f, Vec3(3, 0, 4)}, {4.0f, Vec3(6, 0, 8)}};
  for (const Case& c : cases) {
    engine::World local;
    engine::GameObject& g = local.createObject("Ball");
    auto& rb = g.addComponent<engine::RigidBody>();
    rb.setUseGravity(false);
    g.addComponent<engine::SphereCollider>();
    BallCS& ball = g.addComponent<BallCS>();
    local.flushAwake();
    ball.DoKick(UnitSideType::Players, 10.0f, Vec3(0.6f, 0, 0.8f));
    rb.setVelocity(Vec3(6, 0, 8));
    // Must follow DoKick, which caches the speed of its own kick and would overwrite the planted
    // value.
    BallCSTestAccess::setSpeed(ball, c.speed);  // the speed cached in the last frame decides
    ball.DoInformGoalin();
    EXPECT_NEAR(rb.velocity().x, c.expected.x, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, c.expected.z, 1e-4f);
    EXPECT_FLOAT_EQ(rb.drag(), 4.0f);
  }
}

// The end is checked again each frame, not reported once when it happens: the ball goes out before
// the play counts as started, and the flow still finishes on the first frame after the flag is
// set.
TEST_F(Ball, EndedPlayIsReportedToThePlayFlowOnlyOnceStarted) {
  BallCS& ball = makeBall();
  PlayFlowCS& flow = attachIdlePlayFlow(ball);
  frames(1);  // the flow runs its start
  ball.DoOwnBall(UnitSideType::Players, 0);
  ball.DoInformOutLined();
  frames(3);
  EXPECT_FALSE(flow.isFinished());  // the player never touched the screen
  ball.isPlayStarted(true);
  frames(1);
  EXPECT_TRUE(flow.isFinished());
}

// ---------------------------------------------------------------- catch tests

struct HitCase {
  const char* name;
  Vec3 ballPos;
  Vec3 ballVelocity;
  Vec3 unitPos;
  Vec3 unitVelocity;
  // Used twice: added to the ball's radius it gives the plain reach (0.5 + 0.4 = 0.9, so 0.85 is
  // caught and 0.91 is not), and it is half the side of the square around the unit that the sweep
  // is tested against.
  float catchRadius;
  float radius;
  // Sets the length of the sweep: at 20 a step of 0.1 covers -1 to +1 and passes the side at 1 -
  // 0.3 = 0.7, while 0.02 ends at 0.2, short of it.
  float dt;
  bool expected;
};

TEST_F(Ball, CheckHitBoxTable) {
  // The ball's travel this frame is centred on where it is: b - n*step/2 to b + n*step/2.
  const float s44 = std::sqrt(1.0f - 0.44f * 0.44f), s42 = std::sqrt(1.0f - 0.42f * 0.42f);
  // Both paths cross x = -0.3 level with the unit, the middle of the square's left side. The near
  // z side cannot catch them instead: at z = -0.3 they are about 0.14 past its end, more than the
  // allowed 2 * 0.05. So the result depends on the x side alone.
  const Vec3 steep44(0.44f, 0, s44), steep42(0.42f, 0, s42);
  const HitCase cases[] = {
      {"inside the reach, whatever the motion",
       {0, 0, 0},
       {50, 0, 0},
       {0.85f, 0, 0},
       {0, 0, -40},
       0.5f,
       0.4f,
       0.1f,
       true},
      {"just beyond the reach, standing",
       {0, 0, 0},
       {0, 0, 0},
       {0.91f, 0, 0},
       {0, 0, 0},
       0.5f,
       0.4f,
       0.1f,
       false},
      {"reach counts height too", {0, 0, 0}, {0, 0, 0}, {0, 0.8f, 0.5f}, {0, 0, 0}, 0.5f, 0.4f, 0.1f, false},
      {"sweeps across the -x side moving +x",
       {0, 0, 0},
       {20, 0, 0},
       {1.0f, 0, 0},
       {0, 0, 0},
       0.3f,
       0.2f,
       0.1f,
       true},
      {"sweeps across the +x side moving -x",
       {0, 0, 0},
       {-20, 0, 0},
       {-1.0f, 0, 0},
       {0, 0, 0},
       0.3f,
       0.2f,
       0.1f,
       true},
      {"sweeps across the -z side moving +z",
       {0, 0, 0},
       {0, 0, 20},
       {0, 0, 1.0f},
       {0, 0, 0},
       0.3f,
       0.2f,
       0.1f,
       true},
      {"sweeps across the +z side moving -z",
       {0, 0, 0},
       {0, 0, -20},
       {0, 0, -1.0f},
       {0, 0, 0},
       0.3f,
       0.2f,
       0.1f,
       true},
      {"moving away does not catch",
       {0, 0, 0},
       {-20, 0, 0},
       {1.0f, 0, 0},
       {0, 0, 0},
       0.3f,
       0.2f,
       0.1f,
       false},
      {"travel too short to reach the side",
       {0, 0, 0},
       {20, 0, 0},
       {1.0f, 0, 0},
       {0, 0, 0},
       0.3f,
       0.2f,
       0.02f,
       false},
      {"crossing point within 2r beyond the side's end",
       {0, 0, 0},
       {20, 0, 0},
       {1.0f, 0, 0.65f},
       {0, 0, 0},
       0.3f,
       0.2f,
       0.1f,
       true},
      {"crossing point more than 2r beyond the end",
       {0, 0, 0},
       {20, 0, 0},
       {1.0f, 0, 0.75f},
       {0, 0, 0},
       0.3f,
       0.2f,
       0.1f,
       false},
      {"same velocity: only the distance counts",
       {0, 0, 0},
       {20, 0, 0},
       {1.0f, 0, 0},
       {20, 0, 0},
       0.3f,
       0.2f,
       0.1f,
       false},
      {"the unit running onto the ball",
       {0, 0, 0},
       {0, 0, 0},
       {1.0f, 0, 0},
       {-20, 0, 0},
       0.3f,
       0.2f,
       0.1f,
       false},
      // A steep pass brushing the square's left side: caught there only when |n.x| > 0.43.
      {"|n.x| 0.44 tests the x side",
       Vec3(-0.3f, 0, 0) - steep44,
       steep44 * 40.0f,
       {0, 0, 0},
       {0, 0, 0},
       0.3f,
       0.05f,
       0.1f,
       true},
      {"|n.x| 0.42 skips the x side",
       Vec3(-0.3f, 0, 0) - steep42,
       steep42 * 40.0f,
       {0, 0, 0},
       {0, 0, 0},
       0.3f,
       0.05f,
       0.1f,
       false},
  };
  for (const HitCase& c : cases) {
    engine::World local;
    engine::GameObject& g = local.createObject("Ball");
    g.transform().setPosition(c.ballPos);
    BallCS& ball = g.addComponent<BallCS>();
    local.flushAwake();
    // This ball has no collider to take a radius from, so the value is planted after waking.
    BallCSTestAccess::setRadius(ball, c.radius);
    BallCSTestAccess::setMotion(ball, c.ballVelocity);
    // No frame is run, so the step is written straight into the world's clock; running one could
    // also replace the planted motion.
    local.time().deltaTime = c.dt;
    EXPECT_EQ(ball.CheckHitBox(c.unitPos, c.unitVelocity, c.catchRadius), c.expected) << c.name;
  }
}

TEST_F(Ball, CheckHit2BoxUsesTheHalfStepOnlyWhenFast) {
  struct Case {
    Vec3 ballVelocity;
    Vec3 unitPos;
    bool expected;
  };
  const Case cases[] = {
      {{3, 0, 0}, {1.5f, 0, 0}, false},   // slow: distance alone, 1.5 > 0.9
      {{20, 0, 0}, {1.5f, 0, 0}, true},   // fast: the point a half step ahead is within reach
      {{20, 0, 0}, {-1.5f, 0, 0}, true},  // and the one a half step behind
      {{20, 0, 0}, {0, 0, 1.5f}, false},
  };
  for (const Case& c : cases) {
    engine::World local;
    BallCS& ball = local.createObject("Ball").addComponent<BallCS>();
    local.flushAwake();
    BallCSTestAccess::setRadius(ball, 0.4f);
    BallCSTestAccess::setMotion(ball, c.ballVelocity);
    local.time().deltaTime = 0.1f;
    EXPECT_EQ(ball.CheckHit2Box(c.unitPos, Vec3(0.0f), 0.5f), c.expected)
        << c.unitPos.x << "," << c.unitPos.z;
  }
}

}  // namespace
