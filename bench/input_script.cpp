// Replaying scripted touches: the time to feed N events into the input layer, frame by frame,
// grows linearly with N, whether the events are spread over many frames or all due in one
// (the pointer list holds the fingers of the frame only, at most twice the finger cap).
//
//   build/release/bench/bench_input_script
#include "engine/app/input_script.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/core/world.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Taps of ten fingers in turn, each a began, a move and an end: `n` events, `perFrame` of them
// due in each frame (0: all at the same time).
const engine::InputScript& script(long n, long perFrame) {
  static std::map<std::pair<long, long>, engine::InputScript> made;
  auto key = std::make_pair(n, perFrame);
  if (auto it = made.find(key); it != made.end()) return it->second;
  std::string text;
  text.reserve(static_cast<size_t>(n) * 36);
  char line[96];
  const double step = perFrame > 0 ? kFrame / static_cast<double>(perFrame) : 0.0;
  static const char* phases[] = {"began", "moved", "ended"};
  for (long i = 0; i < n; ++i) {
    const long tap = i / 3;
    std::snprintf(line, sizeof line, "%.7f touch %ld %s px %ld 300\n", 0.5 + step * static_cast<double>(i),
                  tap % 10, phases[i % 3], 100 + tap % 500);
    text += line;
  }
  engine::Result<engine::InputScript> parsed = engine::InputScript::parse(text, "bench");
  if (!parsed) {
    std::fprintf(stderr, "%s\n", parsed.error().message().c_str());
    std::abort();
  }
  return made.emplace(key, std::move(*parsed)).first->second;
}

void BM_ReplayTouches(benchmark::State& state) {
  const long n = state.range(0), perFrame = state.range(1);
  const engine::InputScript& source = script(n, perFrame);
  long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::InputScript s = source;
    engine::World world;
    world.input().setTouchPlatform(true);
    state.ResumeTiming();
    while (!s.finished()) {
      const float now = world.time().unscaledTime + kFrame;
      world.frame(kFrame, [&] { s.feed(world, now); });
      benchmark::DoNotOptimize(world.input().pointerCount());
      ++frames;
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_ReplayTouches)
    ->ArgNames({"events", "perFrame"})
    ->ArgsProduct({{10000, 100000, 1000000}, {100}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReplayTouches)
    ->ArgNames({"events", "perFrame"})
    ->ArgsProduct({{10000, 100000, 1000000}, {0}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
