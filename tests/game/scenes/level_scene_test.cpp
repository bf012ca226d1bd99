// The level scene as built: the pieces other parts check against each other must agree (drawn
// lines and the out test, posts and the goal test, the ball on the pitch surface), and the
// opponents a level places are built, placed and overridden.
#include "game/scenes/level_scene.h"

#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render_components.h"
#include "engine/storage/storage.h"
#include "game/match/ball.h"
#include "game/match/goal_post.h"
#include "game/match/play_flow.h"
#include "game/playscreen/play_ui.h"
#include "game/scenes/build_list.h"
#include "game/services/data_mr.h"
#include "game/units/opp_unit1.h"
#include "game/units/player_unit.h"
#include "game/units/unit_a.h"
#include "tests/game/scenario/play_test_context.h"

using engine::Vec3;

namespace {

int lastShippedLevel() {
  int last = 0;
  for (int n = 1; n <= kLevelCount; ++n)
    if (!engine::Resources::find(levelResourcePath(n)).empty()) last = n;
  return last;
}

float leftEdge(engine::GameObject* g) {
  return g->transform().position().x - g->transform().localScale().x * 0.5f;
}
float rightEdge(engine::GameObject* g) {
  return g->transform().position().x + g->transform().localScale().x * 0.5f;
}
float nearEdge(engine::GameObject* g) {
  return g->transform().position().z - g->transform().localScale().z * 0.5f;
}
float farEdge(engine::GameObject* g) {
  return g->transform().position().z + g->transform().localScale().z * 0.5f;
}

}  // namespace

// Level 3 has its own pitch size (110 x 56), so nothing here can pass on the defaults.
TEST(LevelScene, TheLinesAreWhereTheBallCallsTheBallOut) {
  PlayTestContext ctx(3);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.step();
  BallCS& ball = ctx.ball();
  EXPECT_FLOAT_EQ(ball.fieldEndLeftPosX(), -28.0f);
  EXPECT_FLOAT_EQ(ball.fieldEndPosZ(), -18.0f + 110.0f);
  // Inner edges of the lines on the pitch boundary that the out test uses.
  EXPECT_NEAR(rightEdge(ctx.object("LeftLine")), ball.fieldEndLeftPosX(), 1e-4f);
  EXPECT_NEAR(leftEdge(ctx.object("RightLine")), ball.fieldEndRightPosX(), 1e-4f);
  EXPECT_NEAR(farEdge(ctx.object("BottumLine")), ball.fieldStartPosZ(), 1e-4f);
  EXPECT_NEAR(nearEdge(ctx.object("GoalLine")), ball.fieldEndPosZ(), 1e-4f);
  EXPECT_NEAR(ctx.object(level_scene::kGoal)->transform().position().z, ball.fieldEndPosZ(), 1e-4f);
  // The ball lies on the pitch surface.
  EXPECT_NEAR(ball.ballRadius(), level_scene::kBallRadius, 1e-6f);
  EXPECT_NEAR(ball.curruntPosition().y, ball.fieldGroudPosY + ball.ballRadius(), 1e-4f);
  EXPECT_NEAR(ctx.ui().groundPosY, ball.fieldGroudPosY, 1e-6f);
}

TEST(LevelScene, ThePostsStandWhereTheGoalEnds) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  for (const char* name : {"LeftPost", "RightPost"}) {
    engine::GameObject* post = ctx.object(name);
    ASSERT_NE(post, nullptr) << name;
    auto* c = post->getComponent<engine::CapsuleCollider>();
    ASSERT_NE(c, nullptr) << name << " is solid";
    EXPECT_EQ(post->getComponent<engine::RigidBody>(), nullptr) << "a post does not move";
    EXPECT_FALSE(c->isTrigger);
    EXPECT_GT(c->bounciness, 0.5f);
    float inner = std::fabs(post->transform().position().x) - c->radius;
    EXPECT_NEAR(inner, GoalPostCS::GOALPOST_HALF_WIDTH, 1e-4f) << name;
  }
  auto* bar = ctx.object("Crossbar");
  ASSERT_NE(bar, nullptr);
  EXPECT_NEAR(bar->transform().position().y - ctx.object(level_scene::kGoal)->transform().position().y,
              GoalPostCS::GOALPOST_HEIGHT, 1e-4f);
}

