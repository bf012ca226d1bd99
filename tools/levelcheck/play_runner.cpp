#include "tools/levelcheck/play_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <list>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/app/headless_app.h"
#include "engine/app/input_script.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/scenes/build_list.h"
#include "game/scenes/game_app.h"
#include "game/units/unit_a.h"

using engine::Vec3;

namespace levelcheck {

namespace {

// The first press comes once the scene has settled; a press is held this long, so the holder
// has begun to turn toward the point when it is released (the release kicks).
constexpr float kFirstMoveAt = 0.3f;
constexpr float kHoldTime = 0.1f;
// A new holder is given its move this long after it took the ball.
constexpr float kSettleTime = 0.05f;
// Longest waits: for a holder that is ready, for the kick after a release, for the end of the
// play after the shot (the result comes 1.1 s after the goal).
constexpr float kReadyTimeout = 6.0f;
constexpr float kKickTimeout = 3.0f;
constexpr float kShotTimeout = 6.0f;

// How far each kind of opponent reaches across a ball's path (a leap, a dive, a stretch).
float reachOf(UnitCharType kind) {
  switch (kind) {
    case UnitCharType::GoalKeeper:
      return 3.4f;
    case UnitCharType::LineKeeperOrc:
      return 3.2f;
    case UnitCharType::RoundKeeperOrc:
      return 2.8f;
    default:
      return 1.0f;
  }
}

// What the game told its event feed during the play.
struct EventLog {
  int playerKicks = 0;
  bool paused = false;
  std::optional<float> goalAt;
  std::string resultEnd;  // "" until the result dialog opens
  std::string catcher;    // kind of the opponent that took the ball
  int catcherIndex = -1;  // and its place in the ball's list of opponents
  bool outLine = false;

  void add(const std::string& line) {
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded()) return;
    const std::string name = j.value("event", "");
    if (name == "kick" && j.value("side", "") == "Players") ++playerKicks;
    if (name == "paused") paused = true;
    if (name == "goal" && !goalAt) goalAt = j.value("t", 0.0f);
    if (name == "out_line") outLine = true;
    if (name == "opp_catch" && catcher.empty()) {
      catcher = j.value("kind", "");
      catcherIndex = j.value("unit", -1);
    }
    if (name == "result") resultEnd = j.value("end", "");
  }
};

// The game's event feed is one process-wide sink; a play owns it while it runs.
class SinkGuard {
 public:
  explicit SinkGuard(GameEvents::Sink sink) { GameEvents::setSink(std::move(sink)); }
  ~SinkGuard() { GameEvents::setSink(nullptr); }
  SinkGuard(const SinkGuard&) = delete;
  SinkGuard& operator=(const SinkGuard&) = delete;
};

struct Opponent {
  Vec3 pos;
  UnitCharType kind;
};

// Distance from p to the segment a-b, on the ground.
float distToSegment(Vec3 p, Vec3 a, Vec3 b) {
  const engine::Vec2 ap(p.x - a.x, p.z - a.z), ab(b.x - a.x, b.z - a.z);
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(ap - ab * t);
}

class Play {
 public:
  Play(const std::shared_ptr<const LevelFile>& level, const Candidate& candidate, uint32_t seed,
       std::FILE* trace)
      : candidate_(candidate), trace_(trace), sink_([this](const std::string& line) { log_.add(line); }) {
    world_ = std::make_unique<engine::World>();
    GameOptions go;
    go.headless = true;
    go.seed = seed;
    go.frameTime = kFrameTime;
    setUpGameWorld(*world_, go, level);
    setLogSceneBuildErrors(false);
    world_->loadScene(sceneOfLevel(level->lvNum));
    setLogSceneBuildErrors(true);
    result_.buildError = lastSceneBuildError();
    ball_ = world_->findObjectOfType<BallCS>(true);
    if (result_.buildError.empty() && !ball_)
      result_.buildError = level->source + ": the level scene has no ball";
    app_ = std::make_unique<engine::HeadlessApp>(*world_, kFrameTime);
  }

