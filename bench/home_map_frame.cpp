// The home screen's level map in use: a run with twenty levels cleared, its map dragged back and
// forth by the mouse, turned by the wheel, and its chosen level stepped by the arrow keys (the
// view easing after it), with the screen controls' draw list built every frame (the map's window
// cuts what it holds). Time per frame and heap allocations per frame in the steady state.
//
//   build/release/bench/bench_home_map_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

#include "alloc_counter.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"
#include "game/app/build_list.h"
#include "game/app/game_app.h"
#include "game/meta/level_map.h"
#include "game/meta/main_scene.h"
#include "game/services/data_mr.h"
#include "short_mode.h"

namespace {

using engine::Key;

void BM_HomeMapFrame(benchmark::State& state) {
  engine::World world;
  GameOptions o;
  o.headless = true;
  setUpGameWorld(world, o);
  world.loadScene(kHomeSceneNum);
  world.frame(1.0f / 60.0f);
  // The run's progress store is there now: twenty levels cleared, then home again to show them.
  for (int lv = 1; lv <= 20; ++lv) DataMr::instance()->SavePlayResult(true, lv, 0, 0);
  world.loadScene(kHomeSceneNum);
  engine::UiDrawList list;
  long frame = 0;
  // A round of 120 frames: a drag left over 30 frames and back, two wheel notches each way, and
  // the keys stepping the choice two back and two on.
  std::function<void()> input = [&] {
    engine::Input& in = world.input();
    const long t = frame++ % 120;
    const float y = 285.0f;  // the map's middle at 1280 x 720, window pixels from the top
    if (t == 0) {
      in.mouseMove({900.0f, y});
      in.mouseButton(true);
    } else if (t < 30) {
      in.mouseMove({900.0f - 15.0f * static_cast<float>(t), y});
    } else if (t == 30) {
      in.mouseButton(false);
    } else if (t == 40) {
      in.mouseMove({500.0f, y});
      in.mouseButton(true);
    } else if (t < 70) {
      in.mouseMove({500.0f + 15.0f * static_cast<float>(t - 40), y});
    } else if (t == 70) {
      in.mouseButton(false);
    }
    if (t == 75 || t == 80) in.wheelEvent({0.0f, -1.0f});
    if (t == 85 || t == 90) in.wheelEvent({0.0f, 1.0f});
    if (t == 95 || t == 100) in.keyEvent(Key::Left, true);
    if (t == 96 || t == 101) in.keyEvent(Key::Left, false);
    if (t == 105 || t == 110) in.keyEvent(Key::Right, true);
    if (t == 106 || t == 111) in.keyEvent(Key::Right, false);
    engine::UiSystem::processInput();
  };
  auto step = [&] {
    world.frame(1.0f / 60.0f, input);
    list.build(world, world.input().screenWidth(), world.input().screenHeight());
  };
  world.frame(1.0f / 60.0f);
  MainSceneCS* home = world.findObjectOfType<MainSceneCS>(true);
  if (home) home->DoSelectPlayLv(15);    // the keys' steps stay clear of the path's open end
  for (int i = 0; i < 360; ++i) step();  // every list has its size
  long allocs = 0, frames = 0, allocFrames = 0;
  int lowest = 99;
  const LevelMapCS* map = world.findObjectOfType<LevelMapCS>(true);
  float viewLow = 1e9f, viewHigh = -1e9f;
  for (auto _ : state) {
    const long before = bench_alloc::count();
    step();
    const long n = bench_alloc::count() - before;
    allocs += n;
    allocFrames += n > 0 ? 1 : 0;
    ++frames;
    if (home && home->playSceneLv() < lowest) lowest = home->playSceneLv();
    if (map && map->ui_scroll.get()) {
      viewLow = std::min(viewLow, map->ui_scroll->offset().x);
      viewHigh = std::max(viewHigh, map->ui_scroll->offset().x);
    }
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(frames ? static_cast<double>(allocs) / frames : 0.0);
  state.counters["frames_that_allocate"] = benchmark::Counter(static_cast<double>(allocFrames));
  // The keys really stepped the choice (two back and two on from 16), and the drag moved the view.
  state.counters["lowest_chosen_level"] = benchmark::Counter(static_cast<double>(lowest));
  state.counters["view_travel_units"] = benchmark::Counter(static_cast<double>(viewHigh - viewLow));
  state.counters["ui_vertices"] = benchmark::Counter(static_cast<double>(list.vertices().size()));
}

}  // namespace

BENCHMARK(BM_HomeMapFrame)->Unit(benchmark::kMicrosecond)->Iterations(bench_short::on() ? 120 : 2400);

BENCHMARK_MAIN();
