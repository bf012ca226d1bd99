#pragma once
// Small scenes for the match tests: a ball object with only what it needs, bare units whose
// position and behaviour a test sets directly, a recorder of game events, and access to the
// ball's private state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/match/kick_line_mark.h"
#include "game/match/play_flow.h"
#include "game/playscreen/play_ui.h"
#include "game/units/player_unit.h"
#include "game/units/unit_a.h"

struct BallCSTestAccess {
  static void setPlayFlow(BallCS& b, PlayFlowCS* f) { b._playFlowCs = f; }
  static void setState(BallCS& b, BallStateType s) { b._currState = s; }
  static void setCachedPosition(BallCS& b, engine::Vec3 p) { b._cachedPosition = p; }
  static void setMotion(BallCS& b, engine::Vec3 v) {
    b._cachedVelocity = v;
    b._speed = engine::math::length(v);
  }
  static void setSpeed(BallCS& b, float s) { b._speed = s; }
  static void setRadius(BallCS& b, float r) { b._sphereRadius = r; }
  static void setOwner(BallCS& b, int i) { b._ownedUnitIndex = i; }
  static void setPlayerUnit(BallCS& b, int i, UnitACS* u) { b._playerUnitCss[i] = u; }
  static void setPlayerUnitNum(BallCS& b, int n) { b._playerUnitNum = n; }
  static int playerUnitNum(const BallCS& b) { return b._playerUnitNum; }
  static void setNearestZOffset(BallCS& b, float z) { b._nearestZOffset = z; }
  static void setKickedDest(BallCS& b, engine::Vec3 d) { b._kickedBallDestPos = d; }
  static bool isReshuffled(const BallCS& b) { return b._isReshuffled; }
  static int32_t ownedPositioningRaw(const BallCS& b) {
    return static_cast<int32_t>(b._ownedPlayerUPositioning);
  }
};

// A unit with nothing of its own: the test places it and sets its behaviour and lane.
class BareUnit : public UnitACS {
 public:
  int initCount = 0;
  engine::Vec3 letOffset{0.0f, 0.0f, 1.0f};

  void place(engine::Vec3 p) {
    transform().setPosition(p);
    _cachedPos = p;
  }
  void kind(UnitCharType t) { _unitType = t; }
  int arrayNo() const { return _arrayNo; }
  BallCS* ball() const { return _ball.get(); }

 protected:
  void InitGO() override {
    ++initCount;
    _cachedPos = transform().position();
    mainBehaviour(BehaviourType::Default);
  }
  void CloseGO() override {}
  engine::Vec3 GetLetPos() override { return _cachedPos + letOffset; }
};

// A holder that only records the orders it is given and otherwise keeps still, so a test can
// drive the ball by hand.
class RecordingPlayerUnit : public PlayerUnitCS {
 public:
  struct Order {
    engine::Vec3 dir;
    float dist;
    bool isKick;
    int receiver;
  };
  std::vector<Order> orders;
  void DoLookDir(engine::Vec3 ballDir, float kickDist, bool isKick, int receiveIndexAfterKicked) override {
    orders.push_back({ballDir, kickDist, isKick, receiveIndexAfterKicked});
  }
  void update() override {}
  void put(engine::Vec3 p) {
    transform().setPosition(p);
    _cachedPos = p;
  }
};

struct KickLineMarkCSTestAccess {
  static engine::Vec3 kickDir(const KickLineMarkCS& k) { return k._kickDir; }
  static engine::Vec3 kickDestPos(const KickLineMarkCS& k) { return k._kickDestPos; }
  static bool onKickDirMark(const KickLineMarkCS& k) { return k._onKickDirMark; }
  static BallCS* ball(const KickLineMarkCS& k) { return k._ball.get(); }
};

// The play screen as the play flow sees it: every call recorded, no input of its own.
class RecordingPlayUi : public PlayUiCs {
 public:
  struct Result {
    int lv;
    ResultDialogCS::PlayEndType end;
    int gainedGold;
    int totalGold;
    float time;
  };
  PlayFlowCS* readyWith = nullptr;
  std::vector<std::pair<int, int>> golds;  // (gained so far, this pass)
  int endPlayUiCalls = 0;
  std::vector<Result> results;

  void awake() override {}
  void update() override {}
  void DoReady(PlayFlowCS* flow) override { readyWith = flow; }
  void UptodateGold(int amount, int add) override { golds.emplace_back(amount, add); }
  void DoEndPlayUi() override { ++endPlayUiCalls; }
  void ShowPlayResult(int lv, ResultDialogCS::PlayEndType playEnd, int gainedGold, int totalGold) override {
    results.push_back({lv, playEnd, gainedGold, totalGold, engine::Time::time()});
  }
};

// Every game event of the test, as JSON lines.
class EventLog {
 public:
  EventLog() {
    GameEvents::setSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~EventLog() { GameEvents::setSink(nullptr); }
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  std::vector<std::string> named(const std::string& event) const {
    std::vector<std::string> out;
    const std::string key = "\"event\":\"" + event + "\"";
    for (const std::string& l : lines)
      if (l.find(key) != std::string::npos) out.push_back(l);
    return out;
  }
  std::vector<std::string> lines;
};

inline void expectNear(engine::Vec3 a, engine::Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

inline bool has(const std::string& line, const std::string& part) {
  return line.find(part) != std::string::npos;
}

// A world holding one ball, with helpers for the pieces a test adds around it.
class MatchScene : public ::testing::Test {
 protected:
  engine::World w;
  static constexpr float kStep = 0.02f;  // one frame of this length runs exactly one physics step

  // The ball at pos, floating (no gravity) so a kick's speed is exactly what the ball sets.
  BallCS& makeBall(engine::Vec3 pos = engine::Vec3(0.0f), float radius = 0.4f, bool gravity = false) {
    engine::GameObject& g = w.createObject("Ball");
    g.transform().setPosition(pos);
    auto& rb = g.addComponent<engine::RigidBody>();
    rb.setUseGravity(gravity);
    g.addComponent<engine::SphereCollider>().radius = radius;
    BallCS& ball = g.addComponent<BallCS>();
    w.flushAwake();
    return ball;
  }

  // A play flow that only lets the ball run its per-frame update (no ball reference of its own).
  PlayFlowCS& attachIdlePlayFlow(BallCS& ball) {
    engine::GameObject& g = w.createObject("PlayFlow");
    PlayFlowCS& flow = g.addComponent<PlayFlowCS>();
    w.flushAwake();
    BallCSTestAccess::setPlayFlow(ball, &flow);
    return flow;
  }

  BareUnit& makeUnit(const std::string& name, engine::Vec3 pos, UnitCharType kind = UnitCharType::Players) {
    engine::GameObject& g = w.createObject(name);
    g.transform().setPosition(pos);
    BareUnit& u = g.addComponent<BareUnit>();
    w.flushAwake();
    u.place(pos);
    u.kind(kind);
    return u;
  }

  engine::RigidBody& body(BallCS& ball) { return *ball.gameObject().getComponent<engine::RigidBody>(); }

  void frames(int n, float dt = kStep) {
    for (int i = 0; i < n; ++i) w.frame(dt);
  }
};
