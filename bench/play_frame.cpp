// One level scene with the three units running a passing play (a tap on the team-mate farthest
// across whenever a unit holds the ball): time per frame, and heap allocations per frame once
// the play is in its steady state. Global operator new is replaced to count.
//
//   build/release/bench/bench_play_frame
//   ORC_BENCH_ALLOC_TRACE=1 build/release/bench/bench_play_frame   (prints where frames allocate)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

#include "alloc_counter.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui.h"
#include "game/app/build_list.h"
#include "game/app/game_app.h"
#include "game/match/ball.h"
#include "game/units/player_unit.h"

// ---------------------------------------------------------------- the passing play

namespace {

using Behaviour = UnitACS::BehaviourType;

// Taps the team-mate farthest across from the holder whenever a unit holds the ball and waits.
class PassingPlay {
 public:
  explicit PassingPlay(engine::World& w) : world_(w) {
    // Built once: the frame's input hook is called every frame and must not allocate.
    input_ = [this] { feed(); };
  }
  const std::function<void()>& input() const { return input_; }
  void frame() { world_.frame(1.0f / 60.0f, input_); }
  int taps() const { return taps_; }
  bool tappedThisFrame() const { return tappedFrame_ == world_.time().frameCount; }

 private:
  void feed() {
    engine::Input& in = world_.input();
    if (releaseNext_) {
      in.mouseMove(pixel_);
      in.mouseButton(false);
      releaseNext_ = false;
      tappedFrame_ = world_.time().frameCount;
    } else if (wait_ > 0) {
      --wait_;
    } else if (BallCS* ball = world_.findObjectOfType<BallCS>()) {
      int holder = ball->ownedUnitIndex();
      if (ball->currState() == BallStateType::PlayersOwned && holder >= 0 &&
          ball->TakePlayerUnitCs(holder)->mainBehaviour() == Behaviour::BallOwned) {
        int target = -1;
        float best = -1.0f;
        for (int i = 0; i < BallCS::P_U_COUNT; ++i) {
          if (i == holder) continue;
          float across =
              std::fabs(ball->TakePlayerUnitCs(i)->unitPos().x - ball->TakePlayerUnitCs(holder)->unitPos().x);
          if (across > best) best = across, target = i;
        }
        engine::Vec3 t = ball->TakePlayerUnitCs(target)->unitPos();
        // Looked up once: Camera::main() builds a list of the cameras on every call.
        if (!camera_) camera_ = engine::Camera::main();
        engine::Camera* cam = camera_;
        engine::Vec3 s = cam->worldToScreenPoint(engine::Vec3(t.x, ball->fieldGroudPosY, t.z),
                                                 in.screenWidth(), in.screenHeight());
        pixel_ = engine::Vec2(s.x, static_cast<float>(in.screenHeight()) - s.y);
        in.mouseMove(pixel_);
        in.mouseButton(true);
        releaseNext_ = true;
        wait_ = 20;  // the next order only after this pass is on its way
        ++taps_;
        tappedFrame_ = world_.time().frameCount;
      }
    }
    engine::UiSystem::processInput();
  }

  engine::World& world_;
  engine::Camera* camera_ = nullptr;
  std::function<void()> input_;
  engine::Vec2 pixel_{0.0f};
  bool releaseNext_ = false;
  int wait_ = 30;
  int taps_ = 0;
  long tappedFrame_ = -1;
};

struct PlayScene {
  engine::World world;
  PassingPlay play{world};
  PlayScene() {
    GameOptions o;
    o.headless = true;
    o.seed = 5;
    setUpGameWorld(world, o);
    world.loadScene(sceneOfLevel(1));
  }
};

void BM_PlayFrame(benchmark::State& state) {
  PlayScene scene;
  // Ten seconds of play first: pools, caches and the engine's lists reach their sizes.
  for (int i = 0; i < 600; ++i) scene.play.frame();

  bench_alloc::setTrace(std::getenv("ORC_BENCH_ALLOC_TRACE") != nullptr);
  long frames = 0, allocFrames = 0, tapFrames = 0, tapAllocs = 0, quietAllocs = 0, maxAllocs = 0;
  int tapsBefore = scene.play.taps();
  for (auto _ : state) {
    long before = bench_alloc::count();
    scene.play.frame();
    long n = bench_alloc::count() - before;
    ++frames;
    if (n > 0) ++allocFrames;
    if (n > maxAllocs) maxAllocs = n;
    // A tap (press or release) also makes the UI look for a control under the pointer.
    if (scene.play.tappedThisFrame()) {
      ++tapFrames;
      tapAllocs += n;
    } else {
      quietAllocs += n;
    }
  }
  bench_alloc::setTrace(false);
  const double quiet = static_cast<double>(frames - tapFrames);
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(quietAllocs + tapAllocs) / frames);
  state.counters["allocs_per_quiet_frame"] = benchmark::Counter(quiet > 0 ? quietAllocs / quiet : 0.0);
  state.counters["allocs_per_tap_frame"] =
      benchmark::Counter(tapFrames ? static_cast<double>(tapAllocs) / tapFrames : 0.0);
  state.counters["max_allocs_in_a_frame"] = benchmark::Counter(static_cast<double>(maxAllocs));
  state.counters["frames_that_allocate"] = benchmark::Counter(static_cast<double>(allocFrames));
  state.counters["passes_ordered"] = benchmark::Counter(static_cast<double>(scene.play.taps() - tapsBefore));
  state.counters["objects"] = benchmark::Counter(static_cast<double>(scene.world.objectCount()));
}

}  // namespace

BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

BENCHMARK_MAIN();
