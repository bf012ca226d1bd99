// Framing at every screen shape: each level's known clearing play, replayed at 16:9, 9:16, 4:3
// and 21:9, keeps the holder and the chosen receiver on screen (3 % clear of every edge) and both
// touch lines at the holder's depth in view, on nearly every frame. The plays' pitch points do
// not depend on the screen, so each replay still scores.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/units/player_unit.h"
#include "tests/game/scenario/play_test_context.h"

namespace {

using engine::Vec3;

struct Shape {
  const char* name;
  int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

constexpr Shape kShapes[] = {
    {"16:9", 1280, 720},
    {"9:16", 720, 1280},
    {"4:3", 1024, 768},
    {"21:9", 1680, 720},
};
constexpr int kLevels = 30;
constexpr float kMargin = 0.03f;
constexpr double kTarget = 0.99;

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

struct Tally {
  long unitFrames = 0, unitInView = 0;
  long lineFrames = 0, linesInView = 0;
  double unitShare() const { return unitFrames ? static_cast<double>(unitInView) / unitFrames : 1.0; }
  double lineShare() const { return lineFrames ? static_cast<double>(linesInView) / lineFrames : 1.0; }
};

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

// One replay of a level's known play at one screen shape; whether it scored.
bool replay(int level, const Shape& shape, Tally& tally) {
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
  BallCS& ball = play.ball();
  const auto frameCheck = [&] {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam || ball.isPlayEnded()) return;
    const UnitACS* holder = ball.currState() == BallStateType::PlayersOwned
                                ? ball.TakePlayerUnitCs(ball.ownedUnitIndex())
                                : nullptr;
    const UnitACS* receiver = nullptr;
    for (int i = 0; i < BallCS::P_U_COUNT; ++i)
      if (const UnitACS* u = ball.TakePlayerUnitCs(i);
          u && u->mainBehaviour() == UnitACS::BehaviourType::ReadyRecieve)
        receiver = u;
    if (holder || receiver) {
      ++tally.unitFrames;
      if ((!holder || unitOnScreen(*cam, *holder, o.width, o.height)) &&
          (!receiver || unitOnScreen(*cam, *receiver, o.width, o.height)))
        ++tally.unitInView;
    }
    if (holder) {
      const float z = holder->transform().position().z, y = ball.fieldGroudPosY;
      ++tally.lineFrames;
      if (onScreen(*cam, Vec3(ball.fieldEndLeftPosX(), y, z), o.width, o.height, 0.0f) &&
          onScreen(*cam, Vec3(ball.fieldEndRightPosX(), y, z), o.width, o.height, 0.0f))
        ++tally.linesInView;
    }
  };
  play.runUntil(
      [&] {
        frameCheck();
        return play.count("result") > 0;
      },
      20.0f);
  const auto result = play.first("result");
  return result && result->value("end", "") == "Goalin";
}

// One case per shape, so the four run side by side.
class Framing : public ::testing::TestWithParam<Shape> {};

TEST_P(Framing, KnownPlaysKeepHolderReceiverAndPitchWidthInView) {
  const Shape& shape = GetParam();
  Tally tally;
  for (int level = 1; level <= kLevels; ++level)
    EXPECT_TRUE(replay(level, shape, tally)) << "level " << level << " at " << shape.name << " did not score";
  std::printf(
      "framing %-5s holder and receiver in view on %.2f %% of %ld frames; touch lines on %.2f %% of %ld\n",
      shape.name, 100.0 * tally.unitShare(), tally.unitFrames, 100.0 * tally.lineShare(), tally.lineFrames);
  EXPECT_GE(tally.unitShare(), kTarget) << shape.name;
  EXPECT_GE(tally.lineShare(), kTarget) << shape.name;
}

INSTANTIATE_TEST_SUITE_P(Shapes, Framing, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
