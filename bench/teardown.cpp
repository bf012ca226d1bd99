// Tearing a scene down: the time from "remove everything" to an empty world, for scenes of N
// objects. Leaving a level (a scene switch) and closing the game (the world going away) both
// pay it once, so it must grow with N and no faster.
//
//   BM_LevelSceneSwitch/N   a real level scene with N opponents of every kind, after a few frames
//                           of a running play (bodies resting on the pitch, contacts formed),
//                           switched to an empty scene
//   BM_LevelWorldClose/N    the same scene, the whole world destroyed (what exit pays)
//   BM_ObjectsRemove/N      a scene of N engine objects (half of them with a rigid body, a sphere
//                           collider and a behaviour, the other half their children) removed in
//                           one frame
//
// Only the teardown is timed (manual time); building the scene is not. Complexity is reported
// against N.
//
//   build/release/bench/bench_teardown
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "crowd_level.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/levels/level_file.h"
#include "game/match/ball.h"
#include "game/scenes/level_scene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

LevelFile makeLevel(int n) { return bench_levels::crowdLevel(n); }

// A level scene (build list entry 0) and an empty one (entry 1), a few frames into a play.
std::unique_ptr<engine::World> startPlay(const LevelFile& level) {
  auto w = std::make_unique<engine::World>();
  w->setBuildList(
      {[&level](engine::World& world) { (void)buildLevelScene(world, level); }, [](engine::World&) {}});
  w->loadScene(0);
  w->frame(kDt);
  if (BallCS* ball = w->findObjectOfType<BallCS>(true)) ball->isPlayStarted(true);
  for (int i = 0; i < 10; ++i) w->frame(kDt);
  return w;
}

void BM_LevelSceneSwitch(benchmark::State& state) {
  engine::setLogLevel(engine::LogLevel::Error);
  const LevelFile level = makeLevel(static_cast<int>(state.range(0)));
  size_t objects = 0, kept = 0;
  for (auto _ : state) {
    auto w = startPlay(level);
    objects = w->objectCount();
    const auto t0 = Clock::now();
    w->loadScene(1);
    state.SetIterationTime(secondsSince(t0));
    kept = w->objectCount();  // the run-wide managers stay across loads
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["kept"] = static_cast<double>(kept);
  state.SetComplexityN(state.range(0));
}

void BM_LevelWorldClose(benchmark::State& state) {
  engine::setLogLevel(engine::LogLevel::Error);
  const LevelFile level = makeLevel(static_cast<int>(state.range(0)));
  size_t objects = 0;
  for (auto _ : state) {
    auto w = startPlay(level);
    objects = w->objectCount();
    const auto t0 = Clock::now();
    w.reset();
    state.SetIterationTime(secondsSince(t0));
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.SetComplexityN(state.range(0));
}

struct Idle : engine::Behaviour {
  int frames = 0;
  void update() override { ++frames; }
};

// N objects: N / 2 roots, each with a rigid body, a sphere collider and a behaviour, and a child.
void BM_ObjectsRemove(benchmark::State& state) {
  engine::setLogLevel(engine::LogLevel::Error);
  const int roots = static_cast<int>(state.range(0)) / 2;
  size_t objects = 0;
  for (auto _ : state) {
    engine::World w;
    engine::GameObject& ground = w.createObject("ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<engine::BoxCollider>().size = {400, 1, 400};
    std::vector<engine::GameObject*> all;
    all.reserve(static_cast<size_t>(roots) + 1);
    all.push_back(&ground);
    for (int i = 0; i < roots; ++i) {
      engine::GameObject& g = w.createObject("unit");
      g.transform().setPosition(
          {static_cast<float>(i % 150) * 2.0f - 150.0f, 0.5f, static_cast<float>(i / 150) * 2.0f - 150.0f});
      g.addComponent<engine::RigidBody>();
      g.addComponent<engine::SphereCollider>().radius = 0.5f;
      g.addComponent<Idle>();
      w.createObject("part", &g.transform());
      all.push_back(&g);
    }
    w.flushAwake();
    for (int i = 0; i < 3; ++i) w.frame(kDt);
    objects = w.objectCount();
    // A frame too short for a physics step: what is timed is the removal.
    const auto t0 = Clock::now();
    w.frame(0.001f, [&] {
      for (engine::GameObject* g : all) w.remove(g);
    });
    state.SetIterationTime(secondsSince(t0));
    if (w.objectCount() != 0) state.SkipWithError("objects left after the frame");
  }
  state.counters["objects"] = static_cast<double>(objects);
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_LevelSceneSwitch)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_LevelWorldClose)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ObjectsRemove)
    ->Arg(100)
    ->Arg(400)
    ->Arg(1600)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

BENCHMARK_MAIN();
