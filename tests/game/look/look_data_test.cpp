// The look the game hands the engine as data: the figures' poses and its own pictures (the kits,
// the football, the coin), drawn by name once installLookData() has run.
#include "game/look/look_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/render/pictures.h"
#include "engine/render/poses.h"

using namespace engine;

namespace {

// Every game test draws with the game's look, as every run does from its set-up on.
class LookEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { installLookData(); }
};
const auto* const kLookEnvironment = ::testing::AddGlobalTestEnvironment(new LookEnvironment);

struct LookData : ::testing::Test {
  void SetUp() override { installLookData(); }
};

}  // namespace

TEST_F(LookData, EveryNameIsHandedInAndNoneIsBuiltIntoTheEngine) {
  for (const PictureRecipe& r : lookPictures()) EXPECT_TRUE(isKnownPicture(r.name)) << r.name;
  const PoseTable table = lookPoses();
  std::set<std::string> states;
  for (const PoseState& s : table.states) states.insert(std::string(s.name));
  for (const char* state : {"C_Run", "UnitMove", "UnitSliding", "OrcUnit", "Idle"})
    EXPECT_TRUE(states.count(state)) << state;
  ASSERT_EQ(table.gestures.size(), 1u);
  EXPECT_EQ(table.gestures[0].name, "Kick");
  // The same set-up again (a second world in one process) leaves everything as it was.
  const uint32_t coin = makePicture("coin").pixel(32, 32);
  installLookData();
  EXPECT_EQ(makePicture("coin").pixel(32, 32), coin);
}

TEST_F(LookData, TheKickDrawsTheRightLegBackThenForwardAndEndsAfterItsLength) {
  float back = 0.0f, forward = 0.0f;
  for (float t = 0.0f; t < 0.45f; t += 0.01f) {
    bool done = true;
    const Pose p = gesturePose("Kick", t, done);
    EXPECT_FALSE(done) << t;
    back = std::min(back, p.limb[Pose::LegR]);
    forward = std::max(forward, p.limb[Pose::LegR]);
    EXPECT_EQ(p.limb[Pose::LegL], 0.0f) << "the standing leg stays";
  }
  EXPECT_LT(back, -0.5f);
  EXPECT_GT(forward, 0.8f);
  bool done = false;
  gesturePose("Kick", 0.45f, done);
  EXPECT_TRUE(done);
}

TEST_F(LookData, TheCoinIsGoldWhateverItsTint) {
  const Picture p = makePicture("coin");
  ASSERT_EQ(p.width, 64);
  const uint32_t middle = p.pixel(20, 32);  // the face, beside the raised bar
  const int r = static_cast<int>(middle >> 24), g = static_cast<int>((middle >> 16) & 0xff),
            b = static_cast<int>((middle >> 8) & 0xff);
  EXPECT_GT(r, 200);
  EXPECT_GT(r, g);
  EXPECT_GT(g, b + 100);
  EXPECT_LT(p.pixel(1, 1) & 0xff, 30u) << "clear outside the coin";
}

TEST_F(LookData, KnownStatesMoveAndUnknownOnesRest) {
  Vec3 up(0, 1, 0);
  for (const char* state : {"", "Dance", "c_run"}) {  // names are exact
    Pose p = animationPose(state, 0.37f);
    EXPECT_EQ(p.body, Mat4(1.0f)) << state;
    EXPECT_EQ(p.limbSwing, 0.0f) << state;
  }
  for (const char* state : {"C_Run", "UnitMove", "OrcUnit"}) {
    bool moved = false;
    for (float t = 0.0f; t < 1.5f; t += 0.05f) {
      Pose p = animationPose(state, t);
      Vec3 head = Vec3(p.body * Vec4(up, 1.0f));
      if (glm::distance(head, up) > 0.01f) moved = true;
      EXPECT_GE(p.body[3].y, -1e-5f) << state << ": the body never sinks into the pitch";
    }
    EXPECT_TRUE(moved) << state;
  }
  // Running swings the limbs both ways and bobs; idle does not swing.
  float lo = 0, hi = 0;
  for (float t = 0.0f; t < 1.0f; t += 0.01f) {
    lo = std::min(lo, animationPose("C_Run", t).limbSwing);
    hi = std::max(hi, animationPose("C_Run", t).limbSwing);
    EXPECT_EQ(animationPose("OrcUnit", t).limbSwing, 0.0f);
  }
  EXPECT_LT(lo, -0.5f);
  EXPECT_GT(hi, 0.5f);
}

