// Our whole frame next to Bullet's own step for the same bodies and the same activity, measured
// in one process. Every body of the game's physics world is mirrored in a raw Bullet world (the
// same shapes, masses, flags, filters and continuous-collision settings, Bullet's default world);
// before each game frame the mirrors take the game bodies' placement, velocities and sleep state,
// and one raw step is timed, then the game frame. So the raw step does exactly the work Bullet
// must do for that frame. A second raw world, whose mirrors leave continuous collision off (the
// anchor of the first figures in bench/README.md), gives `ratio_plain`.
//
//   BM_KnownPlay/L       level L's known clearing play (bench/level_replay.h)
//   BM_KnownPlays        every shipped level's known play, one after the other: the median and
//                        the worst of the 30 levels' ratios (and which level is the worst)
//   BM_Crowd/N           N opponents up a long pitch while the holder keeps the ball, after 4 s
//                        of settling: the raw world holds only the bodies awake in the game
//   BM_CrowdPlay/N       N opponents spaced up the pitch from just ahead of the holder, who kicks
//                        up the pitch each time the ball has been held a moment: the orcs near
//                        the ball chase, slide and take it (about 20 bodies awake at a time),
//                        the far ones sleep. Each play runs to its end and is rebuilt untimed;
//                        the raw world holds only the bodies awake in the game
// Counters: median game frame and raw step (µs), their ratio, and the bodies awake.
//
//   build/release/bench/bench_raw_physics
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "crowd_level.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_internal.h"
#include "game/levels/opponent_kinds.h"
#include "game/scenes/level_scene.h"
#include "level_replay.h"
#include "short_mode.h"

namespace {

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A raw Bullet world mirroring the game's bodies. With `awakeOnly`, bodies asleep in the game
// are left out of the step (they are removed from the raw world while they sleep).
class RawMirror {
 public:
  RawMirror(btDiscreteDynamicsWorld& game, bool awakeOnly, bool continuous = true)
      : game_(game), awakeOnly_(awakeOnly), continuous_(continuous) {
    world_.setGravity(game.getGravity());
  }
  ~RawMirror() {
    for (Pair& p : pairs_)
      if (p.in) world_.removeRigidBody(p.mirror.get());
  }

  // Copies the game's state into the mirrors (rebuilt when the game's bodies changed: one came
  // or went, or switched between kinematic and dynamic, which the game does by taking the body
  // out and putting it back with new flags, mass and filter, possibly in the same place).
  void sync() {
    btCollisionObjectArray& objects = game_.getCollisionObjectArray();
    bool same = objects.size() == static_cast<int>(pairs_.size());
    for (int i = 0; same && i < objects.size(); ++i)
      same = pairs_[static_cast<size_t>(i)].matches(objects[i]);
    if (!same) rebuild();
    awake_ = 0;
    for (Pair& p : pairs_) {
      const btRigidBody* src = btRigidBody::upcast(p.source);
      btRigidBody* m = p.mirror.get();
      m->setWorldTransform(p.source->getWorldTransform());
      m->setInterpolationWorldTransform(p.source->getInterpolationWorldTransform());
      if (src) {
        m->setLinearVelocity(src->getLinearVelocity());
        m->setAngularVelocity(src->getAngularVelocity());
        m->setDamping(src->getLinearDamping(), src->getAngularDamping());
      }
      // The game hands a body new bounciness and friction as it plays.
      m->setFriction(p.source->getFriction());
      m->setRestitution(p.source->getRestitution());
      m->setRollingFriction(p.source->getRollingFriction());
      if (continuous_) {
        m->setCcdMotionThreshold(p.source->getCcdMotionThreshold());
        m->setCcdSweptSphereRadius(p.source->getCcdSweptSphereRadius());
      }
      m->forceActivationState(p.source->getActivationState());
      m->setDeactivationTime(p.source->getDeactivationTime());
      const bool active = p.source->isActive() && !p.source->isStaticObject();
      awake_ += active;
      const bool want = !awakeOnly_ || active || p.source->isStaticObject();
      if (want != p.in) {
        if (want)
          world_.addRigidBody(m, p.group, p.mask);
        else
          world_.removeRigidBody(m);
        p.in = want;
      }
    }
  }
  void step(float dt) { world_.stepSimulation(dt, 1, dt); }
  int awake() const { return awake_; }
  int bodies() const { return static_cast<int>(pairs_.size()); }

 private:
  struct Pair {
    btCollisionObject* source;
    std::unique_ptr<btRigidBody> mirror;
    int group = 0, mask = 0;
    bool in = false;
    int flags = 0;
    btScalar invMass = 0;
    // Made from this body as it is now.
    bool matches(const btCollisionObject* o) const {
      if (o != source || o->getCollisionFlags() != flags) return false;
      const btRigidBody* rb = btRigidBody::upcast(o);
      if ((rb ? rb->getInvMass() : 0) != invMass) return false;
      const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
      return !proxy || (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == mask);
    }
  };

