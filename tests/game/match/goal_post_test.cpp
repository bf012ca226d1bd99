// The goal post: goals, balls over a line, the goal effects and the layout tool.
#include "game/match/goal_post.h"

#include "match_test_support.h"

using engine::Vec3;

namespace {

// Default pitch with the ball created at the origin: x -30..30, z -18..82, ball radius 0.4.
class GoalPost : public MatchScene {
 protected:
  BallCS* ball = nullptr;
  GoalPostCS* post = nullptr;
  engine::GameObject* goal = nullptr;

  // The post gets its ball and goal references before flushAwake, so its first wake-up already
  // sees them. The goal's z of 82 is the far end of the default pitch.
  void SetUp() override {
    ball = &makeBall();
    goal = &w.createObject("Goal");
    goal->transform().setPosition(Vec3(0, -0.14f, 82));
    engine::GameObject& g = w.createObject("GoalPost");
    post = &g.addComponent<GoalPostCS>();
    post->go_ball = &ball->gameObject();
    post->tr_goalpost = &goal->transform();
    w.flushAwake();
  }
  // Sets the state and the cached position directly, without running a frame or moving the ball's
  // transform. The verdicts below therefore depend on the cached position, not on physics.
  void at(BallStateType s, Vec3 p) {
    BallCSTestAccess::setState(*ball, s);
    BallCSTestAccess::setCachedPosition(*ball, p);
  }
};

// When state and expected are equal, the check must leave the ball alone.
struct LineCase {
  const char* name;
  BallStateType state;
  Vec3 pos;
  BallStateType expected;
};

TEST_F(GoalPost, GoalAndLineTable) {
  using S = BallStateType;
  // Two different rules meet here. A goal needs the ball's centre at z 82 or beyond and strictly
  // less than 7 from the goal's middle. A ball is out only once its whole radius has crossed: 82 +
  // 0.4 = 82.4, so 82.39 stays in play and 82.41 is out. An opponent's kick can score but is not
  // called out over a touch line, and the last three rows keep their state wherever the ball lies.
  const LineCase cases[] = {
      {"centre on the goal line just inside the post", S::PlayerKicked, {6.99f, 0, 82}, S::GoalIn},
      {"on the post's x: no goal", S::PlayerKicked, {7, 0, 82}, S::PlayerKicked},
      {"beside the post, wholly over the line", S::PlayerKicked, {7, 0, 82.41f}, S::OutLined},
      {"beside the post, still touching the line", S::PlayerKicked, {7, 0, 82.39f}, S::PlayerKicked},
      {"left side of the goal", S::PlayerKicked, {-6.99f, 0, 85}, S::GoalIn},
      {"carried in by a player", S::PlayersOwned, {0, 0, 82}, S::GoalIn},
      {"knocked in by an opponent", S::OppKicked, {0, 0, 83}, S::GoalIn},
      {"knocked over a touch line by an opponent", S::OppKicked, {-31, 0, 10}, S::OppKicked},
      {"half over the left touch line", S::PlayerKicked, {-30.39f, 0, 10}, S::PlayerKicked},
      {"wholly over the left touch line", S::PlayerKicked, {-30.41f, 0, 10}, S::OutLined},
      {"wholly over the right touch line", S::PlayersOwned, {30.41f, 0, 10}, S::OutLined},
      {"wholly over the bottom line", S::PlayerKicked, {0, 0, -18.41f}, S::OutLined},
      {"touching the bottom line", S::PlayerKicked, {0, 0, -18.39f}, S::PlayerKicked},
      {"already in the goal", S::GoalIn, {40, 0, 90}, S::GoalIn},
      {"already out", S::OutLined, {0, 0, 90}, S::OutLined},
      {"taken by an opponent", S::OppOwned, {0, 0, 90}, S::OppOwned},
  };
  for (const LineCase& c : cases) {
    // Both values are set again for each row, so a GoalIn left by one row cannot decide the next.
    at(c.state, c.pos);
    post->VerifyGoalInAndLineOver();
    EXPECT_EQ(ball->currState(), c.expected) << c.name;
  }
}

TEST_F(GoalPost, GoalIsMeasuredFromTheGoalsOwnCentre) {
  // A ball started off centre: the layout tool puts the goal over the ball's x, and the goal's
  // span follows it (it once stayed at x = 0, so a shot into the drawn goal was out).
  engine::World local;
  engine::GameObject& g = local.createObject("Ball");
  g.transform().setPosition(Vec3(10, 0, 0));
  g.addComponent<engine::SphereCollider>().radius = 0.4f;
  g.addComponent<BallCS>();
  engine::GameObject& goalGo = local.createObject("Goal");
  GoalPostCS& p = local.createObject("GoalPost").addComponent<GoalPostCS>();
  p.go_ball = &g;
  p.tr_goalpost = &goalGo.transform();
  // Runs before flushAwake and with only the ball and goal wired, so the layout has to work on a
  // post that is not awake and lacks its other transforms.
  p.DoPffPlayResetField();
  local.flushAwake();
  ASSERT_FLOAT_EQ(goalGo.transform().position().x, 10.0f);
  struct Case {
    float x, z;
    bool goal;
  };
  // With the middle at x = 10 the span is 3 to 17, ends excluded: 3.01 is 6.99 away and scores, 3
  // is exactly 7 away and does not. x = -6.5 would score only if the goal were still centred on 0.
  for (const Case c : {Case{10, 82, true}, Case{3.01f, 82, true}, Case{16.99f, 82, true}, Case{3, 82, false},
                       Case{17, 82, false}, Case{-6.5f, 82, false}, Case{10, 81.99f, false}})
    EXPECT_EQ(p.CheckGoalIn(Vec3(c.x, 0, c.z)), c.goal) << "x " << c.x << " z " << c.z;
}

TEST_F(GoalPost, GoalEffectsAppearOneFrameLater) {
  int effects = 0;
  // The builder runs once for each copy made, not when the prefab is loaded, so the counter tells
  // how many effects have appeared.
  w.registerPrefab("FX/Goal", [&effects](engine::GameObject& g) {
    ++effects;
    g.setTag("GoalFx");
  });
  post->GO_goalinEffect = w.loadPrefab("FX/Goal");
  EventLog log;
  at(BallStateType::PlayerKicked, Vec3(0, 0, 82.5f));
  post->VerifyGoalInAndLineOver();
  EXPECT_EQ(ball->currState(), BallStateType::GoalIn);
  // The state changes within the call, but the effects wait for the next frame.
  EXPECT_EQ(effects, 0);
  frames(1);
  ASSERT_EQ(effects, 2);
  frames(3);  // the goal is reported once: the state stops the check
  EXPECT_EQ(effects, 2);
  EXPECT_EQ(log.named("goal").size(), 1u);
  const auto fx = w.findWithTag("GoalFx");
  ASSERT_EQ(fx.size(), 2u);
  // The effects stand 2.8 either side of the goal's middle and 2 behind its line (82 + 2 = 84),
  // not at the ball's z of 82.5.
  expectNear(fx[0]->transform().position(), Vec3(2.8f, 4, 84));
  expectNear(fx[1]->transform().position(), Vec3(-2.8f, 4, 84));
}

TEST_F(GoalPost, WithoutABallNothingHappens) {
  GoalPostCS& lonely = w.createObject("Lonely").addComponent<GoalPostCS>();
  w.flushAwake();
  // This position would be a goal for a wired post. No frame runs afterwards, so the fixture's own
  // post cannot change the state either.
  at(BallStateType::PlayerKicked, Vec3(0, 0, 90));
  lonely.VerifyGoalInAndLineOver();
  EXPECT_EQ(ball->currState(), BallStateType::PlayerKicked);
  EXPECT_FALSE(lonely.CheckGoalIn(Vec3(0, 0, 90)));
}

TEST_F(GoalPost, LayoutToolDrawsTheLinesOnTheBallsPitchBounds) {
  engine::World local;
  engine::GameObject& b = local.createObject("Ball");
  b.transform().setPosition(Vec3(2, 0, 10));
  b.addComponent<engine::SphereCollider>().radius = 0.4f;
  BallCS& pitchBall = b.addComponent<BallCS>();
  GoalPostCS& p = local.createObject("GoalPost").addComponent<GoalPostCS>();
  auto make = [&local](const char* name) { return &local.createObject(name).transform(); };
  p.go_ball = &b;
  p.tr_goalpost = make("Goal");
  p.tr_field = make("Field");
  p.tr_bottumLine = make("Bottum");
  p.tr_goalLine = make("GoalLine");
  p.tr_leftLine = make("Left");
  p.tr_rightLine = make("Right");
  p.tr_goalPostGround = make("Ground");
  p.tr_outsideBelow = make("Below");
  local.flushAwake();

  p.DoPffPlayResetField();
  const float half = 0.14f;  // half a line's width
  // Each line lies just outside the pitch with its inner edge on the bound. With the ball at x = 2
  // the left bound is -28, so the line's centre is at -28.14.
  EXPECT_NEAR(p.tr_leftLine->position().x + half, pitchBall.fieldEndLeftPosX(), 1e-4f);
  EXPECT_NEAR(p.tr_rightLine->position().x - half, pitchBall.fieldEndRightPosX(), 1e-4f);
  EXPECT_NEAR(p.tr_bottumLine->position().z + half, pitchBall.fieldStartPosZ(), 1e-4f);
  EXPECT_NEAR(p.tr_goalLine->position().z - half, pitchBall.fieldEndPosZ(), 1e-4f);
  expectNear(p.tr_leftLine->localScale(), Vec3(0.28f, 1, 100));
  // The goal line also covers both corners: 60 + 2 * 0.28 = 60.56.
  expectNear(p.tr_goalLine->localScale(), Vec3(60.56f, 1, 0.28f));
  expectNear(p.tr_field->position(), Vec3(2, -0.14f, 42));
  expectNear(p.tr_field->localScale(), Vec3(60, 1, 100));
  expectNear(p.tr_goalpost->position(), Vec3(2, -0.14f, 92));
  // The ground starts where the goal line's stripe ends: 92 + 0.28, plus half its depth of 4,
  // gives 94.28.
  expectNear(p.tr_goalPostGround->position(), Vec3(2, -0.18f, 94.28f));
  expectNear(p.tr_goalPostGround->localScale(), Vec3(60, 1, 4));
  expectNear(p.tr_outsideBelow->position(), Vec3(2, -1.14f, -33));
  // The tool lifts the ball from y = 0 to 0.1 but keeps its x and z, from which the pitch is
  // measured.
  expectNear(b.transform().position(), Vec3(2, 0.1f, 10));
}

}  // namespace
