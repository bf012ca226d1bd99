#include "game/proof/hand_score.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "game/proof/play_search.h"

namespace {

// The goalkeeper alone: every short play clears it when played exactly.
const char* kOpen = R"({ "lvNum": 2, "ball": { "position": [0, 0.1, 0] },
  "opponents": [ { "kind": "GoalKeeperCS", "position": [0, 0.05, 70] } ] })";
// A field orc close ahead of the left team-mate: only a few short plays beat it, and a pass that
// comes late or lands off its mark meets it.
const char* kTight = R"({ "lvNum": 4, "ball": { "position": [0, 0.1, 0] },
  "opponents": [
    { "kind": "OppUnit1CS", "position": [-6, 0.05, 20], "facingY": 180 },
    { "kind": "GoalKeeperCS", "position": [0, 0.05, 70] } ] })";

std::shared_ptr<const LevelFile> level(const char* text) {
  auto lv = parseLevelFile(text, "test.json");
  EXPECT_TRUE(lv.ok());
  return std::make_shared<const LevelFile>(*lv);
}

struct Press {
  float down = 0, up = 0, x = 0, z = 0;
};

// The first move's press and release out of a play's script.
Press firstPress(const std::string& script) {
  Press p;
  std::istringstream in(script);
  std::string line;
  bool gotDown = false;
  while (std::getline(in, line)) {
    float t = 0, x = 0, z = 0;
    if (!gotDown && std::sscanf(line.c_str(), "%f mouse down pitch %f %f", &t, &x, &z) == 3) {
      p.down = t, p.x = x, p.z = z, gotDown = true;
    } else if (gotDown && std::sscanf(line.c_str(), "%f mouse up pitch %f %f", &t, &x, &z) == 3) {
      p.up = t;
      EXPECT_FLOAT_EQ(x, p.x) << "a hand lifts where it pressed";
      EXPECT_FLOAT_EQ(z, p.z);
      break;
    }
  }
  EXPECT_TRUE(gotDown) << script;
  return p;
}

TEST(HandScoreTest, AJitteredPressComesLateAndLandsNearTheMark) {
  play_search::Candidate shot;
  shot.moves = {{play_search::MoveKind::PassLeft, false}, {play_search::MoveKind::Shoot, false}};
  const Press exact = firstPress(play_search::runPlay(level(kOpen), shot, 1).script);
  float latest = 0.0f, farthest = 0.0f;
  std::vector<float> downs;
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    play_search::HandJitter hand;
    hand.seed = seed;
    const Press p = firstPress(play_search::runPlay(level(kOpen), shot, 1, nullptr, &hand).script);
    const float late = p.down - exact.down;
    EXPECT_GE(late, -1e-3f) << "seed " << seed << ": never early";
    EXPECT_LE(late, 0.25f + 1e-3f) << "seed " << seed;
    EXPECT_GE(p.up - p.down, exact.up - exact.down - 1e-3f) << "seed " << seed << ": the hold is never cut";
    EXPECT_LE(p.up - p.down, exact.up - exact.down + 0.25f + 1e-3f) << "seed " << seed;
    const float off = std::hypot(p.x - exact.x, p.z - exact.z);
    EXPECT_LE(off, 1.5f + 2e-3f) << "seed " << seed;
    latest = std::max(latest, late);
    farthest = std::max(farthest, off);
    downs.push_back(p.down);
  }
  // The jitter is real: it spreads over most of its range, and differs from seed to seed.
  EXPECT_GT(latest, 0.12f);
  EXPECT_GT(farthest, 0.7f);
  EXPECT_NE(downs[0], downs[1]);

  // And a seed is a seed: the same hand twice plays the same play.
  play_search::HandJitter again;
  again.seed = 7;
  EXPECT_EQ(play_search::runPlay(level(kOpen), shot, 1, nullptr, &again).script,
            play_search::runPlay(level(kOpen), shot, 1, nullptr, &again).script);
}

TEST(HandScoreTest, WithoutImprecisionEveryClearingPlayClearsAgain) {
  play_search::HandScoreOptions o;
  o.maxMoves = 1;
  o.jitters = 2;
  o.maxLate = 0.0f;
  o.maxOff = 0.0f;
  const play_search::HandScore h = play_search::measureHandScore(level(kTight), o);
  ASSERT_TRUE(h.buildError.empty()) << h.buildError;
  ASSERT_TRUE(h.cleared);
  EXPECT_EQ(h.jittered, h.clearing * o.jitters);
  EXPECT_EQ(h.stillCleared, h.jittered);
  EXPECT_DOUBLE_EQ(h.handScore(), 1.0);
  EXPECT_DOUBLE_EQ(h.surveyShare(), static_cast<double>(h.clearing) / h.tried);
}

TEST(HandScoreTest, AHandLosesPlaysThatOnlyExactTimingClears) {
  play_search::HandScoreOptions o;
  o.maxMoves = 1;
  o.jitters = 6;
  const play_search::HandScore tight = play_search::measureHandScore(level(kTight), o);
  ASSERT_TRUE(tight.cleared);
  EXPECT_LT(tight.handScore(), 1.0);
  EXPECT_GT(tight.jittered, 0);
  // Far more imprecision loses more.
  o.maxLate = 1.0f;
  o.maxOff = 6.0f;
  EXPECT_LT(play_search::measureHandScore(level(kTight), o).handScore(), tight.handScore());
}

TEST(HandScoreTest, ALevelNoPlayClearsHasNoHandScore) {
  const char* wall = R"({ "lvNum": 5, "ball": { "position": [0, 0.1, 0] },
    "opponents": [ { "kind": "LineKeepOppCS", "position": [0, 0.05, 3], "fields": { "itsRadius": 5 } } ] })";
  play_search::HandScoreOptions o;
  o.maxMoves = 1;
  const play_search::HandScore h = play_search::measureHandScore(level(wall), o);
  EXPECT_FALSE(h.cleared);
  EXPECT_GT(h.tried, 0);
  EXPECT_EQ(h.jittered, 0);
  EXPECT_DOUBLE_EQ(h.handScore(), 0.0);
}

}  // namespace
