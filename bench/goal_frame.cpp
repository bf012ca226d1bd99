// The frames after a goal: the net springing back, two bursts of confetti flying and the
// camera's punch, with the draw lists built every frame. Heap allocations per frame from the
// fourth frame after the goal (the goal's first frames create the bursts and grow the lists once)
// to just before the result dialog opens (should be 0), and the time of those frames.
//   build/release/bench/bench_goal_frame
#include <benchmark/benchmark.h>

#include <algorithm>

#include "alloc_counter.h"
#include "engine/render/draw_list.h"
#include "engine/ui/ui_draw.h"
#include "level_replay.h"

namespace {

void BM_GoalFrames(benchmark::State& state) {
  engine::DrawListBuilder scene;
  engine::UiDrawList ui;
  long allocs = 0, frames = 0, worst = 0;
  for (auto _ : state) {
    bench_replay::LevelReplay replay(static_cast<int>(state.range(0)));
    int sinceGoal = -1;
    double total = 0.0;
    int timed = 0;
    for (;;) {
      const long before = bench_alloc::count();
      const auto t0 = std::chrono::steady_clock::now();
      if (!replay.frame()) break;
      engine::World& w = replay.world();
      scene.build(w, 1280, 720, w.time().time);
      ui.build(w, 1280, 720);
      const double us = bench_replay::usSince(t0);
      const long made = bench_alloc::count() - before;
      BallCS* ball = replay.ball();
      if (sinceGoal < 0 && ball && ball->currState() == BallStateType::GoalIn) sinceGoal = 0;
      if (sinceGoal < 0) continue;
      // The dialog opens about 1.1 s after the goal; stop short of it.
      if (++sinceGoal > 3 && sinceGoal < 60) {
        allocs += made;
        worst = std::max(worst, made);
        ++frames;
        total += us;
        ++timed;
      }
    }
    state.SetIterationTime(total / 1e6 / std::max(timed, 1));
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames ? frames : 1);
  state.counters["max_allocs_in_a_frame"] = static_cast<double>(worst);
  state.counters["frames"] = static_cast<double>(frames);
}
BENCHMARK(BM_GoalFrames)->Arg(2)->Arg(8)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
