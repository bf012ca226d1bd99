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
#include "game/app/build_list.h"
#include "game/match/ball.h"
#include "game/match/goal_post.h"
#include "game/match/play_flow.h"
#include "game/playscreen/play_ui.h"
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
    EXPECT_GT(c->bounciness(), 0.5f);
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

// The stadium is only drawn: nothing of it may stand where the play runs, or be met by the ball,
// or the play would change with it. The crowd is many copies in a few sets.
TEST(LevelScene, TheStadiumStandsOffThePitchAndHasNoBody) {
  PlayTestContext ctx(3);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.step();
  BallCS& ball = ctx.ball();
  engine::GameObject* stadium = ctx.object("Stadium");
  ASSERT_NE(stadium, nullptr);
  size_t copies = 0, sets = 0, boxes = 0;
  std::vector<engine::Transform*> todo{&stadium->transform()};
  while (!todo.empty()) {
    engine::Transform* t = todo.back();
    todo.pop_back();
    for (engine::Transform* c : t->children()) todo.push_back(c);
    engine::GameObject& g = t->gameObject();
    EXPECT_EQ(g.getComponent<engine::Collider>(), nullptr) << g.name();
    EXPECT_EQ(g.getComponent<engine::RigidBody>(), nullptr) << g.name();
    // Everything lies beyond a side line or beyond the goal line, with room for the ball to cross.
    auto offThePitch = [&](Vec3 lo, Vec3 hi) {
      return hi.x < ball.fieldEndLeftPosX() - 2.0f || lo.x > ball.fieldEndRightPosX() + 2.0f ||
             lo.z > ball.fieldEndPosZ() + 4.0f;
    };
    const Vec3 p = g.transform().position();
    if (auto* m = g.getComponent<engine::MeshRenderer>()) {
      ++boxes;
      EXPECT_TRUE(offThePitch(p - 0.5f * m->size, p + 0.5f * m->size))
          << g.name() << " at " << p.x << "," << p.z;
    }
    if (auto* r = g.getComponent<engine::InstancedMeshRenderer>()) {
      ++sets;
      copies += r->instances().size();
      EXPECT_TRUE(offThePitch(p + r->boundsMin(), p + r->boundsMax()))
          << g.name() << " at " << p.x << "," << p.z;
    }
  }
  EXPECT_GE(boxes, 4u) << "boards and stands";
  EXPECT_GT(copies, 500u);
  EXPECT_LT(sets, copies / 10) << "the crowd is drawn in sets, not one by one";
}

// Where ground pieces lie over one another only one is drawn: the ground around the pitch leaves
// out the pitch, with its edge under the lines so no gap can show between them.
TEST(LevelScene, TheGroundAroundThePitchLeavesThePitchOut) {
  PlayTestContext ctx(3);
  ASSERT_TRUE(ctx.built()) << ctx.buildError();
  ctx.step();
  BallCS& ball = ctx.ball();
  engine::GameObject* apron = ctx.object("PitchGround");
  ASSERT_NE(apron, nullptr);
  auto* look = apron->getComponent<engine::MeshRenderer>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->shape, engine::MeshShape::Plane);
  EXPECT_TRUE(look->ground);
  const Vec3 c = apron->transform().position() + look->offset;
  const float holeLeft = c.x + look->hole.x * look->size.x, holeRight = c.x + look->hole.z * look->size.x;
  const float holeNear = c.z + look->hole.y * look->size.z, holeFar = c.z + look->hole.w * look->size.z;
  // Inside the pitch, but by less than a line's width.
  for (float inset : {holeLeft - ball.fieldEndLeftPosX(), ball.fieldEndRightPosX() - holeRight,
                      holeNear - ball.fieldStartPosZ(), ball.fieldEndPosZ() - holeFar}) {
    EXPECT_GT(inset, 0.0f);
    EXPECT_LT(inset, 0.28f);
  }
}
