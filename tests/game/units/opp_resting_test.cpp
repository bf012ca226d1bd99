// Opponents out of the play rest (no per-frame calls) until the ball can reach them. Resting must
// not change the game: the same play with resting allowed and with nothing ever resting gives
// the same units, frame for frame, and the same events.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/rigid_body.h"
#include "game/match/ball.h"
#include "game/units/unit_a.h"
#include "tests/game/scenario/play_test_context.h"

using engine::Vec3;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Every kind up a long pitch, most of them far out of reach of the ball's start.
const char* kCrowd = R"([
  { "kind": "OppUnit1CS", "position": [-6, 0.05, 30], "facingY": 180 },
  { "kind": "OppUnit1CS", "position": [5, 0.05, 48], "facingY": 180 },
  { "kind": "OppUnit1CS", "position": [0, 0.05, 70], "facingY": 180 },
  { "kind": "LineKeepOppCS", "position": [-8, 0.05, 42], "facingY": 180 },
  { "kind": "LineKeepOppCS", "position": [9, 0.05, 60], "facingY": 180 },
  { "kind": "RoundKeepOppCS", "position": [2, 0.05, 56], "facingY": 180 },
  { "kind": "RoundKeepOppCS", "position": [-4, 0.05, 80], "facingY": 180 },
  { "kind": "GoalKeeperCS", "position": [0, 0.05, 90], "facingY": 180 }
])";

struct Played {
  std::vector<std::string> frames;  // per frame: the ball and every opponent, exactly
  std::vector<std::string> events;
  std::vector<bool> rested;        // per opponent: rested at some point
  std::vector<bool> wokeAndMoved;  // per opponent: moved again after having rested
  int mostResting = 0;
};

std::string exact(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%a %a %a", static_cast<double>(v.x), static_cast<double>(v.y),
                static_cast<double>(v.z));
  return buf;
}

// Passes up the pitch, one every few seconds, so the ball comes to the far opponents in turn.
Played play(bool restingAllowed, float seconds) {
  const std::string level = std::string(R"({ "lvNum": 4, "ball": { "position": [0, 0.1, 0] },
    "fieldLength": 120, "leftUnitPos": null, "rightUnitPos": null, "opponents": )") +
                            kCrowd + " }";
  auto ctx = PlayTestContext::fromJson(level);
  EXPECT_TRUE(ctx && ctx->built());
  ctx->world().setRestingAllowed(restingAllowed);
  ctx->setScript(
      "0.1 mouse down pitch 0 4\n0.2 mouse up pitch 0 4\n"
      "4.0 mouse down pitch 0 22\n4.2 mouse up pitch 0 22\n"
      "7.0 mouse down pitch 2 40\n7.2 mouse up pitch 2 40\n"
      "10.0 mouse down pitch -2 58\n10.2 mouse up pitch -2 58\n");
  Played p;
  BallCS& ball = ctx->ball();
  ctx->step();  // the ball lists the opponents in its first frame
  const int n = ball.enemyCount();
  EXPECT_EQ(n, 8);
  p.rested.assign(n, false);
  p.wokeAndMoved.assign(n, false);
  std::vector<Vec3> restedAt(n);
  const int frames = static_cast<int>(seconds / kDt);
  for (int f = 0; f < frames; ++f) {
    ctx->step();
    std::string line = exact(ball.cachedPosition());
    int resting = 0;
    for (int i = 0; i < n; ++i) {
      UnitACS* u = ball.TakeEnemyUnitCs(i);
      if (!u) continue;
      line += " | " + exact(u->unitPos()) + " " + std::to_string(static_cast<int>(u->mainBehaviour()));
      if (u->resting()) {
        ++resting;
        p.rested[i] = true;
        restedAt[i] = u->unitPos();
      } else if (p.rested[i] && u->unitPos() != restedAt[i]) {
        p.wokeAndMoved[i] = true;
      }
    }
    p.mostResting = std::max(p.mostResting, resting);
    p.frames.push_back(line);
  }
  p.events = ctx->eventLines();

  return p;
}

int count(const std::vector<bool>& v) { return static_cast<int>(std::count(v.begin(), v.end(), true)); }

TEST(OppResting, RestingChangesNothingInAPlayUpThePitch) {
  const Played rested = play(true, 16.0f);
  const Played awake = play(false, 16.0f);
  ASSERT_EQ(rested.frames.size(), awake.frames.size());
  for (size_t f = 0; f < rested.frames.size(); ++f)
    ASSERT_EQ(rested.frames[f], awake.frames[f]) << "frame " << f;
  EXPECT_EQ(rested.events, awake.events);

  // The case must have exercised resting: far opponents rested, and some of them woke up and
  // moved again when the ball came up the pitch to them.
  EXPECT_GE(count(rested.rested), 4);
  EXPECT_GE(count(rested.wokeAndMoved), 1);
  EXPECT_EQ(awake.mostResting, 0);
}

}  // namespace
