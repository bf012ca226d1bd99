// The ball's team side: layout at the start, receivers, lanes, freeing units on fixed spots, the
// per-frame line-keeper scan and the orders handed to the holder.
#include <string>

#include "game/units/player_unit.h"
#include "match_test_support.h"

using engine::Vec3;
using Lane = UnitACS::PositioningType;
using BT = UnitACS::BehaviourType;

namespace {

// Scene for the team tests: unit i sits in slot i of the ball, and unit 0 is the holder. The units
// start without a lane and on one spot, so a test sets only the places, lanes and behaviours it is
// about.
class Team : public MatchScene {
 protected:
  BallCS* ball = nullptr;
  BareUnit* units[3] = {nullptr, nullptr, nullptr};

  // Ball at the origin on the default pitch (x -30..30, lanes at +-15) and three bare units.
  void SetUp() override {
    ball = &makeBall();
    for (int i = 0; i < 3; ++i) {
      units[i] = &makeUnit("U" + std::to_string(i), Vec3(0.0f));
      units[i]->DoInit(i, ball, Lane::None);
      // The units are put into the slots by hand, since DoInit of the ball, which creates its own
      // units from a prefab, is not run here.
      BallCSTestAccess::setPlayerUnit(*ball, i, units[i]);
    }
    BallCSTestAccess::setOwner(*ball, 0);
  }
  // Sets all three things the team code reads from a unit, so nothing from an earlier table row
  // survives in a unit that goes through here. The behaviour falls back to Default when it is left
  // out.
  void setUnit(int i, Vec3 pos, Lane lane, BT behaviour = BT::Default) {
    units[i]->place(pos);
    units[i]->unitPositioning(lane);
    units[i]->mainBehaviour(behaviour);
  }
};

// ---------------------------------------------------------------- receivers

struct ReceiverCase {
  const char* name;
  // Index of the kicking unit, which is also the answer when no other unit qualifies.
  int owner;
  Vec3 pos[3];
  BT behaviour[3];
  Vec3 dest;
  // Length of the kick. It decides whether a receiver is looked for at all, and it is the distance
  // a candidate has to beat.
  float dist;
  int expected;
};

// A kick longer than 6 goes to the unit nearest its destination, measured flat, provided that unit
// is nearer than the kick is long. A unit beyond the destination has its distance multiplied by
// 1.5 for the comparison: 18.9 against a destination at 10 gives 8.9 * 1.5 = 13.35, which loses to
// a kick of 10, while 8.9 on the near side wins. Once chosen, a unit leaves its plain distance as
// the one to beat: the unit at 30 enters with 15 against 20 but leaves 10, so the unit 12 away
// fails.
TEST_F(Team, FindRecieveUnitTable) {
  const BT D = BT::Default, S = BT::Sticked;
  const ReceiverCase cases[] = {
      {"a kick of exactly 6 has no receiver",
       0,
       {{0, 0, 0}, {0, 0, 6}, {9, 0, 9}},
       {D, D, D},
       {0, 0, 6},
       6.0f,
       0},
      {"6.01 looks for one", 0, {{0, 0, 0}, {0, 0, 6}, {9, 0, 9}}, {D, D, D}, {0, 0, 6}, 6.01f, 1},
      {"beyond-the-destination unit first sets the best",
       0,
       {{0, 0, 0}, {0, 0, 30}, {0, 0, 8}},
       {D, D, D},
       {0, 0, 20},
       20.0f,
       1},
      {"the best kept is unweighted", 0, {{0, 0, 0}, {0, 0, 8}, {0, 0, 30}}, {D, D, D}, {0, 0, 20}, 20.0f, 1},
      {"running back costs 1.5 times",
       0,
       {{0, 0, 0}, {0, 0, 18.9f}, {20, 0, 0}},
       {D, D, D},
       {0, 0, 10},
       10.0f,
       0},
      {"running on does not", 0, {{0, 0, 0}, {0, 0, 1.1f}, {9, 0, 9}}, {D, D, D}, {0, 0, 10}, 10.0f, 1},
      {"a tie keeps the lower index",
       0,
       {{0, 0, 0}, {3, 0, 20}, {-3, 0, 20}},
       {D, D, D},
       {0, 0, 20},
       20.0f,
       1},
      {"a stuck unit is never chosen",
       0,
       {{0, 0, 0}, {0, 0, 20}, {5, 0, 20}},
       {D, S, D},
       {0, 0, 20},
       20.0f,
       2},
      {"only stuck units: the holder keeps it",
       0,
       {{0, 0, 0}, {0, 0, 20}, {9, 0, 9}},
       {D, S, S},
       {0, 0, 20},
       20.0f,
       0},
      {"nobody nearer than the kick is long",
       0,
       {{0, 0, 0}, {0, 0, 21}, {-11, 0, 10}},
       {D, D, D},
       {0, 0, 10},
       10.0f,
       0},
      {"height does not count", 2, {{0, 10, 20}, {20, 0, 0}, {0, 0, 14}}, {D, D, D}, {0, 0, 20}, 6.5f, 0},
  };
  for (const ReceiverCase& c : cases) {
    // All three units are reset for each row; sharing the Middle lane does no harm, as the
    // expected receivers follow from place and behaviour.
    for (int i = 0; i < 3; ++i) setUnit(i, c.pos[i], Lane::Middle, c.behaviour[i]);
    EXPECT_EQ(ball->FindRecieveUnit(c.owner, c.dest, c.dist), c.expected) << c.name;
  }
}

// The tie at the origin is 2 against 2 and goes to unit 1, the opposite of FindRecieveUnit, where
// the lower index wins. Code that relies on either order must not swap the two searches.
TEST_F(Team, FindNearestPuFromGivesTiesToTheHigherIndex) {
  setUnit(0, {2, 0, 0}, Lane::Middle);
  setUnit(1, {-2, 0, 0}, Lane::Left);
  setUnit(2, {0, 0, 9}, Lane::Right);
  // The point's height of 7 adds the same to the units being compared, so the tie stays a tie.
  EXPECT_EQ(ball->FindNearestPuFrom(Vec3(0, 7, 0)), 1);
  EXPECT_EQ(ball->FindNearestPuFrom(Vec3(1.9f, 0, 0)), 0);
  EXPECT_EQ(ball->FindNearestPuFrom(Vec3(0, 0, 8)), 2);
}

// ---------------------------------------------------------------- lanes

struct LaneCase {
  const char* name;
  int n;  // units with a lane
  // Lanes of units 0 to 2 before the call; None marks a unit that is not counted in n.
  Lane before[3];
  // Sideways places of the units. They matter when a Middle receiver is compared with the other
  // laned unit.
  float xs[3];
  int receiver;
  // Where the ball will come down across the pitch; the receiver's new lane is chosen from this
  // and not from where the receiver stands.
  float x;
  Lane after[3];
};

// The receiver changes lane according to x, and the unit that held the new lane takes the one
// given up, so no lane is held twice. With three lanes the limit between left and middle is (-15 +
// 0) / 2 = -7.5: -7.5 stays, -7.4 moves. A Middle receiver has to reach the outer line itself, so
// 14.9 stays and 15 moves. With two lanes an outer unit crosses only past the far half, at 6 or
// -6, and a Middle one goes to its side of the other unit.
TEST_F(Team, UptoDatePlayerUnitLaneTable) {
  const Lane Lf = Lane::Left, M = Lane::Middle, R = Lane::Right, N = Lane::None;
  // Three lanes: L = -15, C = 0, R = 15. Two lanes: L = -12, R = 12.
  const LaneCase cases[] = {
      {"3: left stays left up to (L+C)/2", 3, {M, Lf, R}, {0, -15, 15}, 1, -7.5f, {M, Lf, R}},
      {"3: left past (L+C)/2 goes middle and swaps", 3, {M, Lf, R}, {0, -15, 15}, 1, -7.4f, {Lf, M, R}},
      {"3: left at R goes right", 3, {M, Lf, R}, {0, -15, 15}, 1, 15.0f, {M, R, Lf}},
      {"3: right stays right down to (R+C)/2", 3, {M, Lf, R}, {0, -15, 15}, 2, 7.5f, {M, Lf, R}},
      {"3: right below (R+C)/2 goes middle", 3, {M, Lf, R}, {0, -15, 15}, 2, 7.4f, {R, Lf, M}},
      {"3: right at L goes left", 3, {M, Lf, R}, {0, -15, 15}, 2, -15.0f, {M, R, Lf}},
      {"3: middle at L goes left", 3, {M, Lf, R}, {0, -15, 15}, 0, -15.0f, {Lf, M, R}},
      {"3: middle at R goes right", 3, {M, Lf, R}, {0, -15, 15}, 0, 15.0f, {R, Lf, M}},
      {"3: middle inside stays", 3, {M, Lf, R}, {0, -15, 15}, 0, 14.9f, {M, Lf, R}},
      {"2: left past (C+R)/2 goes right", 2, {Lf, N, R}, {-12, 0, 12}, 0, 6.1f, {R, N, Lf}},
      {"2: left at (C+R)/2 stays", 2, {Lf, N, R}, {-12, 0, 12}, 0, 6.0f, {Lf, N, R}},
      {"2: right below (C+L)/2 goes left", 2, {Lf, N, R}, {-12, 0, 12}, 2, -6.1f, {R, N, Lf}},
      {"2: middle left of the other unit goes left", 2, {M, N, R}, {0, 0, 5}, 0, 3.0f, {Lf, N, R}},
      {"2: middle right of the other unit goes right", 2, {M, N, R}, {0, 0, 5}, 0, 6.0f, {R, N, M}},
      {"2: no lane stays without one", 2, {Lf, N, R}, {-12, 0, 12}, 1, 12.0f, {Lf, N, R}},
      {"1: any receiver is middle", 1, {R, N, N}, {0, 0, 0}, 0, -25.0f, {M, N, N}},
  };
  for (const LaneCase& c : cases) {
    BallCSTestAccess::setPlayerUnitNum(*ball, c.n);
    // The lane lines depend on the number of laned units, so they are laid out again for each row
    // before the update reads them.
    ball->SetFieldPositioningLine(c.n);
    for (int i = 0; i < 3; ++i) setUnit(i, {c.xs[i], 0, 0}, c.before[i]);
    ball->UptoDatePlayerUnit(c.x, c.receiver);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(units[i]->unitPositioning(), c.after[i]) << c.name << ", unit " << i;
  }
}

// Naming a new receiver has to call off the old one, or two units would run for the same pass. The
// holder's BallOwned is left alone by this clean-up.
TEST_F(Team, OnlyOneUnitWaitsForAPass) {
  BallCSTestAccess::setPlayerUnitNum(*ball, 3);
  setUnit(0, {0, 0, 0}, Lane::Middle, BT::BallOwned);
  setUnit(1, {-15, 0, 0}, Lane::Left, BT::ReadyRecieve);
  setUnit(2, {15, 0, 0}, Lane::Right, BT::ReadyRecieve);
  ball->UptoDatePlayerUnit(15.0f, 2);
  EXPECT_EQ(units[1]->mainBehaviour(), BT::Default);
  EXPECT_EQ(units[2]->mainBehaviour(), BT::ReadyRecieve);
  EXPECT_EQ(units[0]->mainBehaviour(), BT::BallOwned);
}

// A unit on a fixed spot has no lane and is not counted, so two units share the lanes at first.
// Freeing it raises the count to three, moves the lines from 12 out to 15 and deals the lanes
// again by x: -10, 0 and 12 become Left, Middle and Right. Unit 0 therefore loses the Left lane it
// held.
TEST_F(Team, KickNearAUnitOnAFixedSpotFreesItAndRedistributesTheLanes) {
  BallCSTestAccess::setPlayerUnitNum(*ball, 2);
  ball->SetFieldPositioningLine(2);
  setUnit(0, {0, 0, 0}, Lane::Left);
  setUnit(1, {-10, 0, 60}, Lane::None, BT::Sticked);
  setUnit(2, {12, 0, 10}, Lane::Right);

  ball->CheckUpStickPu(Vec3(-8, 0, 20));  // far from it: 60 > 20 + 36
  EXPECT_EQ(units[1]->unitPositioning(), Lane::None);
  EXPECT_EQ(units[1]->mainBehaviour(), BT::Sticked);
  EXPECT_EQ(BallCSTestAccess::playerUnitNum(*ball), 2);

  // The destination is about 5.4 away from the unit at (-10, 60): 2 across and 5 along.
  ball->CheckUpStickPu(Vec3(-8, 0, 55));  // lands within 8 units of it
  EXPECT_EQ(BallCSTestAccess::playerUnitNum(*ball), 3);
  EXPECT_FLOAT_EQ(ball->leftPositionPosX(), -15.0f);
  EXPECT_FLOAT_EQ(ball->rightPositionPosX(), 15.0f);
  EXPECT_EQ(units[1]->unitPositioning(), Lane::Left);
  EXPECT_EQ(units[0]->unitPositioning(), Lane::Middle);
  EXPECT_EQ(units[2]->unitPositioning(), Lane::Right);
  EXPECT_EQ(units[1]->mainBehaviour(), BT::Default);
}

// The unit stands at z 20, and the ball's cached z decides: 19 leaves it stuck, 21 frees it. The
// kick lands about 42 away, so the rule for kicks landing close by plays no part.
TEST_F(Team, StuckUnitIsReleasedOnceTheBallHasPassedIt) {
  BallCSTestAccess::setPlayerUnitNum(*ball, 3);
  setUnit(0, {0, 0, 30}, Lane::Middle);
  setUnit(1, {-10, 0, 20}, Lane::Left, BT::Sticked);
  setUnit(2, {10, 0, 40}, Lane::Right);
  // The cached position is set directly because no frame runs here that would refresh it.
  BallCSTestAccess::setCachedPosition(*ball, Vec3(0, 0, 19));
  ball->CheckUpStickPu(Vec3(20, 0, 50));
  EXPECT_EQ(units[1]->mainBehaviour(), BT::Sticked);
  BallCSTestAccess::setCachedPosition(*ball, Vec3(0, 0, 21));
  ball->CheckUpStickPu(Vec3(20, 0, 50));
  EXPECT_EQ(units[1]->mainBehaviour(), BT::Default);
  EXPECT_EQ(BallCSTestAccess::playerUnitNum(*ball), 3);  // it had a lane: nothing to count
}

// ---------------------------------------------------------------- per-frame line-keeper scan

class Scan : public Team {
 protected:
  // Makes an opponent the ball will collect, which it does by the "Enemy" tag. Opponents are
  // numbered in the order they were made, so the order of these calls fixes the indices a test
  // expects. The pointer lets a test alter the object before collecting.
  BareUnit* keeper(const std::string& name, Vec3 pos, UnitCharType kind = UnitCharType::LineKeeperOrc) {
    BareUnit& u = makeUnit(name, pos, kind);
    u.gameObject().setTag("Enemy");
    return &u;
  }
};

// For the front the lowest g wins, and the two worked values fit 1.8 for each unit across plus the
// difference in depth from 4.6: A gets 2.2, B gets 3.6. H ties with A and loses by coming later.
// On the left B is nearest, about 5.02 away against 5.10 for H. On the right C is named although A
// is nearer, A being the one in front.
TEST_F(Scan, FindsTheKeeperInFrontAndTheFlanksOfTheHolder) {
  setUnit(0, {0, 0, 0}, Lane::Middle, BT::BallOwned);
  keeper("A", {1, 0, 5});                                    // in front: g = 1.8 + 0.4
  keeper("B", {-2, 0, 4.6f});                                // g = 3.6; the nearest on the left
  keeper("C", {7, 0, 5});                                    // too far across for the front; on the right
  keeper("D", {0, 0, -1});                                   // behind the holder
  keeper("E", {0, 0, 4.6f}, UnitCharType::Opp1);             // not a line keeper
  keeper("F", {0, 0, 4.6f})->gameObject().setActive(false);  // hidden: not collected
  keeper("G", {-1, 0, 30});                                  // beyond the active range for the flanks
  keeper("H", {-1, 0, 5});                                   // as good as A for the front: A came first
  // Has to come after the units are made and F is hidden, as the indices are given out here. Eight
  // were made and seven are collected, so G and H move up to 5 and 6.
  ball->CollectEnemyUnit();
  ASSERT_EQ(ball->enemyCount(), 7);
  ball->DoOwnBall(UnitSideType::Players, 0);

  ball->UptodateNerestLineKeepOrc();
  EXPECT_EQ(ball->nearestLineKeeperUnit(), 0);
  EXPECT_EQ(ball->nearestLeftLineKOrc(), 1);
  EXPECT_EQ(ball->nearestRightLineKOrc(), 2);
  // -1 stands for no unit; the keeper near a kick's destination is named only while a kick is in
  // flight.
  EXPECT_EQ(ball->nearestKickPosUnit(), -1);
  EXPECT_EQ(ball->ownedPlayerUPositioning(), Lane::Middle);
  EXPECT_FALSE(BallCSTestAccess::isReshuffled(*ball));
}

// The kick of 9 comes down near (6.8, 5.9), which is under 1 from C and almost 6 from A, so C,
// index 1, is named. The depth is drawn at random in the first scan of the flight and must then
// hold, or the target would jump from frame to frame.
TEST_F(Scan, KickInFlightNamesTheKeeperNearestItsDestinationAndDrawsADepthOnce) {
  setUnit(0, {0, 0, 0}, Lane::Right, BT::Default);
  keeper("A", {1, 0, 5});
  keeper("C", {7, 0, 5});
  ball->CollectEnemyUnit();
  ball->DoOwnBall(UnitSideType::Players, 0);
  ball->UptodateNerestLineKeepOrc();  // held: the next kick gets a fresh depth
  ball->DoKick(UnitSideType::Players, 9.0f, engine::math::normalized(Vec3(7, 0, 6)));

  ball->UptodateNerestLineKeepOrc();
  EXPECT_EQ(ball->nearestKickPosUnit(), 1);
  EXPECT_EQ(ball->nearestLeftLineKOrc(), -1);  // the flanks are for a held ball only
  EXPECT_EQ(ball->nearestRightLineKOrc(), -1);
  EXPECT_EQ(ball->ownedPlayerUPositioning(), Lane::Right);
  const float depth = ball->nearestZOffset();
  EXPECT_GE(depth, 4.2f);
  EXPECT_LE(depth, 6.2f);
  EXPECT_TRUE(BallCSTestAccess::isReshuffled(*ball));
  // 100 lies far outside the range of 4.2 to 6.2, so a second draw could not go unnoticed.
  BallCSTestAccess::setNearestZOffset(*ball, 100.0f);
  ball->UptodateNerestLineKeepOrc();
  EXPECT_FLOAT_EQ(ball->nearestZOffset(), 100.0f);  // kept for the rest of this kick
}

// The first scan names a keeper so that the second has something to clear: results left from the
// players' ball must not outlive an opponent's kick.
TEST_F(Scan, NothingQualifiesOutsideThePlayersBall) {
  setUnit(0, {0, 0, 0}, Lane::Middle);
  keeper("A", {1, 0, 5});
  ball->CollectEnemyUnit();
  ball->DoOwnBall(UnitSideType::Players, 0);
  ball->UptodateNerestLineKeepOrc();
  ASSERT_EQ(ball->nearestLineKeeperUnit(), 0);
  ball->DoKick(UnitSideType::Oppenent, 10.0f, Vec3(0, 0, -1));
  ball->UptodateNerestLineKeepOrc();
  EXPECT_EQ(ball->nearestLineKeeperUnit(), -1);
  EXPECT_EQ(ball->nearestKickPosUnit(), -1);
  // Read raw from the stored field, to see that the scan itself reset it to None.
  EXPECT_EQ(BallCSTestAccess::ownedPositioningRaw(*ball), static_cast<int32_t>(Lane::None));
}

// Both are at a good depth and fail only by their distance across, 6.5 and 6.01.
TEST_F(Scan, NoKeeperWithinSixAcrossLeavesTheFrontEmpty) {
  setUnit(0, {0, 0, 0}, Lane::Middle);
  keeper("A", {6.5f, 0, 5});
  keeper("B", {-6.01f, 0, 5});
  ball->CollectEnemyUnit();
  ball->DoOwnBall(UnitSideType::Players, 0);
  ball->UptodateNerestLineKeepOrc();
  EXPECT_EQ(ball->nearestLineKeeperUnit(), -1);
}

// ---------------------------------------------------------------- start of a play

class Layout : public MatchScene {
 protected:
  BallCS* ball = nullptr;
  void SetUp() override {
    // The ball creates its units from this prefab; using BareUnit lets the tests read what each
    // was given.
    w.registerPrefab("UNIT/PLAYER_U", [](engine::GameObject& g) { g.addComponent<BareUnit>(); });
    ball = &makeBall(Vec3(0, 0.3f, 2));
    ball->go_playerUnitPf = w.loadPrefab("UNIT/PLAYER_U");
  }
  // Null if the slot is empty or holds another type, so tests that are about the units themselves
  // assert on it first.
  BareUnit* unit(int i) { return dynamic_cast<BareUnit*>(ball->TakePlayerUnitCs(i)); }
  // A marker for a fixed spot. The world owns the object, so the reference stays good for the
  // test.
  engine::Transform& spot(Vec3 p) {
    engine::GameObject& g = w.createObject("Spot");
    g.transform().setPosition(p);
    return g.transform();
  }
};

// DoInit without fixed spots: the ball is at z 2, the holder stands just behind it at 1.5 and the
// other two ahead at 12. They stand at height 0.05 whatever the ball's own height, here 0.3.
TEST_F(Layout, ThreeUnitsInTheirLanesWithTheBallAtUnitZero) {
  EventLog log;
  ball->DoInit(nullptr, nullptr, nullptr);
  ASSERT_TRUE(unit(0) && unit(1) && unit(2));
  expectNear(unit(0)->unitPos(), Vec3(0, 0.05f, 1.5f));
  expectNear(unit(1)->unitPos(), Vec3(-15, 0.05f, 12));
  expectNear(unit(2)->unitPos(), Vec3(15, 0.05f, 12));
  EXPECT_EQ(unit(0)->unitPositioning(), Lane::Middle);
  EXPECT_EQ(unit(1)->unitPositioning(), Lane::Left);
  EXPECT_EQ(unit(2)->unitPositioning(), Lane::Right);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(unit(i)->arrayNo(), i);
    EXPECT_EQ(unit(i)->ball(), ball);
    EXPECT_EQ(unit(i)->initCount, 1);
    EXPECT_EQ(ball->TakePlayerGo(i), &unit(i)->gameObject());
  }
  EXPECT_EQ(ball->currState(), BallStateType::PlayersOwned);
  EXPECT_EQ(ball->ownedUnitIndex(), 0);
  EXPECT_EQ(unit(0)->mainBehaviour(), BT::BallOwned);
  EXPECT_EQ(unit(1)->mainBehaviour(), BT::Default);
  EXPECT_EQ(log.named("ball_owned").size(), 1u);
}