  ~Play() {
    // Objects may still report while they go; the sink outlives them.
    app_.reset();
    world_.reset();
  }

  PlayResult run() {
    if (!result_.buildError.empty()) return result_;
    runUntil([] { return false; }, kFirstMoveAt);
    const std::vector<Move>& moves = candidate_.moves;
    for (size_t i = 0; i < moves.size(); ++i) {
      if (!runUntil([this] { return holderReady() || ended(); }, kReadyTimeout) || !holderReady()) {
        result_.ending = ended()  ? endingText()
                         : i == 0 ? std::string("the first holder never got ready")
                                  : "nobody took the ball after " + moves[i - 1].name();
        return result_;
      }
      const int kicksBefore = log_.playerKicks;
      give(moves[i], static_cast<int>(i));
      result_.movesGiven = static_cast<int>(i) + 1;
      if (!runUntil([&] { return log_.playerKicks > kicksBefore || ended() || log_.paused; }, kKickTimeout) ||
          log_.playerKicks == kicksBefore) {
        result_.ending = log_.paused ? "the press fell on the pause button"
                         : ended()   ? endingText()
                                     : "no kick after " + moves[i].name();
        return result_;
      }
    }
    runUntil([this] { return !log_.resultEnd.empty() || log_.paused; }, kShotTimeout);
    result_.cleared = log_.resultEnd == "Goalin" && log_.goalAt.has_value();
    if (result_.cleared) result_.goalTime = *log_.goalAt;
    result_.ending = log_.resultEnd.empty() ? "no end of play after the shot" : endingText();
    if (result_.cleared) {
      char d[64];
      std::snprintf(d, sizeof d, ", shot from %.0f units out", static_cast<double>(shotRange_));
      result_.ending += d;
    }
    return result_;
  }

 private:
  float now() const { return world_->time().unscaledTime; }

  // Runs frames until `done` holds or `seconds` have passed; whether `done` held.
  bool runUntil(const std::function<bool()>& done, float seconds) {
    const float until = now() + seconds;
    while (now() < until) {
      if (done()) return true;
      const bool running = app_->step();
      if (trace_) traceFrame();
      if (!running) return done();
    }
    return done();
  }

  void traceFrame() const {
    const Vec3 b = ball_->cachedPosition();
    std::fprintf(trace_, "%.3f ball %s (%.2f, %.2f) owner %d |", static_cast<double>(world_->time().time),
                 toString(ball_->currState()), static_cast<double>(b.x), static_cast<double>(b.z),
                 ball_->ownedUnitIndex());
    for (int i = 0; i < BallCS::P_U_COUNT; ++i)
      if (UnitACS* u = unit(i))
        std::fprintf(trace_, " u%d (%.2f, %.2f) %d", i, static_cast<double>(u->unitPos().x),
                     static_cast<double>(u->unitPos().z), static_cast<int>(u->mainBehaviour()));
    std::fprintf(trace_, " |");
    for (int i = 0; i < ball_->enemyCount(); ++i)
      if (UnitACS* u = ball_->TakeEnemyUnitCs(i))
        std::fprintf(trace_, " o%d:%d (%.2f, %.2f) %d%s", i, static_cast<int>(u->unitType()),
                     static_cast<double>(u->unitPos().x), static_cast<double>(u->unitPos().z),
                     static_cast<int>(u->mainBehaviour()),
                     u->gameObject().activeInHierarchy() ? "" : " gone");
    std::fprintf(trace_, "\n");
  }

  bool ended() const { return ball_->isPlayEnded() || !log_.resultEnd.empty(); }

  std::string endingText() const {
    if (log_.resultEnd == "Goalin" || ball_->currState() == BallStateType::GoalIn) return "goal";
    if (log_.outLine || ball_->currState() == BallStateType::OutLined) return "out";
    if (!log_.catcher.empty()) {
      // Which opponent, by its entry in the level file and where it stood then.
      std::string who = "ball lost to " + log_.catcher;
      if (UnitACS* u = ball_->TakeEnemyUnitCs(log_.catcherIndex)) {
        char at[64];
        std::snprintf(at, sizeof at, " %d at (%.1f, %.1f)", log_.catcherIndex,
                      static_cast<double>(u->unitPos().x), static_cast<double>(u->unitPos().z));
        who += at;
      }
      return who;
    }
    return "ball lost";
  }

