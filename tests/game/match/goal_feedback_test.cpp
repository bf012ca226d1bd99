// What a goal feels like: the net bulges where the ball hits it and settles back, confetti the
// camera sees bursts over the goal on a goal only, and the camera punches and comes back to
// exactly its own view. None of it touches the play.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/match/camera_punch.h"
#include "game/match/goal_net.h"
#include "game/playscreen/confetti.h"
#include "game/scenes/level_scene.h"
#include "tests/game/scenario/play_test_context.h"

using engine::Vec3;

namespace {

// A goal alone: 14.24 wide, 4 high, 4 deep, its line at z = 50.
struct Net {
  engine::World world;
  GoalNetCS* net = nullptr;
  engine::DynamicMesh* mesh = nullptr;
  Net() {
    engine::GameObject& g = world.createObject("Goal");
    g.transform().setPosition(Vec3(0.0f, 0.0f, 50.0f));
    mesh = &g.addComponent<engine::DynamicMesh>();
    net = &g.addComponent<GoalNetCS>();
    net->mesh_net = mesh;
    world.flushAwake();
  }
  void run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world.frame(1.0f / 60.0f);
  }
};

std::string file(const std::string& relative) {
  std::ifstream in(std::string(ORC_CONTENT_DIR) + "/../" + relative);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Level 3's known clearing play (a pass, then a shot past the goalkeeper), and a kick over the line.
std::unique_ptr<PlayTestContext> play(int level, const std::string& script) {
  auto ctx = std::make_unique<PlayTestContext>(level);
  ctx->setScript(file(script));
  return ctx;
}

}  // namespace

TEST(GoalNet, ABulgeStartsWhereTheBallHitsAndSettles) {
  struct Case {
    const char* panel;
    Vec3 hit, far;
  };
  const Case cases[] = {
      {"back", Vec3(2.5f, 1.5f, 4.0f), Vec3(-5.5f, 2.0f, 4.0f)},
      {"left side", Vec3(-7.12f, 2.0f, 2.0f), Vec3(7.12f, 2.0f, 2.0f)},
      {"roof", Vec3(-1.0f, 4.0f, 2.0f), Vec3(-1.0f, 0.5f, 4.0f)},
  };
  for (const Case& c : cases) {
    Net n;
    std::vector<engine::DynamicMesh::Vertex> rest = n.mesh->vertices;
    ASSERT_FALSE(rest.empty());
    ASSERT_EQ(rest.size() % 3, 0u);
    // At rest the net is a grid of small cells (0.6 apart at most): no triangle joins points
    // from across a panel or folds flat.
    for (size_t t = 0; t < rest.size(); t += 3) {
      const Vec3 a = rest[t].position, b = rest[t + 1].position, d = rest[t + 2].position;
      ASSERT_LE(std::max({glm::distance(a, b), glm::distance(b, d), glm::distance(d, a)}), 0.86f) << t;
      ASSERT_GT(glm::length(glm::cross(b - a, d - a)), 1e-3f) << t;
    }
    EXPECT_EQ(n.net->MaxBulge(), 0.0f) << c.panel;
    n.net->Hit(c.hit, 20.0f);
    n.run(0.12f);
    Vec3 where(0.0f);
    const float most = n.net->MaxBulge(&where);
    EXPECT_GT(most, 0.4f) << c.panel;
    EXPECT_LT(glm::distance(where, c.hit), 0.6f) << c.panel << ": the bulge is at the hit";
    EXPECT_LT(std::abs(n.net->BulgeAt(c.far)), 0.02f) << c.panel << ": far from the hit nothing moves";
    // The drawn net moves with it, most at the point pushed most, by as much as that point.
    float drawnMost = 0.0f;
    Vec3 drawnAt(0.0f);
    for (size_t i = 0; i < rest.size(); ++i)
      if (const float d = glm::distance(rest[i].position, n.mesh->vertices[i].position); d > drawnMost) {
        drawnMost = d;
        drawnAt = rest[i].position;
      }
    EXPECT_NEAR(drawnMost, std::abs(most), 1e-4f) << c.panel;
    EXPECT_LT(glm::distance(drawnAt, where), 1e-4f) << c.panel << ": drawn where the net is pushed";
    const auto* storage = n.mesh->vertices.data();

    n.run(4.0f);
    EXPECT_EQ(n.net->MaxBulge(), 0.0f) << c.panel << ": settled";
    // Exactly the rest shape again (the frame it settles is written too), the cord's repeats kept.
    for (size_t i = 0; i < rest.size(); ++i) {
      ASSERT_EQ(rest[i].position, n.mesh->vertices[i].position) << c.panel << " vertex " << i;
      ASSERT_EQ(rest[i].uv, n.mesh->vertices[i].uv) << c.panel << " vertex " << i;
    }
    EXPECT_EQ(n.mesh->vertices.data(), storage) << "the mesh is rewritten in place";
  }
}

