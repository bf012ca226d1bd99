// Keyboard frames: level 1 played by the arrow keys and Space (the aim point moving every frame,
// the key pointer pressed and let go), and the home screen's focus stepped by Tab and the
// arrows: time per frame and heap allocations per frame once each is in its steady state.
//
//   build/release/bench/bench_key_play_frame
#include <benchmark/benchmark.h>

#include <functional>

#include "alloc_counter.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/app/game_app.h"
#include "game/match/play_flow.h"

namespace {

using engine::Key;

// A fixed round of keys: the aim point from the left lane over to the right one, a pass there,
// and back to the left one, a pass there; over and over, so the play goes on and never ends.
struct KeyRound {
  engine::World& world;
  long frame = -60;             // first the point goes over to the left lane
  std::function<void()> input;  // built once: the hook runs every frame
  explicit KeyRound(engine::World& w) : world(w) {
    input = [this] { feed(); };
  }
  void feed() {
    engine::Input& in = world.input();
    const long f = frame++;
    if (f == -60) in.keyEvent(Key::Left, true);
    if (f == -10) in.keyEvent(Key::Left, false);
    const long t = f < 0 ? -1 : f % 240;
    if (t == 0) in.keyEvent(Key::Right, true);
    if (t == 100) in.keyEvent(Key::Right, false);
    if (t == 110) in.keyEvent(Key::Space, true);
    if (t == 116) in.keyEvent(Key::Space, false);
    if (t == 120) in.keyEvent(Key::Left, true);
    if (t == 220) in.keyEvent(Key::Left, false);
    if (t == 230) in.keyEvent(Key::Space, true);
    if (t == 236) in.keyEvent(Key::Space, false);
    engine::UiSystem::processInput();
  }
  void step() { world.frame(1.0f / 60.0f, input); }
};

struct Counts {
  long frames = 0, allocs = 0, allocFrames = 0, maxAllocs = 0;
  void add(long n) {
    ++frames;
    allocs += n;
    if (n > 0) ++allocFrames;
    if (n > maxAllocs) maxAllocs = n;
  }
  void report(benchmark::State& state) const {
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocs) / frames : 0.0);
    state.counters["frames_that_allocate"] = benchmark::Counter(static_cast<double>(allocFrames));
    state.counters["max_allocs_in_a_frame"] = benchmark::Counter(static_cast<double>(maxAllocs));
  }
};

void BM_KeyPlayFrame(benchmark::State& state) {
  engine::World world;
  GameOptions o;
  o.headless = true;
  o.seed = 5;
  setUpGameWorld(world, o);
  world.loadScene(sceneOfLevel(1));
  KeyRound round(world);
  // Two rounds first: the play is started and every list has its size.
  for (int i = 0; i < 480; ++i) round.step();
  PlayFlowCS* flow = world.findObjectOfType<PlayFlowCS>();
  const int scoreBefore = flow ? flow->score() : 0;
  Counts c;
  for (auto _ : state) {
    const long before = bench_alloc::count();
    round.step();
    c.add(bench_alloc::count() - before);
  }
  c.report(state);
  // Each received pass scores: the keys really played.
  state.counters["passes_received"] =
      benchmark::Counter(static_cast<double>(flow ? flow->score() - scoreBefore : -1));
}

void BM_HomeFocusFrame(benchmark::State& state) {
  engine::World world;
  GameOptions o;
  o.headless = true;
  setUpGameWorld(world, o);
  world.loadScene(kHomeSceneNum);
  long frame = 0;
  // Tab and Right in turn: every few frames the focus steps and the ring moves with it.
  std::function<void()> input = [&] {
    engine::Input& in = world.input();
    const long t = frame++ % 8;
    if (t == 0) in.keyEvent(Key::Tab, true);
    if (t == 1) in.keyEvent(Key::Tab, false);
    if (t == 4) in.keyEvent(Key::Right, true);
    if (t == 5) in.keyEvent(Key::Right, false);
    engine::UiSystem::processInput();
  };
  for (int i = 0; i < 120; ++i) world.frame(1.0f / 60.0f, input);
  Counts c;
  for (auto _ : state) {
    const long before = bench_alloc::count();
    world.frame(1.0f / 60.0f, input);
    c.add(bench_alloc::count() - before);
  }
  c.report(state);
}

}  // namespace

BENCHMARK(BM_KeyPlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(4800);
BENCHMARK(BM_HomeFocusFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

BENCHMARK_MAIN();
