// One engine frame of a busy headless scene: 40 behaviours steering rigid bodies (spheres and
// rotation-locked capsules on a static ground box, bumping into each other) and 3 timed sequences.
// Reports the time per frame and the heap allocations per steady-state frame: `allocs_per_frame`
// counts global operator new, `bullet_allocs_per_frame` the blocks Bullet's allocator had to take
// from the heap (Bullet's per-step temporary arrays are recycled by the engine's allocator).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "alloc_counter.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_memory.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace {
long g_exits = 0;

}  // namespace

namespace {

using namespace engine;

// Circles around its start point, handing the velocity to its body every physics step, like
// the game's units do; neighbours' circles overlap so bodies meet and part again.
struct Circler : Behaviour {
  float phase = 0.0f;
  RigidBody* body = nullptr;
  void start() override { body = gameObject().getComponent<RigidBody>(); }
  void fixedUpdate() override {
    float t = gameObject().world().time().time * 1.5f + phase;
    Vec3 v = body->velocity();
    body->setVelocity({std::cos(t) * 4.0f, v.y, std::sin(t) * 4.0f});
  }
  void onCollisionExit(const Collision&) override { ++g_exits; }
};

Sequence ticker(long* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
    co_await WaitSeconds{0.1f};
  }
}

struct Ticking : Behaviour {
  long ticks = 0;
  void start() override { startSequence(ticker(&ticks)); }
};

void build(World& w) {
  GameObject& ground = w.createObject("ground");
  ground.transform().setPosition({0, -0.5f, 0});
  ground.addComponent<BoxCollider>().size = {80, 1, 80};
  for (int i = 0; i < 40; ++i) {
    GameObject& g = w.createObject("unit" + std::to_string(i));
    const float x = static_cast<float>(i % 8) * 2.5f - 9.0f;
    const float z = static_cast<float>(i / 8) * 2.5f - 5.0f;
    auto& rb = g.addComponent<RigidBody>();
    if (i % 2 == 0) {
      g.transform().setPosition({x, 0.4f, z});
      g.addComponent<SphereCollider>().radius = 0.4f;
    } else {
      g.transform().setPosition({x, 1.0f, z});
      auto& c = g.addComponent<CapsuleCollider>();
      c.radius = 0.4f;
      c.height = 2.0f;
      rb.setFreezeRotation(true);
    }
    g.addComponent<Circler>().phase = static_cast<float>(i) * 0.7f;
  }
  for (int i = 0; i < 3; ++i) w.createObject("ticker" + std::to_string(i)).addComponent<Ticking>();
  w.flushAwake();
}

void BM_EngineFrame(benchmark::State& state) {
  const float dt = 1.0f / static_cast<float>(state.range(0));
  World w;
  build(w);
  // Warm up until contacts have formed and every reused buffer has grown to its working size.
  for (int i = 0; i < 300; ++i) w.frame(dt);
  const long news = bench_alloc::count();
  const long bullet = bullet_memory::heapAllocations();
  const long exits = g_exits;
  long frames = 0;
  for (auto _ : state) {
    w.frame(dt);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench_alloc::count() - news) / static_cast<double>(frames);
  state.counters["bullet_allocs_per_frame"] =
      static_cast<double>(bullet_memory::heapAllocations() - bullet) / static_cast<double>(frames);
  // Shows the exit dispatch is part of what was measured.
  state.counters["exits_per_frame"] = static_cast<double>(g_exits - exits) / static_cast<double>(frames);
  state.counters["sequences"] = static_cast<double>(w.runningSequences());
}

// Frame rates: 60 (a physics step in most frames) and 30 (one or two steps every frame).
BENCHMARK(BM_EngineFrame)->Arg(60)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
