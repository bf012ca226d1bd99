// What a goal feels like: the net bulges where the ball hits it and settles back, confetti the
// camera sees bursts over the goal on a goal only, and the camera punches and comes back to
// exactly its own view. None of it touches the play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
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

    // Through the swing every corner is drawn where its point is (only the cells that moved are
    // written again: none may be left behind as its neighbours settle).
    std::vector<size_t> firstAt(rest.size());  // each vertex's first vertex at the same point
    for (size_t i = 0; i < rest.size(); ++i) {
      firstAt[i] = i;
      for (size_t k = 0; k < i; ++k)
        if (rest[k].position == rest[i].position) {
          firstAt[i] = k;
          break;
        }
    }
    std::vector<float> bulge(rest.size());
    for (int chunk = 0; chunk < 8; ++chunk) {
      n.run(0.5f);
      for (size_t i = 0; i < rest.size(); ++i) {
        if (firstAt[i] == i) bulge[i] = std::abs(n.net->BulgeAt(rest[i].position));
        const float drawn = glm::distance(rest[i].position, n.mesh->vertices[i].position);
        ASSERT_NEAR(drawn, bulge[firstAt[i]], 1e-5f)
            << c.panel << " vertex " << i << " at " << 0.12f + 0.5f * static_cast<float>(chunk + 1) << " s";
      }
    }
    EXPECT_EQ(n.net->MaxBulge(), 0.0f) << c.panel << ": settled";
    const uint64_t serial = n.mesh->serial();
    n.run(0.5f);
    EXPECT_EQ(n.mesh->serial(), serial) << c.panel << ": a net at rest is not written again";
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

// The burst advances each card's turn by multiplying in one step's turn rather than taking sines
// every frame: after seconds of steps, and across a change of step, every corner is where the
// spin's own sines put it, and the corners and colours written at the start stay.
TEST(Confetti, PiecesStayWhereTheirSpinPutsThem) {
  struct Case {
    const char* name;
    float x;                 // where the burst starts (its scatter is seeded from it)
    int frames60, frames30;  // steps at 1/60 s, then at 1/30 s
  };
  const Case cases[] = {{"one step size", -3.2f, 150, 0}, {"the step changes", 4.7f, 40, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::World world;
    engine::GameObject& g = world.createObject("Burst");
    g.transform().setPosition(Vec3(c.x, 6.0f, 50.0f));
    auto& mesh = g.addComponent<engine::DynamicMesh>();
    auto& confetti = g.addComponent<ConfettiCS>();
    confetti.mesh_confetti = &mesh;
    world.flushAwake();
    world.frame(0.0f);  // started, not moved

    // The same scatter, moved with the spin as an angle and its sines taken every step.
    struct Ref {
      Vec3 pos, vel;
      float spin, spinSpeed, tilt;
    };
    engine::Random random(confetti.seed ^ static_cast<uint32_t>(std::lround(c.x * 100.0f)));
    std::vector<Ref> refs;
    for (int i = 0; i < confetti.pieceCount; ++i) {
      Ref r;
      r.pos = g.transform().position() +
              Vec3(random.range(-1.0f, 1.0f), random.range(-0.3f, 0.3f), random.range(-0.5f, 0.5f));
      r.vel = Vec3(random.range(-7.0f, 7.0f), random.range(8.0f, 14.0f), random.range(-7.0f, -2.0f));
      r.spin = random.range(0.0f, 6.283f);
      r.spinSpeed = random.range(4.0f, 11.0f);
      r.tilt = random.range(0.0f, 6.283f);
      refs.push_back(r);
    }
    auto step = [&](float dt) {
      world.frame(dt);
      const float drag = std::exp(-1.6f * dt);
      for (Ref& r : refs) {
        r.vel.y -= 7.0f * dt;
        r.vel *= drag;
        r.pos += (r.vel + Vec3(0.6f * std::sin(r.spin), 0.0f, 0.6f * std::cos(r.spin * 0.7f))) * dt;
        r.spin += r.spinSpeed * dt;
      }
    };
    for (int f = 0; f < c.frames60; ++f) step(1.0f / 60.0f);
    for (int f = 0; f < c.frames30; ++f) step(1.0f / 30.0f);

    ASSERT_EQ(mesh.vertices.size(), refs.size() * 6);
    const float w = confetti.pieceSize * 0.5f, h = confetti.pieceSize * 0.32f;
    float worst = 0.0f;
    for (size_t i = 0; i < refs.size(); ++i) {
      const Ref& r = refs[i];
      const float co = std::cos(r.spin), si = std::sin(r.spin);
      const Vec3 a = Vec3(co, 0.4f * si, si * std::cos(r.tilt)) * w;
      const Vec3 b = Vec3(-si * std::sin(r.tilt), std::cos(r.spin * 0.5f), 0.5f * co) * h;
      const Vec3 corner[6] = {r.pos - a - b, r.pos + a - b, r.pos + a + b,
                              r.pos - a - b, r.pos + a + b, r.pos - a + b};
      const engine::Vec2 uv[6] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
      for (int k = 0; k < 6; ++k) {
        const auto& v = mesh.vertices[i * 6 + static_cast<size_t>(k)];
        worst = std::max(worst, glm::length(v.position - corner[k]));
        ASSERT_EQ(v.uv, uv[k]) << "piece " << i << " corner " << k;
        ASSERT_EQ(v.color, mesh.vertices[i * 6].color) << "one colour a piece";
      }
      ASSERT_NE(mesh.vertices[i * 6].color, mesh.vertices[((i + 1) % refs.size()) * 6].color)
          << "neighbours differ";
    }
    // A millimetre on cards 0.8 m across, after a couple of seconds of flight.
    EXPECT_LT(worst, 1e-3f);
  }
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