// The second argument is the spot of unit 1, whose x and z are used while the height of 4 is
// replaced by 0.05. Two laned units remain, so the lines lie at 12, and unit 2 starts on the right
// one.
TEST_F(Layout, FixedSpotsTakeUnitsOutOfTheLanes) {
  ball->DoInit(nullptr, &spot({-9, 4, 40}), nullptr);
  EXPECT_EQ(BallCSTestAccess::playerUnitNum(*ball), 2);
  EXPECT_FLOAT_EQ(ball->leftPositionPosX(), -12.0f);
  EXPECT_FLOAT_EQ(ball->rightPositionPosX(), 12.0f);
  expectNear(unit(1)->unitPos(), Vec3(-9, 0.05f, 40));
  EXPECT_EQ(unit(1)->unitPositioning(), Lane::None);
  expectNear(unit(2)->unitPos(), Vec3(12, 0.05f, 12));
}

TEST_F(Layout, BothFixedSpotsLeaveOneLanedUnit) {
  ball->DoInit(nullptr, &spot({-9, 0, 40}), &spot({9, 0, 50}));
  EXPECT_EQ(BallCSTestAccess::playerUnitNum(*ball), 1);
  EXPECT_FLOAT_EQ(ball->leftPositionPosX(), -15.0f);
  EXPECT_EQ(unit(2)->unitPositioning(), Lane::None);
  // Put in the wrong lane on purpose, so that the update has to move it: a lone laned unit is
  // Middle even for a ball at -28.
  unit(0)->unitPositioning(Lane::Left);
  ball->UptoDatePlayerUnit(-28.0f, 0);
  EXPECT_EQ(unit(0)->unitPositioning(), Lane::Middle);
}