TEST_F(LookData, SlidingLeansBackAndHolds) {
  Vec3 up(0, 1, 0);
  Pose start = animationPose("UnitSliding", 0.0f);
  EXPECT_EQ(start.body, Mat4(1.0f));  // the slide tilts in over its first moments
  Pose held = animationPose("UnitSliding", 0.5f);
  Pose later = animationPose("UnitSliding", 3.0f);
  EXPECT_EQ(held.body, later.body);
  Vec3 tilted = glm::mat3(held.body) * up;
  float angle = glm::degrees(std::acos(glm::dot(glm::normalize(tilted), up)));
  EXPECT_GT(angle, 45.0f);
  EXPECT_LT(tilted.z, 0.0f) << "leans back, away from its forward +z";
}

TEST_F(LookData, TheFootballHasBlackPentagonsAmongWhiteHexagons) {
  const Picture p = makePicture("football");
  ASSERT_GT(p.width, 0);
  // The picture wraps the sphere: u around the vertical, v from the top pole down.
  auto greyAt = [&](Vec3 d) {
    d = glm::normalize(d);
    float u = std::atan2(d.z, d.x) / (2.0f * 3.14159265f);
    if (u < 0.0f) u += 1.0f;
    const float v = std::acos(std::clamp(d.y, -1.0f, 1.0f)) / 3.14159265f;
    const int x = std::min(p.width - 1, static_cast<int>(u * static_cast<float>(p.width)));
    const int y = std::min(p.height - 1, static_cast<int>(v * static_cast<float>(p.height)));
    return static_cast<int>(p.pixel(x, y) >> 24);
  };
  const float g = (1.0f + std::sqrt(5.0f)) * 0.5f;
  // Pentagons sit on the corners of an icosahedron, hexagons on the middles of its faces.
  for (Vec3 corner : {Vec3(0, 1, g), Vec3(1, g, 0), Vec3(g, 0, 1), Vec3(0, -1, -g), Vec3(-g, 0, 1)})
    EXPECT_LT(greyAt(corner), 60) << corner.x << "," << corner.y << "," << corner.z;
  for (Vec3 face :
       {Vec3(0, 1, g) + Vec3(0, -1, g) + Vec3(g, 0, 1), Vec3(1, g, 0) + Vec3(-1, g, 0) + Vec3(0, 1, g)})
    EXPECT_GT(greyAt(face), 200) << face.x << "," << face.y << "," << face.z;
  // About a quarter of the surface is black (12 pentagons against 20 hexagons), weighted by the
  // area each row of the picture covers on the sphere.
  double dark = 0.0, all = 0.0;
  for (int y = 0; y < p.height; ++y) {
    const double w = std::sin(3.14159265 * (y + 0.5) / p.height);
    for (int x = 0; x < p.width; ++x) {
      all += w;
      if ((p.pixel(x, y) >> 24) < 60) dark += w;
    }
  }
  EXPECT_GT(dark / all, 0.18);
  EXPECT_LT(dark / all, 0.32);
}
TEST_F(LookData, SevenDifferentKitsAndKitZeroIsBlueShirtsWhiteShorts) {
  std::set<std::vector<uint8_t>> seen;
  for (int n = 0; n <= 6; ++n) {
    std::string name = "uniform" + std::to_string(n);
    ASSERT_TRUE(isKnownPicture(name)) << name;
    Picture p = makePicture(name);
    EXPECT_EQ(p.width, 64);
    EXPECT_EQ(p.height, 128);
    EXPECT_TRUE(seen.insert(p.rgba).second) << name << " looks like another kit";
  }
  EXPECT_FALSE(isKnownPicture("uniform7"));
  Picture home = makePicture("uniform0");
  for (int y : {0, 40, 63}) EXPECT_EQ(home.pixel(20, y), 0x1f5cf2ffu) << "shirt row " << y;
  for (int y : {64, 100, 127}) EXPECT_EQ(home.pixel(20, y), 0xf2f2faffu) << "shorts row " << y;
}