  void rebuild() {
    for (Pair& p : pairs_)
      if (p.in) world_.removeRigidBody(p.mirror.get());
    pairs_.clear();
    btCollisionObjectArray& objects = game_.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
      btCollisionObject* o = objects[i];
      const btRigidBody* src = btRigidBody::upcast(o);
      const btScalar inv = src ? src->getInvMass() : 0;
      const btScalar mass = inv > 0 ? 1 / inv : 0;
      btVector3 inertia(0, 0, 0);
      if (mass > 0) o->getCollisionShape()->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, o->getCollisionShape(), inertia);
      info.m_friction = o->getFriction();
      info.m_restitution = o->getRestitution();
      info.m_rollingFriction = o->getRollingFriction();
      if (src) {
        info.m_linearDamping = src->getLinearDamping();
        info.m_angularDamping = src->getAngularDamping();
      }
      Pair p{o, std::make_unique<btRigidBody>(info)};
      p.flags = o->getCollisionFlags();
      p.invMass = inv;
      btRigidBody* m = p.mirror.get();
      m->setCollisionFlags(o->getCollisionFlags());
      if (src) {
        m->setLinearFactor(src->getLinearFactor());
        m->setAngularFactor(src->getAngularFactor());
        m->setFlags(src->getFlags());
        m->setGravity(src->getGravity());
      }
      if (continuous_) {
        m->setCcdMotionThreshold(o->getCcdMotionThreshold());
        m->setCcdSweptSphereRadius(o->getCcdSweptSphereRadius());
      }
      if (btBroadphaseProxy* proxy = o->getBroadphaseHandle()) {
        p.group = proxy->m_collisionFilterGroup;
        p.mask = proxy->m_collisionFilterMask;
      }
      pairs_.push_back(std::move(p));
    }
  }

  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  btDiscreteDynamicsWorld& game_;
  bool awakeOnly_;
  bool continuous_;
  std::vector<Pair> pairs_;
  int awake_ = 0;
};

constexpr float kStep = 0.02f;  // the engine's fixed physics step

struct Figures {
  std::vector<double> frameUs, stepUs, plainUs;
  double awake = 0;
  int bodies = 0;
  double ratio() const {
    const double s = median(stepUs);
    return s > 0 ? median(frameUs) / s : 0.0;
  }
  double ratioPlain() const {
    const double s = median(plainUs);
    return s > 0 ? median(frameUs) / s : 0.0;
  }
  void report(benchmark::State& state) const {
    const double f = median(frameUs), s = median(stepUs);
    state.counters["frame_us"] = f;
    state.counters["raw_step_us"] = s;
    state.counters["ratio"] = ratio();
    state.counters["ratio_plain"] = ratioPlain();
    state.counters["awake"] = frameUs.empty() ? 0.0 : awake / static_cast<double>(frameUs.size());
    state.counters["bodies"] = bodies;
  }
};

// A raw world of each kind beside the game's.
struct Mirrors {
  RawMirror raw, plain;
  Mirrors(btDiscreteDynamicsWorld& game, bool awakeOnly)
      : raw(game, awakeOnly), plain(game, awakeOnly, false) {}
};

// Times one raw step of each mirror for the game's current state, then one game frame.
template <class Frame>
bool measure(engine::World& world, Mirrors& mirrors, Figures& out, Frame&& frame) {
  RawMirror& raw = mirrors.raw;
  mirrors.plain.sync();
  auto t0 = std::chrono::steady_clock::now();
  mirrors.plain.step(kStep);
  out.plainUs.push_back(bench_replay::usSince(t0));
  raw.sync();
  t0 = std::chrono::steady_clock::now();
  raw.step(kStep);
  out.stepUs.push_back(bench_replay::usSince(t0));
  out.awake += raw.awake();
  out.bodies = raw.bodies();
  t0 = std::chrono::steady_clock::now();
  const bool more = frame();
  out.frameUs.push_back(bench_replay::usSince(t0));
  (void)world;
  return more;
}

// One known play measured into `fig`; the play's frame time in seconds.
double knownPlay(int level, Figures& fig) {
  bench_replay::LevelReplay replay(level);
  Mirrors raw(replay.world().physics().impl().world, false);
  double total = 0.0;
  const size_t first = fig.frameUs.size();
  while (measure(replay.world(), raw, fig, [&] { return replay.frame(); })) {
  }
  for (size_t i = first; i < fig.frameUs.size(); ++i) total += fig.frameUs[i];
  return total / 1e6;
}

void BM_KnownPlay(benchmark::State& state) {
  engine::setLogLevel(engine::LogLevel::Error);
  Figures fig;
  for (auto _ : state) state.SetIterationTime(knownPlay(static_cast<int>(state.range(0)), fig));
  fig.report(state);
}