// Collecting goes by tag, numbers the opponents from 0 and initialises them with the ball and no
// lane. Asking for an index past the last gives null, not an error.
TEST_F(Layout, OpponentsAreCollectedInOrderAndLinked) {
  BareUnit& a = makeUnit("OrcA", {0, 0, 30}, UnitCharType::Opp1);
  BareUnit& b = makeUnit("OrcB", {4, 0, 40}, UnitCharType::LineKeeperOrc);
  BareUnit& c = makeUnit("Mate", {4, 0, 40});  // untagged: not an opponent
  a.gameObject().setTag("Enemy");
  b.gameObject().setTag("Enemy");
  EXPECT_EQ(ball->TakeEnemyUnitCs(0), nullptr);  // none before they are collected
  ball->DoInit(nullptr, nullptr, nullptr);
  ASSERT_EQ(ball->enemyCount(), 2);
  EXPECT_EQ(ball->TakeEnemyUnitCs(0), &a);
  EXPECT_EQ(ball->TakeEnemyUnitCs(1), &b);
  EXPECT_EQ(ball->TakeEnemyUnitCs(2), nullptr);
  EXPECT_EQ(a.arrayNo(), 0);
  EXPECT_EQ(b.arrayNo(), 1);
  EXPECT_EQ(a.ball(), ball);
  EXPECT_EQ(b.unitPositioning(), Lane::None);
  EXPECT_EQ(c.initCount, 0);
}