TEST(GoalNet, AHitOffTheNetDoesNothing) {
  Net n;
  n.net->Hit(Vec3(0.0f, 1.0f, -10.0f), 20.0f);  // out on the pitch
  n.net->Hit(Vec3(20.0f, 1.0f, 4.0f), 20.0f);   // beside the goal
  n.run(0.2f);
  EXPECT_EQ(n.net->MaxBulge(), 0.0f);
}

// The real play: nothing moves before the goal; after it the net bulges near where the ball
// was headed, confetti bursts where the camera sees it, and the camera punches and returns.
TEST(GoalFeedback, AGoalBulgesTheNetThrowsConfettiAndPunchesTheCamera) {
  auto ctx = play(3, "tests/e2e/data/events/level03.script");
  ASSERT_TRUE(ctx->built()) << ctx->buildError();
  auto* net = ctx->world().findObjectOfType<GoalNetCS>();
  auto* punch = ctx->world().findObjectOfType<CameraPunchCS>();
  ASSERT_NE(net, nullptr);
  ASSERT_NE(punch, nullptr);
  engine::Camera* cam = punch->cam_main.get();
  ASSERT_NE(cam, nullptr);
  const float restFov = cam->fieldOfViewDeg;
  Vec3 ballAtGoal(0.0f);
  ASSERT_TRUE(ctx->runUntil(
      [&] {
        EXPECT_EQ(net->MaxBulge(), 0.0f) << "no bulge before the goal";
        EXPECT_TRUE(ctx->world().findObjectsOfType<ConfettiCS>().empty()) << "no confetti before the goal";
        ballAtGoal = ctx->ball().curruntPosition();
        return ctx->count("goal") > 0;
      },
      10.0f));
  const Vec3 goal = net->transform().position();

  float most = 0.0f, narrowest = restFov;
  Vec3 where(0.0f);
  int visible = 0, drawn = 0;
  std::vector<ConfettiCS*> bursts;
  for (int f = 0; f < 40; ++f) {
    ctx->step();
    Vec3 w;
    if (float b = net->MaxBulge(&w); b > most) {
      most = b;
      where = w;
    }
    narrowest = std::min(narrowest, cam->fieldOfViewDeg);
    // Half a second in, while the camera is still on the goal (it cuts to the cheer after the
    // ball's slow motion into the net).
    if (f != 30) continue;
    bursts = ctx->world().findObjectsOfType<ConfettiCS>();
    for (ConfettiCS* c : bursts) {
      EXPECT_GT(c->LivePieces(), 50);
      const auto* mesh = c->mesh_confetti.get();
      ASSERT_NE(mesh, nullptr);
      for (const auto& v : mesh->vertices) {
        const Vec3 s = cam->worldToScreenPoint(v.position, 1280, 720);
        ++drawn;
        if (s.z > 0.0f && s.x >= 0.0f && s.x <= 1280.0f && s.y >= 0.0f && s.y <= 720.0f) ++visible;
      }
    }
  }
  EXPECT_GT(most, 0.3f) << "the net bulges";
  // The shot flies up the pitch: the bulge is on the back of the net, across from the ball.
  EXPECT_NEAR(where.z, GoalNetCS{}.depth, 0.01f);
  EXPECT_LT(std::abs(where.x - (ballAtGoal.x - goal.x)), 2.0f) << "where the ball was headed";

  ASSERT_EQ(bursts.size(), 2u);
  EXPECT_GT(visible, drawn * 3 / 4) << "the camera sees the confetti";
  EXPECT_LT(narrowest, restFov * 0.95f) << "the camera punched";
  EXPECT_FALSE(punch->IsPunching());
  EXPECT_FLOAT_EQ(cam->fieldOfViewDeg, restFov) << "and came back to its own view";
}

TEST(GoalFeedback, ABallOverTheLineThrowsNoConfetti) {
  auto ctx = play(1, "tools/lookbook/out.script");
  ASSERT_TRUE(ctx->built()) << ctx->buildError();
  auto* punch = ctx->world().findObjectOfType<CameraPunchCS>();
  ASSERT_NE(punch, nullptr);
  const float restFov = punch->cam_main->fieldOfViewDeg;
  ASSERT_TRUE(ctx->runUntil([&] { return ctx->count("out_line") > 0; }, 10.0f));
  ctx->runSeconds(1.0f);
  EXPECT_EQ(ctx->count("goal"), 0);
  EXPECT_TRUE(ctx->world().findObjectsOfType<ConfettiCS>(true).empty());
  EXPECT_FLOAT_EQ(punch->cam_main->fieldOfViewDeg, restFov);
  EXPECT_EQ(ctx->world().findObjectOfType<GoalNetCS>()->MaxBulge(), 0.0f);
}
