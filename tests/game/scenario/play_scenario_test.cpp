// Plays real level scenes with scripted and direct input: the first touch, aiming, kicks, passes,
// gold, goals, balls over each line, pause and resume, and a rebound off a post.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/match/goal_post.h"
#include "game/match/kick_line_mark.h"
#include "game/match/play_flow.h"
#include "game/playscreen/play_ui.h"
#include "game/scenes/level_scene.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"

using engine::Vec3;
using Behaviour = UnitACS::BehaviourType;

namespace {

float horizontalDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool ownedBy(const PlayTestContext& ctx, int unit) {
  return ctx.ball().currState() == BallStateType::PlayersOwned && ctx.ball().ownedUnitIndex() == unit &&
         ctx.unit(unit)->mainBehaviour() == Behaviour::BallOwned;
}

// A level 1 pitch without fixed spots or opponents, at another level number.
std::string plainLevel(int lvNum) {
  return "{\"lvNum\": " + std::to_string(lvNum) + ", \"ball\": {\"position\": [0, 0.1, 0]}}";
}

}  // namespace

TEST(PlayScenario, FirstTouchStartsThePlay) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(20);
  EXPECT_EQ(ctx.ui().currentState(), PlayingState::InputReady);
  EXPECT_FALSE(ctx.ball().isPlayStarted());
  EXPECT_EQ(ctx.count("play_started"), 0);
  ASSERT_NE(ctx.object("TipMsg"), nullptr);  // the tip waits for the first touch
  // The play screen's pause button and gold label are up before the first touch.
  EXPECT_NE(ctx.object("PauseBtn"), nullptr);
  EXPECT_NE(ctx.object("GoldLbl"), nullptr);

  ctx.mouseDown(ctx.pixelOfPitch(6.0f, 20.0f));
  ctx.step();
  EXPECT_EQ(ctx.ui().currentState(), PlayingState::InputStarted);
  EXPECT_TRUE(ctx.ball().isPlayStarted());
  EXPECT_EQ(ctx.count("play_started"), 1);
  EXPECT_EQ(ctx.object("TipMsg"), nullptr);
  EXPECT_NE(ctx.object("PauseBtn"), nullptr);
  EXPECT_NE(ctx.object("GoldLbl"), nullptr);
}

TEST(PlayScenario, HoldingShowsTheAimAndReleaseKicks) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runSeconds(2.0f);  // the camera settles behind the ball, so a still mouse is a still point
  const Vec3 point(8.0f, 0.0f, 22.0f);
  const engine::Vec2 px = ctx.pixelOfPitch(point.x, point.z);
  ctx.mouseDown(px);
  ctx.runFrames(12);  // held: the holder turns toward the point and waits

  auto* line = ctx.object(level_scene::kKickLine)->getComponent<engine::LineRenderer>();
  engine::GameObject* sign = ctx.object("DestSign");
  ASSERT_NE(line, nullptr);
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(line->lineEnabled);
  EXPECT_NEAR(line->points[1].x, point.x, 0.05f);
  EXPECT_NEAR(line->points[1].z, point.z, 0.05f);
  EXPECT_NEAR(line->points[0].x, ctx.ball().cachedPosition().x, 0.05f);
  EXPECT_NEAR(line->points[0].z, ctx.ball().cachedPosition().z, 0.05f);
  EXPECT_NEAR(sign->transform().position().x, point.x, 0.05f);
  EXPECT_NEAR(sign->transform().position().z, point.z, 0.05f);
  EXPECT_EQ(ctx.count("kick"), 0);
  PlayerUnitCS* holder = ctx.unit(0);
  EXPECT_EQ(holder->mainBehaviour(), Behaviour::BallOwned);
  EXPECT_EQ(holder->subBehaviour(), Behaviour::InControlling);
  // The holder has turned toward the point while the finger is held.
  Vec3 toPoint = engine::math::normalized(engine::math::horizontal(point - holder->unitPos()));
  EXPECT_GT(glm::dot(holder->unitForward(), toPoint), 0.9f);

  ctx.mouseUp(px);
  ctx.step();
  // The line and the sign vanish in the release frame; the kick follows once the holder faces.
  EXPECT_FALSE(line->lineEnabled);
  EXPECT_LT(sign->transform().position().y, -4.0f);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("kick") > 0; }, 1.0f));
  auto kick = *ctx.first("kick");
  EXPECT_EQ(kick["side"], "Players");
  EXPECT_EQ(kick["unit"], 0);
  EXPECT_NEAR(kick["dist"].get<float>(), horizontalDistance(point, holder->unitPos()), 0.2f);
  EXPECT_EQ(ctx.ball().currState(), BallStateType::PlayerKicked);
}

