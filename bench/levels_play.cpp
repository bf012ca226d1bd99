// Every shipped level's known clearing play, replayed in this process (bench/level_replay.h):
// real kicks, receivers, opponents, the goal and the end frames. Per level: the median and the
// slowest frame, and heap allocations: per frame over the whole play, the most in one frame, and
// split into the running play (after the first frame, before the end) and the end frames.
// The time of one iteration is the sum of its frames (manual time), so the level's set-up and
// teardown stay out; `teardown_us` gives the teardown on its own.
//
//   build/release/bench/bench_levels_play
//   build/release/bench/bench_levels_play --benchmark_filter='/8$'      (level 8 only)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "level_replay.h"

namespace {

void BM_LevelPlay(benchmark::State& state) {
  engine::setLogLevel(engine::LogLevel::Error);
  const int level = static_cast<int>(state.range(0));
  std::vector<double> frameUs;
  std::vector<long> frameAllocs;
  std::vector<bool> frameEnded;  // the play had ended by the end of this frame
  double teardownUs = 0.0;
  int plays = 0;
  bool cleared = true;
  for (auto _ : state) {
    frameUs.clear();
    frameAllocs.clear();
    frameEnded.clear();
    auto replay = std::make_unique<bench_replay::LevelReplay>(level);
    double total = 0.0;
    for (;;) {
      const long a0 = bench_alloc::count();
      const auto t0 = std::chrono::steady_clock::now();
      if (!replay->frame()) break;
      const double us = bench_replay::usSince(t0);
      frameAllocs.push_back(bench_alloc::count() - a0);
      frameUs.push_back(us);
      frameEnded.push_back(replay->ended());
      total += us;
    }
    cleared = cleared && replay->ball() && replay->ball()->currState() == BallStateType::GoalIn;
    const auto t0 = std::chrono::steady_clock::now();
    replay.reset();
    teardownUs += bench_replay::usSince(t0);
    ++plays;
    state.SetIterationTime(total / 1e6);
  }
  std::vector<double> sorted = frameUs;
  std::sort(sorted.begin(), sorted.end());
  long allocs = 0, playAllocs = 0, playAllocFrames = 0, endAllocs = 0;
  for (size_t i = 0; i < frameAllocs.size(); ++i) {
    allocs += frameAllocs[i];
    if (frameEnded[i]) {
      endAllocs += frameAllocs[i];
    } else if (i > 0) {  // the first frame wakes the scene
      playAllocs += frameAllocs[i];
      playAllocFrames += frameAllocs[i] > 0;
    }
  }
  state.counters["frames"] = static_cast<double>(frameUs.size());
  state.counters["median_frame_us"] = sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
  state.counters["max_frame_us"] = sorted.empty() ? 0.0 : sorted.back();
  state.counters["allocs_per_frame"] =
      frameUs.empty() ? 0.0 : static_cast<double>(allocs) / static_cast<double>(frameUs.size());
  state.counters["max_allocs_frame"] =
      frameAllocs.empty() ? 0.0
                          : static_cast<double>(*std::max_element(frameAllocs.begin(), frameAllocs.end()));
  // While the play runs (after its first frame, before its end): what a player's frames cost.
  state.counters["play_allocs"] = static_cast<double>(playAllocs);
  state.counters["play_frames_allocating"] = static_cast<double>(playAllocFrames);
  state.counters["end_allocs"] = static_cast<double>(endAllocs);
  state.counters["teardown_us"] = plays ? teardownUs / plays : 0.0;
  if (!cleared) state.SkipWithError("the known play did not score");
}

}  // namespace

BENCHMARK(BM_LevelPlay)->DenseRange(1, 30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
