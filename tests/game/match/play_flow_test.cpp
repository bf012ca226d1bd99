// One play from its start sequence to its result: the start, the player's point turned into an
// order and aim-mark values, gold and score per pass, and the end sequence.
#include "engine/render/render_components.h"
#include "game/services/run_managers.h"
#include "game/services/sound_manager.h"
#include "match_test_support.h"

using engine::Vec3;
using BT = UnitACS::BehaviourType;
using End = ResultDialogCS::PlayEndType;

namespace {

// A level scene cut down to the play flow and what it talks to.
struct PlayScene {
  // Held by reference and used by later frames, so a test must declare its world before the scene
  // and keep it alive for longer.
  engine::World& w;
  BallCS* ball = nullptr;
  PlayFlowCS* flow = nullptr;
  RecordingPlayUi* ui = nullptr;
  KickLineMarkCS* marks = nullptr;

  // Builds and wires the objects but runs no frame. The start sequence comes with the first frame,
  // so a test calls frames(1) before it expects player units, a started flow or a holder.
  PlayScene(engine::World& world, int lvNum, bool withMarks = true) : w(world) {
    placeRunManagers(w);  // as every level scene does
    // Registered before the ball takes its prefab below. The units made from it are recording
    // ones, which holder() relies on when it casts unit 0, and they keep still so that a test
    // moves the play by direct calls.
    w.registerPrefab("UNIT/PLAYER_U", [](engine::GameObject& g) { g.addComponent<RecordingPlayerUnit>(); });
    engine::GameObject& b = w.createObject("Ball");
    auto& rb = b.addComponent<engine::RigidBody>();
    rb.setUseGravity(false);
    b.addComponent<engine::SphereCollider>().radius = 0.4f;
    ball = &b.addComponent<BallCS>();
    ball->go_playerUnitPf = w.loadPrefab("UNIT/PLAYER_U");

    ui = &w.createObject("PlayUi").addComponent<RecordingPlayUi>();
    // Stays null when the scene is built without marks, and the flow then has to run its whole
    // play with no line object.
    engine::GameObject* markGo = nullptr;
    if (withMarks) {
      markGo = &w.createObject("KickDirLine");
      markGo->addComponent<engine::LineRenderer>();
      marks = &markGo->addComponent<KickLineMarkCS>();
    }
    flow = &w.createObject("PlayFlow").addComponent<PlayFlowCS>();
    flow->lvNum = lvNum;
    flow->cs_ball = ball;
    flow->cs_playUiCs = ui;
    flow->go_kickDirLine = markGo;
    // Flushed last, once the flow has its ball, screen and line object, so no component wakes up
    // half wired.
    w.flushAwake();
  }
  // Gives unit 0 whoever owns the ball at the time. It needs a frame to have run: before that
  // TakePlayerUnitCs(0) is null and the dereference is invalid.
  RecordingPlayerUnit& holder() { return *dynamic_cast<RecordingPlayerUnit*>(ball->TakePlayerUnitCs(0)); }
  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) w.frame(dt);
  }
};

// One world per test. The tests that loop over cases build a local world in each turn instead, so
// score, gold and ball state start afresh.
class PlayFlow : public ::testing::Test {
 protected:
  engine::World w;
};

// ---------------------------------------------------------------- start

TEST_F(PlayFlow, StartSequenceSetsUpThePlay) {
  PlayScene s(w, 30);
  EXPECT_FALSE(s.flow->isStarted());
  EXPECT_EQ(s.ball->TakePlayerUnitCs(0), nullptr);  // nothing happens on creation
  s.frames(1);
  EXPECT_TRUE(s.flow->isStarted());
  // A level's score starts at (level - 1) * 1000, so level 30 begins at 29 * 1000 = 29000 before
  // any pass.
  EXPECT_EQ(s.flow->score(), 29000);
  EXPECT_EQ(s.ui->readyWith, s.flow);
  EXPECT_EQ(KickLineMarkCSTestAccess::ball(*s.marks), s.ball);
  for (int i = 0; i < 3; ++i) EXPECT_NE(s.ball->TakePlayerUnitCs(i), nullptr);
  EXPECT_EQ(s.ball->currState(), BallStateType::PlayersOwned);
  EXPECT_EQ(s.ball->ownedUnitIndex(), 0);
  EXPECT_EQ(SoundManager::instance()->currentPlaying(), SoundManager::LoopingAudio::LvMusic1);
  EXPECT_FALSE(s.ball->isPlayStarted());  // waits for the first touch
  s.flow->SetPlayReady();
  EXPECT_TRUE(s.ball->isPlayStarted());
}

