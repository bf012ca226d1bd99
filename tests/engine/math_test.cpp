/*
 * Fixes the conventions that the rest of the engine's geometry depends on: forward is +z, right is
 * +x, up is +y, and a positive yaw turns forward towards +x. The first tests check rotations and
 * blends by turning known axes and comparing the results within a tolerance. Later ones cover
 * rectangle edges and the length below which a vector counts as zero. The last follows a child
 * object through its parent's turn, scale and removal.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"

using namespace engine;

namespace {
void expectVec(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(LookRotation, ForwardGoesWhereAskedAndRightIsPositiveX) {
  struct Case {
    Vec3 dir;
    Vec3 expectedRight;
  };
  const Case cases[] = {
      {{0, 0, 1}, {1, 0, 0}},    // identity
      {{1, 0, 0}, {0, 0, -1}},   // a quarter turn right
      {{-1, 0, 0}, {0, 0, 1}},   // a quarter turn left
      {{0, 0, -1}, {-1, 0, 0}},  // facing home: right is smaller x
  };
  for (const Case& c : cases) {
    Quat q = math::lookRotation(c.dir);
    expectVec(q * Vec3(0, 0, 1), c.dir);
    expectVec(q * Vec3(1, 0, 0), c.expectedRight);
    expectVec(q * Vec3(0, 1, 0), {0, 1, 0});
  }
  // The input has length 5 and need not be normalized: (3, 0, 4) / 5 gives (0.6, 0, 0.8), a yaw of
  // about 36.87 degrees.
  Quat diag = math::lookRotation({3, 0, 4});
  expectVec(diag * Vec3(0, 0, 1), {0.6f, 0, 0.8f});
  EXPECT_NEAR(math::yawDegrees(diag), glm::degrees(std::atan2(3.0f, 4.0f)), 1e-3f);
  // A zero direction gives no turn at all.
  Quat z = math::lookRotation({0, 0, 0});
  EXPECT_NEAR(math::angleDegrees(z, math::identity()), 0.0f, 1e-4f);
}

TEST(Euler, YawOfNinetyTurnsForwardToPositiveX) {
  expectVec(math::euler(0, 90, 0) * Vec3(0, 0, 1), {1, 0, 0});
  expectVec(math::euler(0, 180, 0) * Vec3(0, 0, 1), {0, 0, -1});
  // At a half turn +180 and -180 mean the same heading; the positive one is expected here.
  EXPECT_NEAR(math::yawDegrees(math::euler(0, 180, 0)), 180.0f, 1e-3f);
}

TEST(RotateTowards, TurnsByAtMostTheStepAndKeepsLength) {
  Vec3 from(0, 0, 2);  // length 2
  Vec3 to(5, 0, 0);
  Vec3 r = math::rotateTowards(from, to, glm::radians(30.0f));
  EXPECT_NEAR(math::length(r), 2.0f, 1e-5f);
  // A third of the way through the 90 degrees between them: about (1, 0, 1.73), still of length 2.
  expectVec(r, {2 * std::sin(glm::radians(30.0f)), 0, 2 * std::cos(glm::radians(30.0f))});
  // Within the step it lands on the target's direction, still at its own length.
  Vec3 r2 = math::rotateTowards(from, to, glm::radians(100.0f));
  // Only 90 of the 100 degrees are needed, and the result keeps length 2 rather than taking the
  // target's 5.
  expectVec(r2, {2, 0, 0});
  // Opposite vectors turn about +y (stay horizontal).
  Vec3 r3 = math::rotateTowards({0, 0, 1}, {0, 0, -1}, glm::radians(90.0f));
  EXPECT_NEAR(r3.y, 0.0f, 1e-5f);
  // Either side is accepted, as both are a quarter turn from the start.
  EXPECT_NEAR(std::fabs(r3.x), 1.0f, 1e-5f);
}

TEST(Lerp, ClampsT) {
  EXPECT_FLOAT_EQ(math::lerp(2.0f, 4.0f, 0.25f), 2.5f);
  EXPECT_FLOAT_EQ(math::lerp(2.0f, 4.0f, -1.0f), 2.0f);
  // Without the clamp this would give 2 + 2 * 7 = 16.
  EXPECT_FLOAT_EQ(math::lerp(2.0f, 4.0f, 7.0f), 4.0f);
  expectVec(math::lerp(Vec3(0), Vec3(10, 0, -10), 0.1f), {1, 0, -1});
}

TEST(Nlerp, HalfwayBetweenTwoYawsIsTheMiddleYawAndTakesTheShortWay) {
  Quat a = math::euler(0, 0, 0), b = math::euler(0, 90, 0);
  EXPECT_NEAR(math::yawDegrees(math::nlerp(a, b, 0.5f)), 45.0f, 1e-3f);
  EXPECT_NEAR(math::angleDegrees(math::nlerp(a, b, 2.0f), b), 0.0f, 1e-2f);
  // b and -b are the same rotation; the blend must not swing the long way.
  Quat r = math::nlerp(a, -b, 0.5f);
  // Blending the raw components of a and -b would give a yaw of -135, so one sign has to be
  // flipped first.
  EXPECT_NEAR(math::yawDegrees(r), 45.0f, 1e-3f);
}

TEST(RectTest, LowEdgesInclusiveHighEdgesExclusive) {
  // Position and size: x runs from 10 up to 40 and y from 20 up to 60, so rectangles side by side
  // never both claim their shared edge.
  Rect r{10, 20, 30, 40};
  EXPECT_TRUE(r.contains({10, 20}));
  EXPECT_TRUE(r.contains({39.99f, 59.99f}));
  EXPECT_FALSE(r.contains({40, 30}));
  EXPECT_FALSE(r.contains({20, 60}));
  EXPECT_FALSE(r.contains({9.99f, 30}));
}

TEST(Normalize, ShortVectorsCountAsZero) {
  // The cut-off lies between 9e-6 and 2e-5; below it the result is zero, not a direction made from
  // rounding noise.
  expectVec(math::normalized({0, 0, 9e-6f}), {0, 0, 0});
  expectVec(math::normalized({0, 0, 2e-5f}), {0, 0, 1});
  EXPECT_TRUE(math::isZero({0, 9e-6f, 0}));
  EXPECT_FALSE(math::isZero({0, 1e-4f, 0}));
}

TEST(TransformTest, ParentChildWorldToLocalAndBack) {
  World w;
  GameObject& parent = w.createObject("p");
  parent.transform().setPosition({10, 0, 5});
  parent.transform().setRotation(math::euler(0, 90, 0));
  GameObject& child = w.createObject("c", &parent.transform());
  child.transform().setLocalPosition({0, 0, 2});  // two ahead of the parent, which faces +x
  expectVec(child.transform().position(), {12, 0, 5});
  expectVec(parent.transform().inverseTransformPoint({12, 0, 5}), {0, 0, 2});
  expectVec(child.transform().forward(), {1, 0, 0});
  parent.transform().setLocalScale({2, 2, 2});
  // The parent's scale also stretches the child's offset, from 2 to 4 along +x, so 10 + 4 = 14.
  expectVec(child.transform().position(), {14, 0, 5});
  // Re-parenting keeps the world placement.
  child.transform().setParent(nullptr);
  expectVec(child.transform().position(), {14, 0, 5});
}