// The ball runs along the ground at the kick's speed, without losing any to friction, and stops
// dead once it has covered the kick's distance.
TEST(PlayScenario, AKickKeepsItsSpeedUntilItsDistanceIsUsed) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(5);
  ctx.tapPitch(2.0f, 30.0f);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("kick") > 0; }, 1.0f));
  BallCS& ball = ctx.ball();
  const float dist = ctx.first("kick")->at("dist").get<float>();
  const float speed = dist * 0.8f + 18.0f;
  const Vec3 dest = ball.kickedBallDestPos();
  const float restY = ball.fieldGroudPosY + level_scene::kBallRadius;

  int flying = 0;
  while (ball.currState() == BallStateType::PlayerKicked && ball.distTokickDest() > 0.0f && flying < 300) {
    ctx.step();
    ++flying;
    if (ball.distTokickDest() > 1.0f) {
      ASSERT_NEAR(engine::math::length(engine::math::horizontal(ball.cachedVelocity())), speed, speed * 0.01f)
          << "frame " << flying;
      ASSERT_NEAR(ball.cachedPosition().y, restY, 0.03f) << "the ball hopped in frame " << flying;
    }
  }
  ASSERT_EQ(ball.currState(), BallStateType::PlayerKicked);
  EXPECT_LE(ball.distTokickDest(), 0.0f);
  // The distance is counted by frames and the ball moves by physics steps: it stops within one
  // step's travel of the destination.
  EXPECT_LT(horizontalDistance(ball.curruntPosition(), dest), speed * 0.02f + 0.05f);
  ctx.step();
  EXPECT_LT(engine::math::length(ball.cachedVelocity()), 0.01f);
  EXPECT_NEAR(flying * ctx.frameTime(), dist / speed, 0.05f);
}

TEST(PlayScenario, TheReceiverIsChosenRunsAndCatches) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(30);
  PlayerUnitCS* mate = ctx.unit(1);
  const Vec3 p = mate->unitPos();
  const Vec3 target(p.x + 2.0f, 0.0f, p.z + 5.0f);
  ctx.tapPitch(target.x, target.z);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("kick") > 0; }, 1.0f));
  EXPECT_EQ(mate->mainBehaviour(), Behaviour::ReadyRecieve);
  EXPECT_NE(ctx.unit(2)->mainBehaviour(), Behaviour::ReadyRecieve);

  const float before = horizontalDistance(mate->unitPos(), ctx.ball().kickedBallDestPos());
  ctx.runSeconds(0.25f);
  EXPECT_LT(horizontalDistance(mate->unitPos(), ctx.ball().kickedBallDestPos()), before - 1.0f)
      << "runs to the spot";

  ASSERT_TRUE(ctx.runUntil([&] { return ownedBy(ctx, 1); }, 4.0f));
  auto pass = ctx.first("pass_received");
  ASSERT_TRUE(pass);
  EXPECT_EQ((*pass)["unit"], 1);
  EXPECT_EQ((*pass)["from"], 0);
  EXPECT_EQ((*pass)["score"], 1);
  EXPECT_EQ(ctx.flow().score(), 1);
  EXPECT_EQ(ctx.count("gold"), 0);  // level 1 pays no gold
}