// ---------------------------------------------------------------- gold and score

struct GoldCase {
  int lv;
  int passes;
  int score;
  int gold;
  int paidPasses;
};

// Score is the level's base plus one per pass, while gold is a rate per pass up to a limited
// number of paid passes. For level 30 with 41 passes the score is 29000 + 41 = 29041, but only 40
// passes pay, so gold is 40 * 10 = 400. Level 2 shows the same limit at 12: the 13th pass still
// scores and pays nothing.
TEST_F(PlayFlow, GoldAndScorePerPass) {
  const GoldCase cases[] = {
      {1, 5, 5, 0, 0},           // level 1 pays nothing
      {2, 13, 1013, 12, 12},     // 1 gold for each of the first 12
      {3, 2, 2002, 2, 2},        //
      {4, 3, 3003, 6, 3},        // 2 per pass from level 4
      {9, 1, 8001, 3, 1},        //
      {28, 1, 27001, 10, 1},     //
      {30, 41, 29041, 400, 40},  // 10 for each of at most 40
  };
  for (const GoldCase& c : cases) {
    engine::World local;
    // Scoped to the turn, because the log installs itself as the event sink and removes itself
    // when destroyed. A log shared by all cases would add up their lines and break the counts
    // below.
    EventLog log;
    PlayScene s(local, c.lv);
    s.frames(1);
    // Passes are reported directly, with no kick or flight, so the count is exact and does not
    // depend on movement.
    for (int i = 0; i < c.passes; ++i) s.ball->InformPassRecieved(Vec3(1, 2, 3));
    SCOPED_TRACE(c.lv);
    EXPECT_EQ(s.flow->score(), c.score);
    EXPECT_EQ(s.flow->gainedGold(), c.gold);
    // Must stop the case on a mismatch, since back() below is invalid on an empty list. Level 1
    // pays nothing and so skips that check altogether.
    ASSERT_EQ(static_cast<int>(s.ui->golds.size()), c.paidPasses);
    if (c.paidPasses > 0) {
      // The screen gets the running total and the amount of this pass: for level 30 the last call
      // is (400, 10), with 400 / 40 = 10.
      EXPECT_EQ(s.ui->golds.back(), std::make_pair(c.gold, c.gold / c.paidPasses));
    }
    // A pass is logged whether or not it pays, so level 2 gives 13 pass lines and 12 gold lines.
    EXPECT_EQ(static_cast<int>(log.named("pass_received").size()), c.passes);
    EXPECT_EQ(static_cast<int>(log.named("gold").size()), c.paidPasses);
    if (c.passes > 0) {
      EXPECT_TRUE(has(log.named("pass_received").back(), "\"score\":" + std::to_string(c.score)));
    }
  }
}

TEST_F(PlayFlow, PassEventNamesReceiverAndKicker) {
  EventLog log;
  PlayScene s(w, 5);
  s.frames(1);
  // Unit 0 kicks and unit 2 takes the ball before the pass is reported. The event must still name
  // 0 as the source although the owner index is 2 by then. The score is 4 * 1000 + 1 = 4001, and
  // level 5 pays 2.
  s.ball->DoKick(UnitSideType::Players, 12.0f, Vec3(0, 0, 1));
  s.ball->DoOwnBall(UnitSideType::Players, 2);
  s.ball->InformPassRecieved(Vec3(0.0f));
  const auto passes = log.named("pass_received");
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_TRUE(has(passes[0], "\"unit\":2,\"from\":0,\"score\":4001")) << passes[0];
  const auto gold = log.named("gold");
  ASSERT_EQ(gold.size(), 1u);
  EXPECT_TRUE(has(gold[0], "\"amount\":2,\"gained\":2")) << gold[0];
}

// ---------------------------------------------------------------- the player's point

TEST_F(PlayFlow, PointBeforeTheStartIsIgnored) {
  PlayScene s(w, 1);
  // No frame has run, so the flow has not started; the marks must keep their initial zero
  // destination and stay off.
  s.flow->DoDictate(true, Vec3(3, 0, 9), true);
  EXPECT_FALSE(KickLineMarkCSTestAccess::onKickDirMark(*s.marks));
  EXPECT_EQ(KickLineMarkCSTestAccess::kickDestPos(*s.marks), Vec3(0.0f));
}

struct DictateCase {
  const char* name;
  Vec3 offset;  // from the holder
  bool valid;
  bool isKick;
  bool ordered;
  float dist;
  Vec3 dir;
};