TEST_F(Layout, GeneratedOrcsStandInTheirBandsFacingThePlayers) {
  // The prefabs carry only a tag, by which the test finds what was generated.
  w.registerPrefab("UNIT/OPP2", [](engine::GameObject& g) { g.setTag("LineKeeper"); });
  w.registerPrefab("UNIT/OPP1", [](engine::GameObject& g) { g.setTag("Slider"); });
  ball->go_lineKeeperOrc = w.loadPrefab("UNIT/OPP2");
  ball->go_slidingOrc = w.loadPrefab("UNIT/OPP1");
  ball->DoInstanateOrcs();
  const auto keepers = w.findWithTag("LineKeeper");
  const auto sliders = w.findWithTag("Slider");
  // The number of rows may vary, so only the least is asserted: three rows of three.
  ASSERT_GE(keepers.size(), 9u);
  EXPECT_EQ(keepers.size() % 3, 0u);
  ASSERT_GE(sliders.size(), 3u);
  // Left, middle and right band. Keepers come in threes in this order, so i % 3 picks the band;
  // this relies on findWithTag returning them in the order of creation.
  const float bands[3][2] = {{-29, -11}, {-4, 4}, {11, 29}};
  for (size_t i = 0; i < keepers.size(); ++i) {
    const Vec3 p = keepers[i]->transform().position();
    EXPECT_GE(p.x, bands[i % 3][0]);
    EXPECT_LE(p.x, bands[i % 3][1]);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
    // Looking along -z, toward the end the players come from.
    expectNear(keepers[i]->transform().forward(), Vec3(0, 0, -1), 1e-5f);
  }
  for (engine::GameObject* s : sliders) {
    const Vec3 p = s->transform().position();
    EXPECT_GE(p.x, -28.0f);
    EXPECT_LE(p.x, 28.0f);
    EXPECT_LT(p.z, ball->fieldEndPosZ() - 12.0f + 25.0f);
  }
}

