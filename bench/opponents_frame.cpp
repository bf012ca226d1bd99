// One frame of a running play in a real level scene with N opponents of every kind (field orcs,
// line keepers, round keepers and extra goalkeepers) spread up a long pitch. Reports the time
// per frame and `allocs_per_frame`, the heap allocations (global operator new) per steady-state
// frame: one that starts and ends with the play running. The frame in which an opponent takes
// the ball makes the flash effect and is counted apart (`allocs_in_end_frames`). The play is
// then rebuilt outside the timed frames, so every timed frame belongs to a running play.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "alloc_counter.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/match/ball.h"
#include "game/scenes/level_file.h"
#include "game/scenes/level_scene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A long pitch with n opponents: 2 in 5 field orcs, 1 in 3 line keepers, the rest round keepers
// and goalkeepers (which all take their spot in front of the goal).
LevelFile makeLevel(int n) {
  LevelFile lv;
  lv.source = "bench";
  lv.lvNum = 4;
  const float spacing = 2.5f;
  lv.fieldLength = 60.0f + spacing * static_cast<float>(n);
  lv.fieldWidth = 60.0f;
  engine::Random rnd(7);
  for (int i = 0; i < n; ++i) {
    OpponentSpec s;
    const int k = i % 15;
    s.kind = findOpponentKind(k < 6    ? UnitCharType::Opp1
                              : k < 11 ? UnitCharType::LineKeeperOrc
                              : k < 14 ? UnitCharType::RoundKeeperOrc
                                       : UnitCharType::GoalKeeper);
    s.position = engine::Vec3(rnd.range(-25.0f, 25.0f), 0.05f, 10.0f + spacing * static_cast<float>(i));
    s.facingY = 180.0f;
    s.where = "opponents[" + std::to_string(i) + "]";
    lv.opponents.push_back(std::move(s));
  }
  return lv;
}

struct Play {
  std::unique_ptr<engine::World> world;
  BallCS* ball = nullptr;
};

Play startPlay(const LevelFile& level) {
  Play p;
  p.world = std::make_unique<engine::World>();
  p.world->setBuildList({[&level](engine::World& w) { (void)buildLevelScene(w, level); }});
  p.world->loadScene(0);
  p.world->frame(kDt);
  p.ball = p.world->findObjectOfType<BallCS>(true);
  p.ball->isPlayStarted(true);  // as the first touch does
  // Let the start-up settle: first frames, first physics contacts, vectors reaching their size.
  for (int i = 0; i < 120; ++i) p.world->frame(kDt);
  return p;
}

void BM_OpponentsFrame(benchmark::State& state) {
  engine::setLogLevel(engine::LogLevel::Error);
  const LevelFile level = makeLevel(static_cast<int>(state.range(0)));
  Play play = startPlay(level);
  long allocs = 0, frames = 0, restarts = 0, endAllocs = 0;
  for (auto _ : state) {
    if (play.ball->isPlayEnded()) {
      state.PauseTiming();
      play = Play{};
      play = startPlay(level);
      ++restarts;
      state.ResumeTiming();
    }
    const long before = bench_alloc::count();
    play.world->frame(kDt);
    if (play.ball->isPlayEnded()) {
      endAllocs += bench_alloc::count() - before;
    } else {
      allocs += bench_alloc::count() - before;
      ++frames;
    }
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0);
  state.counters["allocs_in_end_frames"] = static_cast<double>(endAllocs);
  state.counters["opponents"] = static_cast<double>(state.range(0));
  state.counters["restarts"] = static_cast<double>(restarts);
}

}  // namespace

BENCHMARK(BM_OpponentsFrame)->Arg(0)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