  UnitACS* unit(int i) const { return ball_->TakePlayerUnitCs(i); }

  bool holderReady() const {
    if (ball_->isPlayEnded() || ball_->currState() != BallStateType::PlayersOwned) return false;
    UnitACS* holder = unit(ball_->ownedUnitIndex());
    return holder && holder->mainBehaviour() == UnitACS::BehaviourType::BallOwned &&
           world_->time().time - ball_->ballOwnedTime() >= kSettleTime;
  }

  std::vector<Opponent> opponents() const {
    std::vector<Opponent> out;
    for (int i = 0; i < ball_->enemyCount(); ++i) {
      UnitACS* u = ball_->TakeEnemyUnitCs(i);
      if (u && u->gameObject().activeInHierarchy()) out.push_back({u->unitPos(), u->unitType()});
    }
    return out;
  }

  // Keeps a pass on the pitch, off its lines.
  Vec3 onPitch(Vec3 p) const {
    p.x = std::clamp(p.x, ball_->fieldEndLeftPosX() + 1.5f, ball_->fieldEndRightPosX() - 1.5f);
    p.z = std::clamp(p.z, ball_->fieldStartPosZ() + 1.5f, ball_->fieldEndPosZ() - 2.0f);
    return p;
  }

  // The x on the goal line that leaves the most room between the shot's path and the opponents
  // in front of the holder, each by its reach; the middle wins ties.
  float gapOnGoalLine(Vec3 from) const {
    const std::vector<Opponent> opps = opponents();
    const float goalZ = ball_->fieldEndPosZ();
    float bestX = 0.0f, bestRoom = -std::numeric_limits<float>::infinity();
    for (int step = 0; step <= 48; ++step) {
      // 0, +0.25, -0.25, +0.5, ...: nearer the middle first, so the first best is kept on ties.
      const float x = (step % 2 == 0 ? -1.0f : 1.0f) * 0.25f * static_cast<float>((step + 1) / 2);
      const Vec3 to(x, from.y, goalZ);
      float room = std::numeric_limits<float>::infinity();
      for (const Opponent& o : opps) {
        if (o.pos.z < from.z - 2.0f) continue;  // behind the holder
        room = std::min(room, distToSegment(o.pos, from, to) - reachOf(o.kind));
      }
      if (room > bestRoom + 1e-4f) {
        bestRoom = room;
        bestX = x;
      }
    }
    return bestX;
  }

  // Where the move aims, from the holder's place `h`.
  Vec3 aim(const Move& m, Vec3 h) const {
    const int holder = ball_->ownedUnitIndex();
    std::vector<int> mates;
    for (int i = 0; i < BallCS::P_U_COUNT; ++i)
      if (i != holder && unit(i)) mates.push_back(i);
    std::sort(mates.begin(), mates.end(), [this](int a, int b) {
      const float xa = unit(a)->unitPos().x, xb = unit(b)->unitPos().x;
      return xa != xb ? xa < xb : a < b;
    });
    auto mate = [&](bool right) -> Vec3 {
      if (mates.empty()) return h;
      return unit(right ? mates.back() : mates.front())->unitPos();
    };
    constexpr float kThroughLead = 7.0f;
    const float goalZ = ball_->fieldEndPosZ();
    switch (m.kind) {
      case MoveKind::PassLeft:
        return onPitch(mate(false));
      case MoveKind::PassRight:
        return onPitch(mate(true));
      case MoveKind::ThroughLeft:
        return onPitch(mate(false) + Vec3(0.0f, 0.0f, kThroughLead));
      case MoveKind::ThroughRight:
        return onPitch(mate(true) + Vec3(0.0f, 0.0f, kThroughLead));
      case MoveKind::Dribble: {
        // Short enough that nobody else is chosen to receive it.
        const Vec3 d = engine::math::normalized(engine::math::horizontal(Vec3(0.0f, 0.0f, goalZ) - h));
        return onPitch(h + d * 5.5f);
      }
      case MoveKind::Shoot:
      case MoveKind::ShootLeft:
      case MoveKind::ShootRight: {
        const float x = m.kind == MoveKind::ShootLeft    ? -5.5f
                        : m.kind == MoveKind::ShootRight ? 5.5f
                                                         : gapOnGoalLine(h);
        const Vec3 onLine(x, h.y, goalZ);
        const float dist = engine::math::length(engine::math::horizontal(onLine - h));
        const Vec3 dir = engine::math::normalized(engine::math::horizontal(onLine - h));
        // The kick runs on past the line; a longer kick flies faster.
        return h + dir * (dist + (m.hard ? 30.0f : 4.0f));
      }
    }
    return h;
  }

