// One frame of a running play in a real level scene with N opponents of every kind (field orcs,
// line keepers, round keepers and extra goalkeepers) spread up a long pitch, with the ball moving:
// the holder kicks it up the pitch half a second after it is held, so orcs chase, slide, leap and
// take it, and the plays run to their ends. Reports the time per frame and `allocs_per_frame`,
// the heap allocations (global operator new) per steady-state frame: one that starts and ends
// with the play running. The frame in which an opponent takes the ball makes the flash effect
// and is counted apart (`allocs_in_end_frames`). The play is then torn down and rebuilt outside
// the timed frames; `teardown_us` is the removal of a whole scene on its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "alloc_counter.h"
#include "crowd_level.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/levels/level_file.h"
#include "game/match/ball.h"
#include "game/scenes/level_scene.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

LevelFile makeLevel(int n) { return bench_levels::crowdLevel(n); }

struct Play {
  std::unique_ptr<engine::World> world;
  BallCS* ball = nullptr;
  bool kicked = false;  // the opening kick up the pitch was made
};

Play startPlay(const LevelFile& level) {
  Play p;
  p.world = std::make_unique<engine::World>();
  p.world->setBuildList({[&level](engine::World& w) { (void)buildLevelScene(w, level); }});
  p.world->loadScene(0);
  p.world->frame(kDt);
  p.ball = p.world->findObjectOfType<BallCS>(true);
  p.ball->isPlayStarted(true);  // as the first touch does
  // Let the start-up settle (first frames, first contacts, vectors reaching their size), then
  // kick up the pitch so the timed frames see a moving ball from the start.
  for (int i = 0; i < 20; ++i) p.world->frame(kDt);
  if (p.ball->currState() == BallStateType::PlayersOwned) {
    p.ball->DoKick(UnitSideType::Players, 25.0f, engine::Vec3(0.0f, 0.0f, 1.0f), p.ball->ownedUnitIndex());
    p.kicked = true;
  }
  return p;
}

void BM_OpponentsFrame(benchmark::State& state) {
  engine::setLogLevel(engine::LogLevel::Error);
  const LevelFile level = makeLevel(static_cast<int>(state.range(0)));
  Play play = startPlay(level);
  long allocs = 0, frames = 0, restarts = 0, endAllocs = 0, kicks = 0;
  double teardownUs = 0.0;
  int heldFor = 0;
  kicks += play.kicked;
  for (auto _ : state) {
    if (play.ball->isPlayEnded()) {
      state.PauseTiming();
      const auto t0 = std::chrono::steady_clock::now();
      play = Play{};
      teardownUs += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
      play = startPlay(level);
      kicks += play.kicked;
      ++restarts;
      heldFor = 0;
      state.ResumeTiming();
    }
    // A kick up the pitch, as a tap ahead of the holder would make.
    heldFor = play.ball->currState() == BallStateType::PlayersOwned ? heldFor + 1 : 0;
    if (heldFor == 10) {
      play.ball->DoKick(UnitSideType::Players, 25.0f, engine::Vec3(0.0f, 0.0f, 1.0f),
                        play.ball->ownedUnitIndex());
      ++kicks;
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
  state.counters["kicks"] = static_cast<double>(kicks);
  state.counters["teardown_us"] = restarts ? teardownUs / static_cast<double>(restarts) : 0.0;
}

}  // namespace

BENCHMARK(BM_OpponentsFrame)
    ->Arg(0)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