// Passes back and forth until `passes` have been received; each pass is aimed at the team-mate
// that stands farthest across the pitch from the holder.
void playPasses(PlayTestContext& ctx, int passes) {
  int guard = 0;
  while (ctx.count("pass_received") < passes && guard++ < passes * 3) {
    BallCS& ball = ctx.ball();
    ASSERT_TRUE(ctx.runUntil(
        [&] {
          return ball.currState() == BallStateType::PlayersOwned &&
                 ctx.unit(ball.ownedUnitIndex())->mainBehaviour() == Behaviour::BallOwned;
        },
        6.0f))
        << "after " << ctx.count("pass_received") << " passes";
    ctx.runFrames(3);
    int holder = ball.ownedUnitIndex();
    int target = -1;
    float best = -1.0f;
    for (int i = 0; i < BallCS::P_U_COUNT; ++i) {
      if (i == holder) continue;
      float across = std::fabs(ctx.unit(i)->unitPos().x - ctx.unit(holder)->unitPos().x);
      if (across > best) best = across, target = i;
    }
    Vec3 t = ctx.unit(target)->unitPos();
    ctx.tapPitch(t.x, t.z);
    ASSERT_TRUE(ctx.runUntil([&] { return ball.currState() == BallStateType::PlayerKicked; }, 2.0f));
    ASSERT_FALSE(ball.isPlayEnded());
  }
}

struct GoldCase {
  int level;
  int passes;
  int paidPasses;
  int goldPerPass;
};

class PlayGold : public ::testing::TestWithParam<GoldCase> {};

TEST_P(PlayGold, EveryPassScoresAndPaysUpToTheLevelsCap) {
  const GoldCase c = GetParam();
  auto ctx = PlayTestContext::fromJson(plainLevel(c.level));
  ASSERT_TRUE(ctx && ctx->built());
  ctx->runFrames(10);
  playPasses(*ctx, c.passes);
  ASSERT_EQ(ctx->count("pass_received"), c.passes);
  EXPECT_EQ(ctx->flow().score(), c.level * 1000 - 1000 + c.passes);
  auto gold = ctx->events("gold");
  ASSERT_EQ(static_cast<int>(gold.size()), c.paidPasses);
  for (size_t i = 0; i < gold.size(); ++i) {
    EXPECT_EQ(gold[i]["amount"], c.goldPerPass);
    EXPECT_EQ(gold[i]["gained"], c.goldPerPass * static_cast<int>(i + 1));
  }
  EXPECT_EQ(ctx->flow().gainedGold(), c.paidPasses * c.goldPerPass);
  ctx->runFrames(2);  // the label is rewritten every second frame
  auto* label = ctx->object("GoldAmount")->getComponent<engine::UiText>();
  EXPECT_EQ(label->text, std::to_string(c.paidPasses * c.goldPerPass));
}

INSTANTIATE_TEST_SUITE_P(Caps, PlayGold,
                         ::testing::Values(GoldCase{2, 13, 12, 1},   // 12 paid passes at level 2
                                           GoldCase{30, 41, 40, 10}  // 40 paid passes at level 30
                                           ));

TEST(PlayScenario, AGoalEndsThePlayAndTheResultFollowsAbout1_1sLater) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(5);
  ctx.tapPitch(0.0f, 84.0f);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("result") > 0; }, 6.0f));
  auto goal = ctx.first("goal");
  ASSERT_TRUE(goal);
  EXPECT_EQ(ctx.ball().currState(), BallStateType::GoalIn);
  EXPECT_EQ(ctx.count("out_line"), 0);
  auto result = *ctx.first("result");
  EXPECT_EQ(result["end"], "Goalin");
  EXPECT_EQ(result["level"], 1);
  EXPECT_EQ(result["score"], 0);
  const float wait = result["t"].get<float>() - (*goal)["t"].get<float>();
  EXPECT_NEAR(wait, 1.1f, 0.06f);
  EXPECT_NE(ctx.object("ResultGroup"), nullptr) << "the result group opens";
  EXPECT_EQ(ctx.object("PauseBtn"), nullptr);
  EXPECT_EQ(ctx.ui().currentState(), PlayingState::End);
  // The ball stays in the goal: the net stops it.
  ctx.runSeconds(1.0f);
  EXPECT_GE(ctx.ball().curruntPosition().z, ctx.ball().fieldEndPosZ());
  EXPECT_LE(ctx.ball().curruntPosition().z, ctx.ball().fieldEndPosZ() + 4.5f);
}

struct LineCase {
  const char* line;
  float x, z;
  // The bottom line lies behind the camera: the ball gets there by dribbles backward, each to
  // the lowest point of the screen, a few units behind the holder.
  bool dribbleBack = false;
};

class PlayOutLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(PlayOutLine, ABallOverTheLineEndsThePlay) {
  const LineCase c = GetParam();
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(5);
  if (!c.dribbleBack) {
    ctx.tapPitch(c.x, c.z);
  } else {
    const engine::Vec2 low(ctx.world().input().screenWidth() * 0.5f,
                           ctx.world().input().screenHeight() - 4.0f);
    for (int i = 0; i < 12 && ctx.count("out_line") == 0; ++i) {
      ctx.runUntil([&] { return ownedBy(ctx, ctx.ball().ownedUnitIndex()) || ctx.count("out_line") > 0; },
                   4.0f);
      if (ctx.count("out_line") > 0) break;
      ctx.mouseDown(low);
      ctx.step();
      ctx.mouseUp(low);
      ctx.step();
      ctx.runUntil([&] { return ctx.ball().currState() != BallStateType::PlayersOwned; }, 2.0f);
    }
    EXPECT_EQ(ctx.count("pass_received"), 0) << "every dribble came back to the same unit";
  }
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("out_line") > 0; }, 5.0f)) << c.line;
  BallCS& ball = ctx.ball();
  EXPECT_EQ(ball.currState(), BallStateType::OutLined);
  // The whole ball is beyond the line that it crossed.
  const Vec3 p = ball.cachedPosition();
  const float r = ball.ballRadius();
  const bool beyond = p.x + r < ball.fieldEndLeftPosX() || p.x - r > ball.fieldEndRightPosX() ||
                      p.z + r < ball.fieldStartPosZ() || p.z - r > ball.fieldEndPosZ();
  EXPECT_TRUE(beyond) << c.line << " at " << p.x << ", " << p.z;
  const float outAt = ctx.first("out_line")->at("t").get<float>();
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("result") > 0; }, 2.0f));
  auto result = *ctx.first("result");
  EXPECT_EQ(result["end"], "OutLine");
  EXPECT_NEAR(result["t"].get<float>() - outAt, 1.1f, 0.06f);
  EXPECT_EQ(ctx.count("goal"), 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, PlayOutLine,
                         ::testing::Values(LineCase{"left", -40.0f, 10.0f}, LineCase{"right", 40.0f, 10.0f},
                                           LineCase{"goal line beside the goal", 20.0f, 90.0f},
                                           LineCase{"bottom", 0.0f, 0.0f, true}),
                         [](const auto& info) {
                           std::string n = info.param.line;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

// A pause stops game time, physics and input; a resume gives back time at once but reads no
// input for one frame, so the click on the resume button is never a pass.
TEST(PlayScenario, PauseStopsTimeAndResumeSkipsOneFrameOfInput) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(30);
  Vec3 mate = ctx.unit(1)->unitPos();
  ctx.tapPitch(mate.x, mate.z + 3.0f);
  ASSERT_TRUE(ctx.runUntil([&] { return ownedBy(ctx, 1); }, 5.0f));
  ctx.runFrames(3);

  const engine::Vec2 pausePx = ctx.pixelOfControl("PauseBtn");
  ctx.mouseDown(pausePx);
  ctx.step();
  ASSERT_EQ(ctx.ui().currentState(), PlayingState::Paused);
  EXPECT_EQ(ctx.count("paused"), 1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_NE(ctx.object("PausePanel"), nullptr);
  ctx.mouseUp(pausePx);
  ctx.step();

  const float t0 = ctx.gameTime();
  const Vec3 u2 = ctx.unit(2)->unitPos();
  const Vec3 b0 = ctx.ball().curruntPosition();
  ctx.runFrames(30);
  EXPECT_EQ(ctx.gameTime(), t0);
  EXPECT_EQ(ctx.unit(2)->unitPos(), u2);
  EXPECT_EQ(ctx.ball().curruntPosition(), b0);

  const engine::Vec2 resumePx = ctx.pixelOfControl(level_scene::kResumeButton);
  ctx.mouseDown(resumePx);
  ctx.step();
  EXPECT_EQ(ctx.ui().currentState(), PlayingState::Paused) << "a button acts on release";
  ctx.mouseUp(resumePx);
  ctx.step();
  EXPECT_EQ(ctx.count("resumed"), 1);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(ctx.object("PausePanel"), nullptr);
  EXPECT_EQ(ctx.ui().currentState(), PlayingState::None);

  // The frame after the resume reads no input: a press there is lost, and so is its release.
  const Vec3 other = ctx.unit(2)->unitPos();
  const engine::Vec2 otherPx = ctx.pixelOfPitch(other.x, other.z);
  ctx.mouseDown(otherPx);
  ctx.step();
  EXPECT_EQ(ctx.ui().currentState(), PlayingState::InputStarted);
  EXPECT_NE(ctx.unit(1)->subBehaviour(), Behaviour::InControlling) << "the press was not taken";
  EXPECT_GT(ctx.gameTime(), t0) << "game time runs again";
  EXPECT_NE(ctx.unit(2)->unitPos(), u2);
  ctx.mouseUp(otherPx);
  ctx.runFrames(30);
  EXPECT_EQ(ctx.count("kick"), 1) << "only the first pass";
  EXPECT_TRUE(ownedBy(ctx, 1));

  // From then on input is read as usual.
  ctx.tapPitch(other.x, other.z);
  EXPECT_TRUE(ctx.runUntil([&] { return ctx.count("kick") == 2; }, 1.5f));
}

// A kick at a post comes back off it: the ball takes a new direction and a new distance from
// its speed after the bounce, and its kick clock restarts.
TEST(PlayScenario, AReboundOffAPostReaimsTheKick) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(5);
  // The right post: its inner edge stands where the goal ends.
  const float postX = GoalPostCS::GOALPOST_HALF_WIDTH + 0.12f;
  ctx.tapPitch(postX, ctx.ball().fieldEndPosZ());
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("kick") > 0; }, 1.5f));
  BallCS& ball = ctx.ball();
  const Vec3 firstDir = ball.kickedBallDir();
  const Vec3 firstDest = ball.kickedBallDestPos();
  ASSERT_GT(firstDir.z, 0.9f);

  bool reaimed = false;
  float sinceKick = 1e9f;
  for (int i = 0; i < 240 && !reaimed; ++i) {
    ctx.step();
    if (ball.currState() != BallStateType::PlayerKicked) break;
    if (horizontalDistance(ball.kickedBallDestPos(), firstDest) > 0.5f) {
      reaimed = true;
      sinceKick = ball.timeFromKicked();
    }
  }
  ASSERT_TRUE(reaimed) << "the ball never came off the post";
  EXPECT_LT(sinceKick, 0.05f) << "the kick clock restarts at the rebound";
  EXPECT_EQ(ctx.count("goal"), 0);
  // Away from the goal line: the new direction points back into the pitch (or the ball lost
  // so much speed that it rolls on without a distance).
  const Vec3 dir = ball.kickedBallDir();
  if (!engine::math::isZero(dir)) {
    EXPECT_LT(glm::dot(dir, firstDir), 0.95f);
    EXPECT_NEAR(engine::math::length(dir), 1.0f, 1e-3f);
  } else {
    EXPECT_EQ(ball.distTokickDest(), 0.0f);
  }
}