// The 30 levels side by side: each level's ratio from its own play (twice, so a level's figure
// is not one run's luck), then the median and the worst of them.
void BM_KnownPlays(benchmark::State& state) {
  engine::setLogLevel(engine::LogLevel::Error);
  // A short run proves the case runs: two levels, once each.
  const int levels = bench_short::on() ? 2 : 30;
  const int runs = bench_short::on() ? 1 : 2;
  std::vector<double> ratios, plain;
  int worstLevel = 0;
  for (auto _ : state) {
    ratios.clear();
    plain.clear();
    double total = 0.0, worst = 0.0;
    for (int level = 1; level <= levels; ++level) {
      Figures fig;
      for (int run = 0; run < runs; ++run) total += knownPlay(level, fig);
      ratios.push_back(fig.ratio());
      plain.push_back(fig.ratioPlain());
      if (fig.ratio() > worst) {
        worst = fig.ratio();
        worstLevel = level;
      }
    }
    state.SetIterationTime(total);
  }
  state.counters["levels"] = static_cast<double>(ratios.size());
  state.counters["median_ratio"] = median(ratios);
  state.counters["worst_ratio"] = ratios.empty() ? 0.0 : *std::max_element(ratios.begin(), ratios.end());
  state.counters["worst_level"] = worstLevel;
  state.counters["median_ratio_plain"] = median(plain);
  state.counters["worst_ratio_plain"] = plain.empty() ? 0.0 : *std::max_element(plain.begin(), plain.end());
}

// N opponents of every kind up a long pitch (as bench_opponents_frame builds them).
LevelFile crowd(int n) {
  // Out of reach of the holder, so the play goes on while the far ones sleep; one in ten is a
  // line keeper near enough to keep watching the ball.
  LevelFile lv = bench_levels::crowdLevel(n, 50.0f);
  engine::Random rnd(11);
  for (size_t i = 0; i < lv.opponents.size(); i += 10) {
    lv.opponents[i].kind = findOpponentKind(UnitCharType::LineKeeperOrc);
    lv.opponents[i].position = engine::Vec3(rnd.range(-20.0f, 20.0f), 0.05f, rnd.range(15.0f, 40.0f));
  }
  return lv;
}

void BM_Crowd(benchmark::State& state) {
  engine::setLogLevel(engine::LogLevel::Error);
  const LevelFile level = crowd(static_cast<int>(state.range(0)));
  Figures fig;
  for (auto _ : state) {
    engine::World world;
    world.setBuildList({[&level](engine::World& w) { (void)buildLevelScene(w, level); }});
    world.loadScene(0);
    BallCS* ball = world.findObjectOfType<BallCS>(true);
    ball->isPlayStarted(true);
    Mirrors raw(world.physics().impl().world, true);
    double total = 0.0;
    // The first 4 s settle (bodies far from the ball fall asleep); the next 6 s are measured.
    for (int f = 0; f < 240; ++f) world.frame(bench_replay::kDt);
    for (int f = 0; f < 360 && !ball->isPlayEnded(); ++f) {
      const size_t before = fig.frameUs.size();
      measure(world, raw, fig, [&] {
        world.frame(bench_replay::kDt);
        return true;
      });
      total += fig.frameUs[before];
    }
    state.SetIterationTime(total / 1e6);
  }
  fig.report(state);
}

void BM_CrowdPlay(benchmark::State& state) {
  engine::setLogLevel(engine::LogLevel::Error);
  const LevelFile level = bench_levels::crowdLevel(static_cast<int>(state.range(0)));
  Figures fig;
  for (auto _ : state) {
    double total = 0.0;
    // Several plays, so the figure is not one play's luck.
    for (int play = 0; play < 6; ++play) {
      engine::World world;
      world.setBuildList({[&level](engine::World& w) { (void)buildLevelScene(w, level); }});
      world.loadScene(0);
      world.frame(bench_replay::kDt);
      BallCS* ball = world.findObjectOfType<BallCS>(true);
      ball->isPlayStarted(true);
      // Start-up settles first (the far orcs fall asleep), then the timed frames.
      for (int f = 0; f < 120; ++f) world.frame(bench_replay::kDt);
      Mirrors raw(world.physics().impl().world, true);
      int heldFor = 0;
      for (int f = 0; f < 600 && !ball->isPlayEnded(); ++f) {
        heldFor = ball->currState() == BallStateType::PlayersOwned ? heldFor + 1 : 0;
        if (heldFor == 10)
          ball->DoKick(UnitSideType::Players, 25.0f, engine::Vec3(0.0f, 0.0f, 1.0f), ball->ownedUnitIndex());
        const size_t before = fig.frameUs.size();
        measure(world, raw, fig, [&] {
          world.frame(bench_replay::kDt);
          return true;
        });
        total += fig.frameUs[before];
      }
    }
    state.SetIterationTime(total / 1e6);
  }
  fig.report(state);
}

}  // namespace

BENCHMARK(BM_KnownPlay)
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Arg(16)
    ->Arg(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_KnownPlays)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Crowd)
    ->Arg(25)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_CrowdPlay)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK_MAIN();