TEST(LevelScene, FixedSpotsAndTheMainCamera) {
  PlayTestContext ctx(3);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.step();
  // Level 3 places unit 1 at (-12, 30) and unit 2 at (12, 44).
  EXPECT_EQ(ctx.unit(1)->unitPositioning(), UnitACS::PositioningType::None);
  EXPECT_EQ(ctx.unit(1)->mainBehaviour(), UnitACS::BehaviourType::Sticked);
  EXPECT_NEAR(ctx.unit(1)->unitPos().x, -12.0f, 1e-4f);
  EXPECT_NEAR(ctx.unit(2)->unitPos().z, 44.0f, 1e-4f);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->gameObject().compareTag("MainCamera"));
  // High behind the ball, looking up the pitch and down onto it.
  Vec3 f = cam->transform().forward();
  EXPECT_GT(f.z, 0.7f);
  EXPECT_LT(f.y, -0.3f);
  EXPECT_LT(cam->transform().position().z, ctx.ball().curruntPosition().z);
}

TEST(LevelScene, OpponentsArePlacedTaggedAndOverridden) {
  auto ctx = PlayTestContext::fromJson(R"({"lvNum": 5, "ball": {"position": [0, 0.1, 0]},
      "opponents": [ {"kind": "OppUnit1CS", "position": [4, 0, 25], "facingY": 160,
                      "fields": {"unitLeapSpeed": 12.5}},
                     {"kind": "GoalKeeperCS", "position": [0, 0, 79]} ]})");
  ASSERT_TRUE(ctx && ctx->built()) << (ctx ? ctx->buildError() : "");
  ctx->step();
  auto enemies = ctx->world().findWithTag("Enemy");
  ASSERT_EQ(enemies.size(), 2u);
  EXPECT_EQ(ctx->ball().enemyCount(), 2) << "the ball collected both";
  EXPECT_EQ(enemies[0]->transform().position(), Vec3(4.0f, 0.0f, 25.0f));
  EXPECT_NEAR(engine::math::yawDegrees(enemies[0]->transform().rotation()), 160.0f, 0.01f);
  EXPECT_EQ(ctx->ball().TakeEnemyUnitCs(1)->unitType(), UnitCharType::GoalKeeper);
  auto* orc = enemies[0]->getComponent<OppUnit1CS>();
  ASSERT_NE(orc, nullptr);
  EXPECT_FLOAT_EQ(orc->unitLeapSpeed, 12.5f);
}

TEST(BuildList, TheResultButtonsLoadTheNextLevel) {
  PlayTestContext ctx(1);
  ASSERT_TRUE(ctx.built());
  ctx.runFrames(5);
  ctx.tapPitch(0.0f, 84.0f);
  ASSERT_TRUE(ctx.runUntil([&] { return ctx.count("result") > 0; }, 6.0f));
  ctx.step();
  engine::Vec2 next = ctx.pixelOfControl("NextBtn");
  ctx.mouseDown(next);
  ctx.step();
  ctx.mouseUp(next);
  ctx.step();
  EXPECT_EQ(ctx.world().currentScene(), sceneOfLevel(2));
  EXPECT_EQ(ctx.last("scene_loaded")->at("level"), 2);
  EXPECT_EQ(ctx.flow().lvNum, 2);
}

// The next-level button is there only when the next level has a file.
TEST(BuildList, TheLastShippedLevelOffersNoNextLevel) {
  for (int level : {1, lastShippedLevel()}) {
    PlayTestContext ctx(level);
    ASSERT_TRUE(ctx.built()) << ctx.buildError();
    engine::GameObject* group = ctx.ui().go_resultGroup.get();
    ASSERT_NE(group, nullptr);
    engine::Transform* box = group->transform().find("ResultBox");
    ASSERT_NE(box, nullptr);
    engine::Transform* row = box->find("ButtonRow");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->find("ReplayBtn"), nullptr);
    engine::Transform* next = row->find("NextBtn");
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().activeSelf(), level < lastShippedLevel()) << "level " << level;
  }
}