TEST(PlayScenario, TouchPlatformPassesWithAFinger) {
  PlayTestContext::Options o;
  o.touch = true;
  PlayTestContext ctx(1, o);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(30);
  Vec3 mate = ctx.unit(2)->unitPos();
  engine::Vec2 px = ctx.pixelOfPitch(mate.x, mate.z + 2.0f);
  ctx.touch(4, engine::TouchPhase::Began, px);
  ctx.step();
  EXPECT_EQ(ctx.count("play_started"), 1);
  ctx.runFrames(5);
  EXPECT_EQ(ctx.count("kick"), 0) << "nothing flies while the finger is down";
  ctx.touch(4, engine::TouchPhase::Ended, px);
  ctx.step();
  ASSERT_TRUE(ctx.runUntil([&] { return ownedBy(ctx, 2); }, 5.0f));
  EXPECT_EQ(ctx.first("pass_received")->at("unit"), 2);
}

// The levels without opponents (the first two) can be cleared with a shot from the start at the
// middle of the goal.
class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, CanBeCleared) {
  PlayTestContext ctx(GetParam());
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.runFrames(5);
  ctx.tapPitch(0.0f, ctx.ball().fieldEndPosZ() + 2.0f);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("result") > 0; }, 8.0f));
  EXPECT_EQ(ctx.first("result")->at("end"), "Goalin");
  EXPECT_EQ(ctx.first("result")->at("level"), GetParam());
  EXPECT_EQ(ctx.first("result")->at("score"), GetParam() * 1000 - 1000);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Values(1, 2));
