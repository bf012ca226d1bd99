#include "game/proof/play_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
#include "engine/platform/platform.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui.h"
#include "game/levels/opponent_kinds.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/scenes/play_world.h"
#include "game/services/loading.h"
#include "game/units/unit_a.h"

using engine::Vec3;

namespace play_search {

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

// What the game told its event feed during the play.
struct EventLog {
  int playerKicks = 0;
  int receivedPasses = 0;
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
    if (name == "pass_received") ++receivedPasses;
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

struct Opponent {
  Vec3 pos;
  float pathReach;     // how far it reaches across a ball's path (the kind's row)
  float landingReach;  // and toward a ball that has stopped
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
       std::FILE* trace, const HandJitter* hand)
      : candidate_(candidate),
        trace_(trace),
        hand_(hand ? std::optional<HandJitter>(*hand) : std::nullopt),
        handState_(hand ? (static_cast<uint64_t>(hand->seed) << 32) ^ 0x9E3779B97F4A7C15ull : 0) {
    world_ = std::make_unique<engine::World>();
    // The play's own world hears its events; the sink goes with that world.
    GameEvents::setSink(*world_, [this](const std::string& line) { log_.add(line); });
    PlayWorldSettings settings;
    settings.headless = true;
    settings.seed = seed;
    std::shared_ptr<SceneBuildLog> builds = setUpPlayWorld(*world_, settings, level);
    // Presses beyond the screen's edges are held at the edge, as a real screen would hold them;
    // the moves are aimed inside it anyway, so a replay without this plays the same.
    world_->input().setHoldOnScreen(true);
    // A proof shows no tip: asking the system's language would open SDL on the proof's thread.
    world_->platform().languageOverride = "English";
    builds->logErrors = false;
    LoadingCS::GoToScene(sceneOfLevel(level->lvNum), LoadingCS::Route::Direct, world_.get());
    builds->logErrors = true;
    if (!builds->latest) result_.buildError = builds->latest.error().message();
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
      result_.movesGiven = static_cast<int>(i) + 1;
      if (!give(moves[i], static_cast<int>(i))) {
        char why[96];
        std::snprintf(why, sizeof why, "the goal is beyond the screen %.0f units out",
                      static_cast<double>(shotRange_));
        result_.ending = why;
        result_.goalOutOfReach = !goalLinePressable();
        return result_;
      }
      if (!runUntil([&] { return log_.playerKicks > kicksBefore || ended() || log_.paused || pressSlidOff_; },
                    kKickTimeout) ||
          log_.playerKicks == kicksBefore || pressSlidOff_) {
        if (pressSlidOff_) {
          result_.ending = "a press of " + moves[i].name() + " slid off the screen as the view moved";
          return result_;
        }
        result_.ending = log_.paused ? "the press fell on the pause button"
                         : ended()   ? endingText()
                                     : "no kick after " + moves[i].name();
        return result_;
      }
    }
    runUntil([this] { return !log_.resultEnd.empty() || log_.paused; }, kShotTimeout);
    result_.cleared = log_.resultEnd == "Goalin" && log_.goalAt.has_value();
    result_.receivedPasses = log_.receivedPasses;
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
      checkDuePresses();
      const bool running = app_->step();
      if (trace_) traceFrame();
      if (!running) return done();
    }
    return done();
  }

  // Looks at the script lines the next frame will feed, with the camera they will be projected
  // through. A point that would fall off the screen (the view moved between aiming a move and
  // releasing it) would be held at the edge here but not in a replay without that hold, so the
  // play is given up rather than reported with a script that plays differently.
  void checkDuePresses() {
    if (scripts_.empty()) return;
    const std::vector<engine::ScriptEvent>& events = scripts_.back().events();
    const float due = now() + kFrameTime + 1e-6f;
    const engine::Camera* cam = engine::Camera::main();
    const engine::Input& in = world_->input();
    while (checkedEvents_ < events.size() && events[checkedEvents_].time <= due) {
      const engine::ScriptEvent& e = events[checkedEvents_++];
      if (!e.onPitch || !cam) continue;
      const Vec3 px = cam->worldToScreenPoint(Vec3(e.point.x, ball_->fieldGroudPosY, e.point.y),
                                              in.screenWidth(), in.screenHeight());
      const float w = static_cast<float>(in.screenWidth()), h = static_cast<float>(in.screenHeight());
      // A jittered press is no replayable proof: a hand that presses at the edge is held there.
      if (hand_) continue;
      if (px.z <= 0.0f || px.x < 0.0f || px.x > w - 1.0f || px.y < 1.0f || px.y > h) pressSlidOff_ = true;
    }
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
      if (!u || !u->gameObject().activeInHierarchy()) continue;
      if (const OpponentKind* k = findOpponentKind(u->unitType()))
        out.push_back({u->unitPos(), k->pathReach, k->landingReach});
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
        room = std::min(room, distToSegment(o.pos, from, to) - o.pathReach);
      }
      if (room > bestRoom + 1e-4f) {
        bestRoom = room;
        bestX = x;
      }
    }
    return bestX;
  }

  // Of the spots `leads` ahead of (and a little beside) the team-mate at `mate`, the one whose
  // pass path and landing spot keep farthest from the opponents: a leap across the path, a dash
  // or a slide at a ball that has stopped. The first spot listed wins ties.
  template <size_t N>
  Vec3 safestPass(Vec3 h, Vec3 mate, const float (&leads)[N]) const {
    const std::vector<Opponent> opps = opponents();
    static constexpr float kSides[] = {0.0f, -2.5f, 2.5f};
    Vec3 best = onPitch(mate + Vec3(0.0f, 0.0f, leads[0]));
    float bestRoom = -std::numeric_limits<float>::infinity();
    for (float lead : leads) {
      for (float side : kSides) {
        const Vec3 dest = onPitch(mate + Vec3(side, 0.0f, lead));
        if (!pressable(dest)) continue;
        float room = std::numeric_limits<float>::infinity();
        for (const Opponent& o : opps) {
          if (o.pos.z < h.z - 2.0f) continue;
          room = std::min(room, distToSegment(o.pos, h, dest) - o.pathReach);
          room =
              std::min(room, engine::math::length(engine::math::horizontal(o.pos - dest)) - o.landingReach);
        }
        if (room > bestRoom + 1e-4f) {
          bestRoom = room;
          best = dest;
        }
      }
    }
    return best;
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
    // A pass goes to the spot near the team-mate that leaves the most room to the opponents; a
    // through ball to one some way ahead of it.
    static constexpr float kToFeet[] = {0.0f, 2.0f, -2.0f, 4.0f};
    static constexpr float kAhead[] = {7.0f, 9.0f, 11.0f, 5.0f};
    const float goalZ = ball_->fieldEndPosZ();
    switch (m.kind) {
      case MoveKind::PassLeft:
        return safestPass(h, mate(false), kToFeet);
      case MoveKind::PassRight:
        return safestPass(h, mate(true), kToFeet);
      case MoveKind::ThroughLeft:
        return safestPass(h, mate(false), kAhead);
      case MoveKind::ThroughRight:
        return safestPass(h, mate(true), kAhead);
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

  // Whether a finger could press pitch point p now: well inside the screen (the camera moves a
  // little between the press and the release) and off the pause button.
  bool pressable(Vec3 p) const {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    const engine::Input& in = world_->input();
    const float w = static_cast<float>(in.screenWidth()), h = static_cast<float>(in.screenHeight());
    const Vec3 s =
        cam->worldToScreenPoint(Vec3(p.x, ball_->fieldGroudPosY, p.z), in.screenWidth(), in.screenHeight());
    // Least room to the top edge, so that a kick may be as long as the view ahead; more at the
    // sides and most at the bottom, where points near the camera slide fastest as it follows
    // the ball after a catch.
    constexpr float kTop = 24.0f, kSide = 60.0f, kBottom = 140.0f;
    if (s.z <= 0.0f || s.x < kSide || s.x > w - kSide || s.y < kBottom || s.y > h - kTop) return false;
    engine::GameObject* g = world_->findByName("PauseBtn");
    if (auto* rect = g ? g->getComponent<engine::RectTransform>() : nullptr) {
      engine::Rect r = rect->screenRect(in.screenWidth(), in.screenHeight());
      constexpr float kRoom = 40.0f;
      r = {r.x - kRoom, r.y - kRoom, r.width + 2.0f * kRoom, r.height + 2.0f * kRoom};
      if (r.contains(engine::Vec2(s.x, s.y))) return false;
    }
    return true;
  }

  // Whether any point just over the goal line between the posts can be pressed now; when none
  // can, no shot from here reaches the goal, whichever way it is aimed.
  bool goalLinePressable() const {
    for (int x = -6; x <= 6; ++x)
      if (pressable(Vec3(static_cast<float>(x), 0.0f, ball_->fieldEndPosZ() + 0.5f))) return true;
    return false;
  }

  // The farthest point from the holder h toward `target` that a finger can press: a person can
  // only touch what the screen shows, so a kick is as long as the view ahead allows.
  Vec3 pressablePoint(Vec3 h, Vec3 target) const {
    constexpr int kSteps = 200;
    for (int i = 0; i < kSteps; ++i) {
      const Vec3 p = target + (h - target) * (static_cast<float>(i) / kSteps);
      if (pressable(p)) return p;
    }
    return h;
  }

  // The press and release of one move, as script lines, fed from the next frame on. False,
  // with nothing pressed, for a shot whose kick could not reach the goal line from here.
  bool give(const Move& m, int index) {
    const int holder = ball_->ownedUnitIndex();
    const Vec3 h = unit(holder)->unitPos();
    Vec3 target = pressablePoint(h, aim(m, h));
    shotRange_ = ball_->fieldEndPosZ() - h.z;
    if (m.isShot() && target.z < ball_->fieldEndPosZ() + 0.5f) return false;
    // Halfway into the next frame, so that the printed times land in the same frames on replay.
    float down = now() + kFrameTime * 0.5f;
    float up = down + kHoldTime;
    if (hand_) {
      // Late on both, never early: a person reacts to the ball, and lifts after pressing.
      down += hand_->maxLate * handUnit();
      up = down + kHoldTime + hand_->maxLate * handUnit();
      // Anywhere in the disc round the point, as likely in one spot as another.
      const float r = hand_->maxOff * std::sqrt(handUnit());
      const float a = 6.2831853f * handUnit();
      target.x += r * std::cos(a);
      target.z += r * std::sin(a);
    }
    char text[320];
    std::snprintf(text, sizeof text,
                  "# move %d: %s by unit %d at (%.1f, %.1f)\n%.4f mouse down pitch %.3f %.3f\n%.4f mouse up "
                  "pitch %.3f %.3f\n",
                  index + 1, m.name().c_str(), holder, static_cast<double>(h.x), static_cast<double>(h.z),
                  static_cast<double>(down), static_cast<double>(target.x), static_cast<double>(target.z),
                  static_cast<double>(up), static_cast<double>(target.x), static_cast<double>(target.z));
    engine::Result<engine::InputScript> s = engine::InputScript::parse(text, "play search");
    if (!s) {
      // Our own text: a failure here is a fault of this tool, and no verdict can stand on it.
      std::fprintf(stderr, "play search: internal fault, a generated script line does not parse: %s\n",
                   s.error().message().c_str());
      std::exit(2);
    }
    s->groundY = ball_->fieldGroudPosY;
    scripts_.push_back(std::move(*s));
    checkedEvents_ = 0;
    app_->setScript(&scripts_.back());
    result_.script += text;
    return true;
  }

  // 0 to 1 from the hand's own generator (splitmix64), so a jitter seed gives the same hand on
  // every machine.
  float handUnit() {
    uint64_t z = (handState_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
  }

  const Candidate& candidate_;
  std::FILE* trace_;
  std::optional<HandJitter> hand_;
  uint64_t handState_;
  EventLog log_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::HeadlessApp> app_;
  std::list<engine::InputScript> scripts_;  // the app keeps a pointer to the latest
  BallCS* ball_ = nullptr;
  PlayResult result_;
  size_t checkedEvents_ = 0;  // lines of the latest script already looked at by checkDuePresses
  bool pressSlidOff_ = false;
  float shotRange_ = 0.0f;  // how far from the goal line the latest move was given
};

}  // namespace

PlayResult runPlay(const std::shared_ptr<const LevelFile>& level, const Candidate& play, uint32_t seed,
                   std::FILE* trace, const HandJitter* hand) {
  Play p(level, play, seed, trace, hand);
  return p.run();
}

}  // namespace play_search
