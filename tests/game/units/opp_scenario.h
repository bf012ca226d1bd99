#pragma once
// The opponents' scenario tests: a real level scene (PlayTestContext) built from the text of a
// level file with the given opponents, driven frame by frame at a fixed frame time by an input
// script, with a few helpers for what these tests look at.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigid_body.h"
#include "game/match/ball.h"
#include "game/units/unit_a.h"
#include "tests/game/scenario/play_test_context.h"

class OppScenario : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  std::unique_ptr<PlayTestContext> ctx;

  // `opponents` is the JSON array of the level's opponents; `extra` more top-level keys.
  void load(const std::string& opponents, const std::string& extra = "") {
    const std::string text = R"({ "lvNum": 4, "ball": { "position": [0, 0.1, 0] }, )" + extra +
                             R"( "leftUnitPos": null, "rightUnitPos": null, "opponents": )" + opponents +
                             " }";
    // The old scene goes first: a context unhooks the events sink when it is destroyed.
    ctx.reset();
    ctx = PlayTestContext::fromJson(text);
    ASSERT_TRUE(ctx && ctx->built()) << (ctx ? ctx->buildError() : "");
  }
  // Timed mouse events, e.g. "0.1 mouse down pitch 0 10".
  void input(const std::string& text) { ctx->setScript(text); }

  void frame() { ctx->step(); }
  void run(float seconds) { ctx->runFrames(static_cast<int>(std::lround(seconds / kDt))); }
  bool runUntil(float seconds, const std::function<bool()>& done) { return ctx->runUntil(done, seconds); }
  float now() const { return ctx->gameTime(); }

  BallCS& ball() { return ctx->ball(); }
  template <class T>
  std::vector<T*> all() {
    return ctx->world().findObjectsOfType<T>(true);
  }
  template <class T>
  T& one() {
    return *ctx->world().findObjectOfType<T>(true);
  }
  // The index an opponent has in the ball's list.
  int indexOf(const UnitACS& u) {
    for (int i = 0; i < ball().enemyCount(); ++i)
      if (ball().TakeEnemyUnitCs(i) == &u) return i;
    return -1;
  }
  // The player unit that holds the ball (or kicked it last).
  UnitACS& holder() { return *ball().TakePlayerUnitCs(ball().ownedUnitIndex()); }
  // Puts a unit somewhere at once (its body with it), as if it had carried the ball there.
  static void teleport(UnitACS& u, engine::Vec3 p) {
    if (auto* rb = u.gameObject().getComponent<engine::RigidBody>())
      rb->setPosition(p);
    else
      u.transform().setPosition(p);
  }
  static float flatDist(engine::Vec3 a, engine::Vec3 b) {
    return engine::math::length(engine::math::horizontal(a - b));
  }

  // The lines of one event, as the --events file has them.
  std::vector<std::string> named(const std::string& event) const {
    std::vector<std::string> out;
    for (const std::string& l : ctx->eventLines())
      if (l.find("\"event\":\"" + event + "\"") != std::string::npos) out.push_back(l);
    return out;
  }
  static bool has(const std::string& line, const std::string& part) {
    return line.find(part) != std::string::npos;
  }
};