// ---------------------------------------------------------------- orders to the holder

TEST_F(Team, KickOrderPicksTheReceiverAndHandsTheOrderToTheHolder) {
  // Slot 0 gets a unit that writes down its orders, in place of the fixture's bare one.
  engine::GameObject& g = w.createObject("Holder");
  auto& holder = g.addComponent<RecordingPlayerUnit>();
  w.flushAwake();
  holder.DoInit(0, ball, Lane::Middle);
  holder.put(Vec3(0, 0, 0));
  BallCSTestAccess::setPlayerUnit(*ball, 0, &holder);
  BallCSTestAccess::setPlayerUnitNum(*ball, 3);
  setUnit(1, {-15, 0, 12}, Lane::Left);
  setUnit(2, {15, 0, 12}, Lane::Right);
  ball->DoOwnBall(UnitSideType::Players, 0);

  // While aiming the holder still gets the order, but with itself as receiver, and no teammate is
  // told to get ready. The destination is the direction times the distance: 0.6 * 18 = 10.8 and
  // 0.8 * 18 = 14.4.
  ball->DoOrderPlayerUnit(Vec3(0.6f, 0, 0.8f), 18.0f, Vec3(10.8f, 0, 14.4f), false);  // aiming
  ASSERT_EQ(holder.orders.size(), 1u);
  EXPECT_FALSE(holder.orders[0].isKick);
  EXPECT_EQ(holder.orders[0].receiver, 0);
  EXPECT_EQ(units[2]->mainBehaviour(), BT::Default);

  ball->DoOrderPlayerUnit(Vec3(0.6f, 0, 0.8f), 18.0f, Vec3(10.8f, 0, 14.4f), true);  // released
  ASSERT_EQ(holder.orders.size(), 2u);
  EXPECT_TRUE(holder.orders[1].isKick);
  EXPECT_FLOAT_EQ(holder.orders[1].dist, 18.0f);
  // Unit 2 is about 4.8 from the destination and unit 1 about 26, so unit 2 is picked.
  EXPECT_EQ(holder.orders[1].receiver, 2);
  EXPECT_EQ(units[2]->mainBehaviour(), BT::ReadyRecieve);
  EXPECT_EQ(units[2]->unitPositioning(), Lane::Right);  // 10.8 >= (15 + 0) / 2 keeps it right

  // 5 is not above the limit of 6 for seeking a receiver, so the holder keeps the ball although
  // this is a kick.
  ball->DoOrderPlayerUnit(Vec3(0, 0, 1), 5.0f, Vec3(0, 0, 5), true);  // a dribble
  EXPECT_EQ(holder.orders[2].receiver, 0);
}

}  // namespace
