// The CPU half of drawing one frame of a level-sized scene: ~60 meshes (a dozen of them
// animated units with limbs), blob shadows, the aim line, the ball's trail, signs, a floating
// 3D label and a play screen of pictures and outlined texts. Reports the time per frame and
// `allocs_per_frame`, the global operator new calls of a steady-state frame (should be 0).
// BM_DrawListLevel does the same for the frames of real levels' known clearing plays.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "alloc_counter.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"
#include "game/look/look_data.h"
#include "level_replay.h"

namespace {

using namespace engine;

GameObject& meshObject(World& w, const std::string& name, Vec3 pos, MeshShape shape, Vec3 size,
                       Transform* parent = nullptr) {
  GameObject& g = w.createObject(name, parent);
  g.transform().setLocalPosition(pos);
  auto& m = g.addComponent<MeshRenderer>();
  m.shape = shape;
  m.size = size;
  m.material.color = {0.2f, 0.4f, 0.9f, 1.0f};
  m.material.mainTexture = "stripes";
  return g;
}

struct Scene {
  World world;
  GameObject* ball = nullptr;
  Scene() {
    installLookData();  // the units' animation states are the game's
    GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 12, -14});
    cam.transform().lookAt({0, 0, 10});
    cam.addComponent<Camera>();
    GameObject& pitch = meshObject(world, "pitch", {0, 0, 30}, MeshShape::Plane, {40, 1, 80});
    pitch.getComponent<MeshRenderer>()->material.mainTexture = "grass";
    const char* states[] = {"C_Run", "UnitMove", "UnitSliding", "OrcUnit"};
    for (int i = 0; i < 12; ++i) {
      GameObject& unit = world.createObject("unit");
      unit.transform().setPosition(
          {static_cast<float>(i % 4) * 4.0f - 6.0f, 0, static_cast<float>(i / 4) * 10.0f});
      unit.addComponent<Animator>().play(states[i % 4]);
      meshObject(world, "body", {0, 1.0f, 0}, MeshShape::Capsule, {0.7f, 1.2f, 0.5f}, &unit.transform());
      meshObject(world, "head", {0, 1.9f, 0}, MeshShape::Sphere, Vec3(0.45f), &unit.transform());
      meshObject(world, "LegL", {-0.18f, 0.5f, 0}, MeshShape::Box, {0.2f, 0.5f, 0.2f}, &unit.transform());
      meshObject(world, "LegR", {0.18f, 0.5f, 0}, MeshShape::Box, {0.2f, 0.5f, 0.2f}, &unit.transform());
      GameObject& sign = world.createObject("sign", &unit.transform());
      sign.transform().setLocalPosition({0, 2.8f, 0});
      sign.addComponent<SpriteRenderer>().picture = "round";
    }
    ball = &meshObject(world, "ball", {0, 0.25f, 0}, MeshShape::Sphere, Vec3(0.5f));
    auto& trail = ball->addComponent<TrailRenderer>();
    trail.time = 0.5f;
    GameObject& aim = world.createObject("aim");
    auto& line = aim.addComponent<LineRenderer>();
    line.setPosition(0, {0, 0.002f, 0});
    line.setPosition(1, {5, 0.002f, 20});
    GameObject& label = world.createObject("gold label");
    label.transform().setPosition({0, 3, 5});
    label.addComponent<TextMesh>().text = "+3";

    GameObject& canvas = world.createObject("canvas");
    canvas.addComponent<Canvas>();
    auto ui = [&](const char* picture, const char* text, Vec2 anchor) {
      GameObject& g = world.createObject("control", &canvas.transform());
      auto& rt = g.addComponent<RectTransform>();
      rt.setAnchor(anchor);
      rt.sizeDelta = {160, 60};
      g.addComponent<UiImage>().picture = picture;
      if (text) g.addComponent<UiText>().text = text;
    };
    ui("pause", nullptr, {0.05f, 0.95f});
    ui("panel", "Gold 120", {0.85f, 0.95f});
    ui("button", "Resume", {0.5f, 0.5f});
    ui("hand", nullptr, {0.5f, 0.3f});
    world.flushAwake();
  }
};

void BM_DrawListFrame(benchmark::State& state) {
  Scene s;
  DrawListBuilder scene;
  UiDrawList ui;
  float t = 0.0f;
  auto frame = [&] {
    t += 1.0f / 60.0f;
    // The ball runs a circle so its trail keeps taking and dropping points.
    s.ball->transform().setPosition({4.0f * std::cos(t * 3.0f), 0.25f, 10.0f + 4.0f * std::sin(t * 3.0f)});
    scene.build(s.world, 1280, 720, t);
    ui.build(s.world, 1280, 720);
  };
  for (int i = 0; i < 120; ++i) frame();  // warm-up: storage grows to its steady size, glyphs are baked
  long allocs = 0, frames = 0;
  for (auto _ : state) {
    long before = bench_alloc::count();
    frame();
    allocs += bench_alloc::count() - before;
    ++frames;
    benchmark::DoNotOptimize(scene.list().vertices.data());
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
  state.counters["meshes"] = static_cast<double>(scene.list().opaque.size());
  state.counters["dyn_vertices"] = static_cast<double>(scene.list().vertices.size() + ui.vertices().size());
}
BENCHMARK(BM_DrawListFrame)->Unit(benchmark::kMicrosecond);

// The same CPU half for every frame of a shipped level's known clearing play (what a player's
// frames draw: 100 to 160 meshes, the play screen, effects). The game frames themselves run
// untimed; the time is the draw lists' alone (manual time).
void BM_DrawListLevel(benchmark::State& state) {
  DrawListBuilder scene;
  UiDrawList ui;
  long allocs = 0, frames = 0;
  size_t meshes = 0;
  for (auto _ : state) {
    bench_replay::LevelReplay replay(static_cast<int>(state.range(0)));
    double total = 0.0;
    int frame = 0;
    while (replay.frame()) {
      World& w = replay.world();
      const long before = bench_alloc::count();
      const auto t0 = std::chrono::steady_clock::now();
      scene.build(w, 1280, 720, w.time().time);
      ui.build(w, 1280, 720);
      total += bench_replay::usSince(t0);
      // The first frames bake glyphs and grow storage; count the rest.
      if (++frame > 10) {
        allocs += bench_alloc::count() - before;
        ++frames;
      }
      meshes = std::max(meshes, scene.list().opaque.size());
    }
    state.SetIterationTime(total / 1e6 / frame);
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
  state.counters["meshes"] = static_cast<double>(meshes);
}
BENCHMARK(BM_DrawListLevel)
    ->Arg(1)
    ->Arg(8)
    ->Arg(16)
    ->Arg(30)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
