// The ball's per-frame pieces on their own: the line-keeper scan over N opponents (held ball and
// kick in flight) and the catch test. Reports the time per call and `allocs_per_call`, the heap
// allocations (global operator new) per call, which must stay 0.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "alloc_counter.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/match/ball.h"
#include "game/units/unit_a.h"

namespace {

// A unit that only stands where it is put.
class StandingUnit : public UnitACS {
 public:
  // Sets the type field directly, so one class can stand in for both kinds of opponent that Pitch
  // places.
  void kind(UnitCharType t) { _unitType = t; }

 protected:
  // The position is read once here, so a unit moved after its init would still report its old spot
  // through GetLetPos.
  void InitGO() override { _cachedPos = transform().position(); }
  void CloseGO() override {}
  engine::Vec3 GetLetPos() override { return _cachedPos + engine::Vec3(0, 0, 1); }
};

// The set-up shared by the benchmarks below: a world with a ball and a column of opponents, built
// before any counting starts. The world owns the ball, so the pointer is good only as long as the
// Pitch lives.
struct Pitch {
  engine::World world;
  BallCS* ball = nullptr;

  explicit Pitch(int opponents) {
    // Registered first, because loadPrefab below looks the prefab up by this same name.
    world.registerPrefab("UNIT/PLAYER_U", [](engine::GameObject& g) { g.addComponent<StandingUnit>(); });
    engine::GameObject& b = world.createObject("Ball");
    b.addComponent<engine::RigidBody>().setUseGravity(false);
    b.addComponent<engine::SphereCollider>().radius = 0.4f;
    ball = &b.addComponent<BallCS>();
    // Grows with the crowd so that every opponent stands on the field: with 300 of them the last
    // is at z = 4 + 2 * 299 = 602, and the field is 640 long.
    ball->fieldLength = 40.0f + 2.0f * static_cast<float>(opponents);
    ball->go_playerUnitPf = world.loadPrefab("UNIT/PLAYER_U");
    for (int i = 0; i < opponents; ++i) {
      engine::GameObject& g = world.createObject("Orc" + std::to_string(i));
      g.setTag("Enemy");
      // Eleven columns from x = -25 to 25, each opponent 2 further up the pitch than the one
      // before.
      g.transform().setPosition(
          engine::Vec3(static_cast<float>(i % 11) * 5.0f - 25.0f, 0.05f, 4.0f + 2.0f * i));
      // Every third one is not a line keeper: 30 opponents give 20 line keepers and 10 of the
      // other kind.
      g.addComponent<StandingUnit>().kind(i % 3 == 2 ? UnitCharType::Opp1 : UnitCharType::LineKeeperOrc);
    }
    world.flushAwake();
    ball->DoInit(nullptr, nullptr, nullptr);
    ball->isPlayStarted(true);
  }
};

void BM_LineKeeperScanHeld(benchmark::State& state) {
  Pitch p(static_cast<int>(state.range(0)));
  // One scan before the count is taken, so anything allocated only by the first call stays out of
  // the figure.
  p.ball->UptodateNerestLineKeepOrc();
  const long before = bench_alloc::count();
  for (auto _ : state) {
    p.ball->UptodateNerestLineKeepOrc();
    benchmark::DoNotOptimize(p.ball->nearestLineKeeperUnit());
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(bench_alloc::count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LineKeeperScanHeld)->Arg(0)->Arg(30)->Arg(300);

void BM_LineKeeperScanKickInFlight(benchmark::State& state) {
  Pitch p(static_cast<int>(state.range(0)));
  // Kicked straight along +z, the way the opponents are lined up.
  p.ball->DoKick(UnitSideType::Players, 20.0f, engine::Vec3(0, 0, 1));
  p.ball->UptodateNerestLineKeepOrc();
  const long before = bench_alloc::count();
  for (auto _ : state) {
    p.ball->UptodateNerestLineKeepOrc();
    benchmark::DoNotOptimize(p.ball->nearestKickPosUnit());
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(bench_alloc::count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LineKeeperScanKickInFlight)->Arg(30)->Arg(300);

void BM_CheckHitBox(benchmark::State& state) {
  Pitch p(0);
  // The direction has length 1 (0.36 + 0.64) and is slanted, so both x and z take part in the
  // test.
  p.ball->DoKick(UnitSideType::Players, 20.0f, engine::Vec3(0.6f, 0, 0.8f));
  p.world.frame(1.0f / 60.0f);  // caches the ball's velocity and a frame time
  const long before = bench_alloc::count();
  float x = 0.0f;
  for (auto _ : state) {
    // The tested spot moves with each call, from -3 to just past 3 and round again, about 600
    // calls a sweep.
    x = x > 3.0f ? -3.0f : x + 0.01f;
    benchmark::DoNotOptimize(p.ball->CheckHitBox(engine::Vec3(x, 0.0f, 2.0f), engine::Vec3(0.0f), 0.5f));
  }
  state.counters["allocs_per_call"] =
      static_cast<double>(bench_alloc::count() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CheckHitBox);

}  // namespace

BENCHMARK_MAIN();