  // Whether a press at pitch point p would land on the pause button (with some room, since the
  // camera moves between the press and the release).
  bool onPauseButton(Vec3 p) const {
    engine::GameObject* g = world_->findByName("PauseBtn");
    auto* rect = g ? g->getComponent<engine::RectTransform>() : nullptr;
    const engine::Camera* cam = engine::Camera::main();
    if (!rect || !cam) return false;
    const engine::Input& in = world_->input();
    engine::Rect r = rect->screenRect(in.screenWidth(), in.screenHeight());
    constexpr float kRoom = 40.0f;
    r = {r.x - kRoom, r.y - kRoom, r.width + 2.0f * kRoom, r.height + 2.0f * kRoom};
    const Vec3 s =
        cam->worldToScreenPoint(Vec3(p.x, ball_->fieldGroudPosY, p.z), in.screenWidth(), in.screenHeight());
    return r.contains(engine::Vec2(s.x, s.y));
  }

  // The press and release of one move, as script lines, fed from the next frame on.
  void give(const Move& m, int index) {
    const int holder = ball_->ownedUnitIndex();
    const Vec3 h = unit(holder)->unitPos();
    Vec3 target = aim(m, h);
    shotRange_ = ball_->fieldEndPosZ() - h.z;
    // Pulled in along the same line until the press misses the pause button.
    for (int i = 0; i < 20 && onPauseButton(target); ++i) target = h + (target - h) * 0.9f;
    // Halfway into the next frame, so that the printed times land in the same frames on replay.
    const float down = now() + kFrameTime * 0.5f;
    const float up = down + kHoldTime;
    char text[320];
    std::snprintf(text, sizeof text,
                  "# move %d: %s by unit %d at (%.1f, %.1f)\n%.4f mouse down pitch %.3f %.3f\n%.4f mouse up "
                  "pitch %.3f %.3f\n",
                  index + 1, m.name().c_str(), holder, static_cast<double>(h.x), static_cast<double>(h.z),
                  static_cast<double>(down), static_cast<double>(target.x), static_cast<double>(target.z),
                  static_cast<double>(up), static_cast<double>(target.x), static_cast<double>(target.z));
    std::string error;
    std::optional<engine::InputScript> s = engine::InputScript::parse(text, "levelcheck", &error);
    if (!s) {
      // Our own text; a failure here is a fault of this tool.
      std::fprintf(stderr, "levelcheck: %s\n", error.c_str());
      return;
    }
    s->groundY = ball_->fieldGroudPosY;
    scripts_.push_back(std::move(*s));
    app_->setScript(&scripts_.back());
    result_.script += text;
  }

  const Candidate& candidate_;
  std::FILE* trace_;
  EventLog log_;
  SinkGuard sink_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::HeadlessApp> app_;
  std::list<engine::InputScript> scripts_;  // the app keeps a pointer to the latest
  BallCS* ball_ = nullptr;
  PlayResult result_;
  float shotRange_ = 0.0f;  // how far from the goal line the latest move was given
};

}  // namespace

PlayResult runPlay(const std::shared_ptr<const LevelFile>& level, const Candidate& play, uint32_t seed,
                   std::FILE* trace) {
  Play p(level, play, seed, trace);
  return p.run();
}

}  // namespace levelcheck