// The height is dropped before measuring: the offset (3, 0.5, 4) gives distance 5 and direction
// (0.6, 0, 0.8). A very short offset is passed on without normalizing, so (0.03, 3, 0.04) keeps
// (0.03, 0, 0.04) as its direction with distance 0.05, and a zero offset gives no division by
// zero. An invalid point still updates the aim values and only holds back the order.
TEST_F(PlayFlow, DoDictateTurnsThePointIntoAnOrderAndAimValues) {
  const DictateCase cases[] = {
      {"a point on the pitch while aiming", {3, 0.5f, 4}, true, false, true, 5.0f, {0.6f, 0, 0.8f}},
      {"released: a kick", {-6, 0, 8}, true, true, true, 10.0f, {-0.6f, 0, 0.8f}},
      {"the holder's own position", {0, 0, 0}, true, false, true, 0.0f, {0, 0, 0}},
      {"within 0.1: the raw short offset", {0.03f, 3, 0.04f}, true, true, true, 0.05f, {0.03f, 0, 0.04f}},
      {"off the pitch: no order", {3, 0, 4}, false, false, false, 5.0f, {0.6f, 0, 0.8f}},
  };
  for (const DictateCase& c : cases) {
    engine::World local;
    PlayScene s(local, 1);
    s.frames(1);
    RecordingPlayerUnit& holder = s.holder();
    // Read after the first frame, which places the holder, so the expected distances do not depend
    // on where that is.
    const Vec3 from = holder.unitPos();
    const Vec3 dest = from + c.offset;
    s.flow->DoDictate(c.valid, dest, c.isKick);
    SCOPED_TRACE(c.name);
    ASSERT_EQ(holder.orders.size(), c.ordered ? 1u : 0u);
    if (c.ordered) {
      EXPECT_NEAR(holder.orders[0].dist, c.dist, 1e-5f);
      expectNear(holder.orders[0].dir, c.dir, 1e-5f);
      EXPECT_EQ(holder.orders[0].isKick, c.isKick);
    }
    expectNear(KickLineMarkCSTestAccess::kickDir(*s.marks), c.dir, 1e-5f);
    // The marks receive the point as given, height included; only the direction and distance are
    // flattened.
    EXPECT_EQ(KickLineMarkCSTestAccess::kickDestPos(*s.marks), dest);
    // The recording holder stays BallOwned, so the mark follows whether an order was given.
    EXPECT_EQ(KickLineMarkCSTestAccess::onKickDirMark(*s.marks), c.ordered);
  }
}

TEST_F(PlayFlow, AimMarkIsOffOnceTheHolderTurnsToKick) {
  PlayScene s(w, 1);
  s.frames(1);
  // Set by hand because the recording unit never changes its own behaviour. The order is still
  // passed on, so the mark depends on the holder's behaviour and not on the order alone.
  s.holder().mainBehaviour(BT::KickState);
  s.flow->DoDictate(true, Vec3(5, 0, 20), false);
  EXPECT_EQ(s.holder().orders.size(), 1u);
  EXPECT_FALSE(KickLineMarkCSTestAccess::onKickDirMark(*s.marks));
}

TEST_F(PlayFlow, PointDuringAPassOnlyMovesTheAimValues) {
  PlayScene s(w, 1);
  s.frames(1);
  s.flow->DoDictate(true, Vec3(1, 0, 5), false);
  ASSERT_TRUE(KickLineMarkCSTestAccess::onKickDirMark(*s.marks));
  s.ball->DoKick(UnitSideType::Players, 20.0f, Vec3(0, 0, 1));
  const Vec3 kicker = s.holder().unitPos();
  // With nobody holding the ball, the direction is still measured from the kicker, so a point 7
  // ahead of unit 0 gives (0, 0, 1).
  s.flow->DoDictate(true, kicker + Vec3(0, 0, 7), true);
  EXPECT_EQ(s.holder().orders.size(), 1u);  // only the first one
  EXPECT_FALSE(KickLineMarkCSTestAccess::onKickDirMark(*s.marks));
  EXPECT_EQ(KickLineMarkCSTestAccess::kickDestPos(*s.marks), kicker + Vec3(0, 0, 7));
  expectNear(KickLineMarkCSTestAccess::kickDir(*s.marks), Vec3(0, 0, 1));

  // Kicked away by an opponent: ignored, the values stay as they were.
  s.ball->DoKick(UnitSideType::Oppenent, 10.0f, Vec3(1, 0, 0));
  s.flow->DoDictate(true, Vec3(-9, 0, -9), false);
  EXPECT_EQ(KickLineMarkCSTestAccess::kickDestPos(*s.marks), kicker + Vec3(0, 0, 7));
}

