// The editor's Check on every shipped level, as the editor runs it: the level's text handed to
// the check worker, which searches it in a child copy of the program, one level after another.
// Prints the time of the whole run and counts the levels found clearable.
//   build/release/bench/bench_editor_check
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/file_read.h"
#include "engine/core/resources.h"
#include "game/levels/level_file.h"
#include "game/proof/level_check.h"
#include "short_mode.h"

namespace {

void BM_EditorCheckShippedLevels(benchmark::State& state) {
  std::vector<std::string> texts;
  // In the short mode, the first two levels: the worker and its child still run for real.
  const int levels = bench_short::on() ? 2 : kLevelCount;
  for (int n = 1; n <= levels; ++n) {
    auto text = engine::readBoundedFile(engine::Resources::find(levelResourcePath(n)), kMaxLevelFileBytes,
                                        "level file");
    if (!text) {
      state.SkipWithError(text.error().message().c_str());
      return;
    }
    texts.push_back(*text);
  }
  level_check::Worker worker;  // the running program is the child, as the game is in the editor
  int clearable = 0, plays = 0;
  double slowest = 0.0;
  for (auto _ : state) {
    clearable = plays = 0;
    for (const std::string& text : texts) {
      const auto start = std::chrono::steady_clock::now();
      worker.start(text);
      while (worker.running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      slowest = std::max(slowest, seconds);
      auto r = worker.takeReport();
      if (r && r->outcome == level_check::Report::Outcome::Clearable) ++clearable, plays += r->playsFound;
    }
  }
  state.counters["levels"] = static_cast<double>(texts.size());
  state.counters["clearable"] = clearable;
  state.counters["plays_found"] = plays;
  state.counters["slowest_level_s"] = slowest;
}
BENCHMARK(BM_EditorCheckShippedLevels)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The worker's child is this program: it answers as orcpass --check-level does.
  if (argc > 1 && std::string(argv[1]) == "--check-level")
    return level_check::runCheckChild(std::vector<std::string>(argv + 1, argv + argc), stdout, stderr);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
