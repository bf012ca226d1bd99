// Framing at every screen shape: each level's known clearing play, replayed at 16:9, 9:16, 4:3,
// 21:9 and the two phone shapes, is tallied by the same meter `--stats` prints: the holder large
// (a median share of the screen height), wholly on screen and low, little sky, every team-mate on
// screen or marked at the edge, and the score, gold and pause boxes off the goal mouth and the
// units. The plays' pitch points do not depend on the screen, so each replay still scores.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/scenes/framing_meter.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

using engine::Vec3;

struct Shape {
  const char* name;
  int width, height;
  double minHeightShare;  // the holder's median height, of the screen height
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

// 6 % where the screen is 16:9 or wider; a tall screen shows the pitch's width on fewer pixels.
constexpr Shape kShapes[] = {
    {"16:9", 1280, 720, 0.06}, {"9:16", 720, 1280, 0.035},  {"4:3", 1024, 768, 0.035},
    {"21:9", 1680, 720, 0.06}, {"844x390", 844, 390, 0.06}, {"390x844", 390, 844, 0.035},
};
constexpr int kLevels = 30;
constexpr float kMargin = 0.03f;

std::string knownPlay(int level) {
  char name[64];
  std::snprintf(name, sizeof name, "/../tests/e2e/data/events/level%02d.script", level);
  std::ifstream in(std::string(ORC_CONTENT_DIR) + name);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The seed is on the first line: "# levelNN.json: "...", seed S".
uint32_t seedOf(const std::string& script) {
  const size_t at = script.find(", seed ");
  return at == std::string::npos ? 1u : static_cast<uint32_t>(std::stoul(script.substr(at + 7)));
}

bool onScreen(const engine::Camera& cam, Vec3 p, int w, int h, float margin) {
  const Vec3 s = cam.worldToScreenPoint(p, w, h);
  const float mx = margin * static_cast<float>(w), my = margin * static_cast<float>(h);
  return s.z > 0.0f && s.x >= mx && s.x <= static_cast<float>(w) - mx && s.y >= my &&
         s.y <= static_cast<float>(h) - my;
}

// Feet and head of a unit both inside the view.
bool unitOnScreen(const engine::Camera& cam, const UnitACS& u, int w, int h) {
  const Vec3 p = u.transform().position();
  return onScreen(cam, p, w, h, kMargin) && onScreen(cam, p + Vec3(0.0f, 2.0f, 0.0f), w, h, kMargin);
}

// One replay of a level's known play at one screen shape, tallied into `meter`; whether it scored.
bool replay(int level, const Shape& shape, FramingMeter& meter) {
  const std::string script = knownPlay(level);
  EXPECT_FALSE(script.empty()) << "no known play for level " << level;
  PlayTestContext::Options o;
  o.seed = seedOf(script);
  o.width = shape.width;
  o.height = shape.height;
  PlayTestContext play(level, o);
  EXPECT_TRUE(play.built()) << play.buildError();
  if (!play.built()) return false;
  play.setScript(script);
  play.runUntil(
      [&] {
        meter.sample(play.world(), o.width, o.height);
        return play.count("result") > 0;
      },
      20.0f);
  const auto result = play.first("result");
  return result && result->value("end", "") == "Goalin";
}

// One case per shape, so the shapes run side by side.
class Framing : public ::testing::TestWithParam<Shape> {};

TEST_P(Framing, KnownPlaysShowTheHolderLargeAndLowWithMatesAndGoalClear) {
  const Shape& shape = GetParam();
  FramingMeter meter;
  for (int level = 1; level <= kLevels; ++level)
    EXPECT_TRUE(replay(level, shape, meter)) << "level " << level << " at " << shape.name << " did not score";
  const FramingMeter::Figures f = meter.figures();
  std::printf("%-8s %s (%ld frames, %ld with a holder)\n", shape.name, meter.line().c_str(), f.frames,
              f.holderFrames);
  ASSERT_GT(f.holderFrames, 1000) << shape.name;
  EXPECT_GE(f.holderHeightShare, shape.minHeightShare) << shape.name;
  EXPECT_EQ(f.holderShown, 1.0) << shape.name;
  EXPECT_GE(f.holderLow, 0.95) << shape.name;
  EXPECT_LE(f.sky, 0.05) << shape.name;
  EXPECT_EQ(f.matesShown, 1.0) << shape.name;
  EXPECT_GE(f.hudClear, 0.99) << shape.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, Framing, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace

// A level whose ball starts off the world's x = 0 (the editor lets the ball be dragged sideways)
// has its pitch laid about the ball: it is framed as the same level at x = 0 is, shifted with it.
// Level 1 and its known play, moved across, held to the screen as the level checker holds its
// plays: the play must still score.
namespace {

std::string shiftedLevel(int level, float dx) {
  char name[64];
  std::snprintf(name, sizeof name, "/levels/level%02d.json", level);
  std::ifstream in(std::string(ORC_CONTENT_DIR) + name);
  nlohmann::json j = nlohmann::json::parse(in);
  j["ball"]["position"][0] = j["ball"]["position"][0].get<float>() + dx;
  for (auto& opp : j["opponents"]) opp["position"][0] = opp["position"][0].get<float>() + dx;
  for (const char* spot : {"leftUnitPos", "rightUnitPos"})
    if (j[spot].is_array()) j[spot][0] = j[spot][0].get<float>() + dx;
  return j.dump();
}

// "mouse down pitch X Z" lines with X moved across.
std::string shiftedScript(const std::string& script, float dx) {
  std::istringstream in(script);
  std::string line, out;
  while (std::getline(in, line)) {
    const size_t at = line.find(" pitch ");
    if (at != std::string::npos) {
      std::istringstream rest(line.substr(at + 7));
      float x = 0.0f, z = 0.0f;
      rest >> x >> z;
      char moved[64];
      std::snprintf(moved, sizeof moved, " pitch %.3f %.3f", x + dx, z);
      line = line.substr(0, at) + moved;
    }
    out += line + "\n";
  }
  return out;
}

}  // namespace

TEST(FramingOffCentre, APitchLaidOffTheWorldsCentreIsFramedAsTheSameLevelAtTheCentre) {
  for (const Shape& shape : {kShapes[0], kShapes[1]}) {
    PlayTestContext::Options o;
    o.width = shape.width;
    o.height = shape.height;
    const auto centred = PlayTestContext::fromJson(shiftedLevel(5, 0.0f), o);
    ASSERT_TRUE(centred && centred->built());
    centred->runFrames(30);
    const Vec3 camAtCentre = engine::Camera::main()->transform().position();
    for (float dx : {20.0f, -20.0f, 100.0f}) {
      SCOPED_TRACE(testing::Message() << shape.name << " shifted " << dx);
      const auto play = PlayTestContext::fromJson(shiftedLevel(5, dx), o);
      ASSERT_TRUE(play && play->built());
      play->runFrames(30);
      const engine::Camera& cam = *engine::Camera::main();
      const Vec3 p = cam.transform().position();
      EXPECT_NEAR(p.x - dx, camAtCentre.x, 1e-3f);
      EXPECT_NEAR(p.z, camAtCentre.z, 1e-3f);
      BallCS& ball = play->ball();
      const UnitACS* holder = ball.TakePlayerUnitCs(0);
      ASSERT_NE(holder, nullptr);
      EXPECT_TRUE(unitOnScreen(cam, *holder, o.width, o.height));
    }
  }
}

TEST(FramingOffCentre, AKnownPlayMovedAcrossStillScoresWithTheFingerHeldToTheScreen) {
  const std::string script = knownPlay(1);
  for (float dx : {20.0f, 100.0f}) {
    SCOPED_TRACE(testing::Message() << "shifted " << dx);
    PlayTestContext::Options o;
    o.seed = seedOf(script);
    const auto play = PlayTestContext::fromJson(shiftedLevel(1, dx), o);
    ASSERT_TRUE(play && play->built());
    play->world().input().setHoldOnScreen(true);  // only points a player could touch
    play->setScript(shiftedScript(script, dx));
    play->runUntil([&] { return play->count("result") > 0; }, 20.0f);
    const auto result = play->first("result");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->value("end", ""), "Goalin");
  }
}