TEST_F(PlayFlow, PlayWithoutAimMarksStillRuns) {
  PlayScene s(w, 2, /*withMarks=*/false);
  s.frames(1);
  s.flow->DoDictate(true, Vec3(3, 0, 9), true);
  EXPECT_EQ(s.holder().orders.size(), 1u);
  s.ball->isPlayStarted(true);
  s.ball->DoInformOutLined();
  // 80 frames of 0.02 s are 1.6 s, enough for the end sequence of about 1.1 s to reach its result.
  s.frames(80);
  EXPECT_EQ(s.ui->results.size(), 1u);
}

// ---------------------------------------------------------------- end sequence

struct EndCase {
  const char* name;
  BallStateType endedAs;
  End expected;
};

TEST_F(PlayFlow, EndSequenceRunsOnceAndReportsTheResult) {
  const EndCase cases[] = {
      {"goal", BallStateType::GoalIn, End::Goalin},
      {"over a line", BallStateType::OutLined, End::OutLine},
      {"taken", BallStateType::OppOwned, End::BallLose},
  };
  for (const EndCase& c : cases) {
    engine::World local;
    EventLog log;
    PlayScene s(local, 4);
    s.frames(1);
    s.ball->isPlayStarted(true);
    // Two passes at level 4 pay 2 each and score one each, which gives the 4 gold and the score of
    // 3002 checked below.
    s.ball->InformPassRecieved(Vec3(0.0f));
    s.ball->InformPassRecieved(Vec3(0.0f));
    if (c.endedAs == BallStateType::GoalIn) {
      s.ball->DoKick(UnitSideType::Players, 20.0f, Vec3(0, 0, 1));
      s.ball->DoInformGoalin();
    } else if (c.endedAs == BallStateType::OutLined) {
      s.ball->DoInformOutLined();
    } else {
      s.ball->DoOwnBall(UnitSideType::Oppenent, 0);
    }
    // Taken before the frame in which the flow learns of the end, so the measured wait includes
    // that frame; the tolerance of 0.08 s is four frames.
    const float endedAt = engine::Time::time();
    s.frames(1);  // the ball reports the end in its update
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(s.flow->isFinished());
    EXPECT_EQ(s.ui->endPlayUiCalls, 1);
    EXPECT_FALSE(s.marks->gameObject().activeSelf());
    s.frames(25);  // 0.5 s: the music has stopped, no result yet
    EXPECT_EQ(SoundManager::instance()->currentPlaying(), SoundManager::LoopingAudio::None);
    EXPECT_TRUE(s.ui->results.empty());
    // With the 26 frames before, this makes 76 frames or 1.52 s, well past the result, so a second
    // result or a repeated end call would show up here.
    s.frames(50);
    EXPECT_EQ(s.ui->endPlayUiCalls, 1);  // FinishPlay came every frame and acted once
    ASSERT_EQ(s.ui->results.size(), 1u);
    const RecordingPlayUi::Result& r = s.ui->results[0];
    EXPECT_EQ(r.lv, 4);
    EXPECT_EQ(r.end, c.expected);
    EXPECT_EQ(r.gainedGold, 4);
    EXPECT_EQ(r.totalGold, 4);                   // no progress store: this play's gold is the total
    EXPECT_NEAR(r.time - endedAt, 1.1f, 0.08f);  // give or take the frames around the waits
    const auto result = log.named("result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_TRUE(has(result[0], std::string("\"level\":4,\"end\":\"") +
                                   (c.expected == End::Goalin    ? "Goalin"
                                    : c.expected == End::OutLine ? "OutLine"
                                                                 : "BallLose") +
                                   "\",\"gained_gold\":4,\"score\":3002"))
        << result[0];
  }
}

TEST_F(PlayFlow, StateAtTheEndOfTheSequenceDecidesTheResult) {
  PlayScene s(w, 1);
  s.frames(1);
  s.ball->isPlayStarted(true);
  s.ball->DoInformOutLined();
  s.frames(10);
  // Comes 0.2 s into the end sequence, before the result is shown at about 1.1 s. The result is
  // read from the ball's state at that later moment, so the play counts as lost and not as out.
  s.ball->DoOwnBall(UnitSideType::Oppenent, 0);  // taken after the play had ended
  s.frames(60);
  ASSERT_EQ(s.ui->results.size(), 1u);
  EXPECT_EQ(s.ui->results[0].end, End::BallLose);
}

}  // namespace
