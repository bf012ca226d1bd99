// The aim marks and the following camera.
#include <cmath>
#include <utility>

#include "engine/render/render_components.h"
#include "game/match/camera_follow.h"
#include "match_test_support.h"

using engine::Vec3;

namespace {

class AimMarks : public MatchScene {
 protected:
  BallCS* ball = nullptr;
  KickLineMarkCS* marks = nullptr;
  engine::LineRenderer* line = nullptr;
  engine::GameObject* sign = nullptr;
  engine::GameObject* destMark = nullptr;
  // Kept apart from the sign's current rotation, because the expected turn is built from this
  // starting pose and not from the previous turn.
  const engine::Quat signStart = engine::math::euler(90, 0, 0);  // a sign lying on the pitch

  void SetUp() override {
    ball = &makeBall();
    // Lets the ball run its own update in the tests that step frames.
    attachIdlePlayFlow(*ball);
    sign = &w.createObject("DestSign");
    sign->transform().setLocalRotation(signStart);
    destMark = &w.createObject("KickDestMark");
    destMark->setActive(false);
    engine::GameObject& g = w.createObject("KickDirLine");
    // Away from the origin on purpose: a dropped sign is expected below this very spot, at (4, -5,
    // 6), which a line object at the origin could not tell from a fixed place.
    g.transform().setPosition(Vec3(4, 0, 6));
    line = &g.addComponent<engine::LineRenderer>();
    marks = &g.addComponent<KickLineMarkCS>();
    marks->destSign = &sign->transform();
    marks->go_kickDestMark = destMark;
    w.flushAwake();
    // Hands over the ball after the marks have woken up. Until this call the marks draw and hide
    // nothing, as the test with the spare marks shows.
    marks->DoInit(ball);
  }
};

TEST_F(AimMarks, LineAndSignShowWhileTheHolderWaits) {
  ball->DoOwnBall(UnitSideType::Players, 0);
  // The line starts at the ball's cached position, so setting that alone is enough and no frame is
  // needed. Its height of 0.3 and the destination's 0.7 are both replaced by 0.002, just above the
  // pitch.
  BallCSTestAccess::setCachedPosition(*ball, Vec3(1, 0.3f, 2));
  const Vec3 dir = engine::math::normalized(Vec3(2, 0, 6));
  marks->SetValues(Vec3(3, 0.7f, 8), dir, true);
  marks->DisplayKickMarks();
  EXPECT_TRUE(line->lineEnabled);
  expectNear(line->points[0], Vec3(1, 0.002f, 2));
  expectNear(line->points[1], Vec3(3, 0.002f, 8));
  const engine::Vec4 c(1.0f, 0.8f, 0.016f, 0.4f);
  EXPECT_EQ(line->startColor, c);
  EXPECT_EQ(line->endColor, c);
  expectNear(sign->transform().position(), Vec3(3, 0.002f, 8));
  // The heading is applied on the left of the starting rotation, so the sign stays flat on the
  // pitch and turns about the vertical. The reverse order would tilt it.
  const engine::Quat expected = engine::math::lookRotation(dir) * signStart;
  EXPECT_LT(engine::math::angleDegrees(sign->transform().localRotation(), expected), 0.01f);
  EXPECT_FALSE(destMark->activeSelf());

  // A zero direction keeps the sign's last turn.
  marks->SetValues(Vec3(5, 0, 9), Vec3(0.0f), true);
  marks->DisplayKickMarks();
  EXPECT_LT(engine::math::angleDegrees(sign->transform().localRotation(), expected), 0.01f);
  expectNear(sign->transform().position(), Vec3(5, 0.002f, 9));
}

TEST_F(AimMarks, ReleaseDropsTheSignAndTheFlightShowsTheDestination) {
  ball->DoOwnBall(UnitSideType::Players, 0);
  marks->SetValues(Vec3(3, 0, 8), Vec3(0, 0, 1), true);
  marks->DisplayKickMarks();
  ASSERT_TRUE(line->lineEnabled);

  marks->SetValues(Vec3(3, 0, 8), Vec3(0, 0, 1), false);  // the finger is lifted
  marks->DisplayKickMarks();
  EXPECT_FALSE(line->lineEnabled);
  // The sign is not deactivated but parked 5 below the line object, which stands at (4, 0, 6).
  expectNear(sign->transform().position(), Vec3(4, -5, 6));

  // The ball is at the origin, so a kick of 12 along z must put the destination mark at (0, 0,
  // 12).
  ball->DoKick(UnitSideType::Players, 12.0f, Vec3(0, 0, 1));
  marks->SetValues(Vec3(3, 0, 8), Vec3(0, 0, 1), true);  // shown only while the holder waits
  marks->DisplayKickMarks();
  EXPECT_FALSE(line->lineEnabled);
  EXPECT_TRUE(destMark->activeSelf());
  expectNear(destMark->transform().position(), Vec3(0, 0, 12));

  // A slow rebound leaves no direction: the mark stays put and shown.
  ball->gameObject().transform().setPosition(Vec3(-3, 0, 5));
  // The ball was moved to (-3, 0, 5) first, so a destination worked out again from the ball would
  // differ from (0, 0, 12) and be noticed.
  ball->ResetBoundedBall(Vec3(0, 0, -5));
  marks->DisplayKickMarks();
  EXPECT_TRUE(destMark->activeSelf());
  expectNear(destMark->transform().position(), Vec3(0, 0, 12));

  // Taking the ball ends the flight, and the next draw hides the destination mark again.
  ball->DoOwnBall(UnitSideType::Players, 1);
  marks->DisplayKickMarks();
  EXPECT_FALSE(destMark->activeSelf());
}

// Stands in for the play screen: hands the marks a release during its own update.
struct Releaser : engine::Behaviour {
  KickLineMarkCS* marks = nullptr;
  // While true, the release is sent again in each update; the test turns it on between two frames.
  bool release = false;
  void update() override {
    if (release) marks->SetValues(Vec3(3, 0, 8), Vec3(0, 0, 1), false);
  }
};

TEST_F(AimMarks, ReleaseShowsInTheSameFrameWhicheverObjectRunsFirst) {
  ball->DoOwnBall(UnitSideType::Players, 0);
  Releaser& r = w.createObject("PlayUi").addComponent<Releaser>();  // runs after the marks
  r.marks = marks;
  w.flushAwake();
  marks->SetValues(Vec3(3, 0, 8), Vec3(0, 0, 1), true);
  frames(1);
  ASSERT_TRUE(line->lineEnabled);
  // The release now arrives after the marks' own update of that frame. Marks drawn during update
  // would keep the line on for one more frame, so the drawing has to come after the updates of all
  // objects.
  r.release = true;
  frames(1);
  EXPECT_FALSE(line->lineEnabled);
  EXPECT_LT(sign->transform().position().y, -4.0f);
}

TEST_F(AimMarks, HiddenMarksStopUpdating) {
  ball->DoOwnBall(UnitSideType::Players, 0);
  marks->SetValues(Vec3(3, 0, 8), Vec3(0, 0, 1), true);
  frames(1);
  ASSERT_TRUE(line->lineEnabled);
  marks->HideGO();
  EXPECT_FALSE(marks->gameObject().activeSelf());
  // SetValues still stores the release on a hidden object, but with the object inactive no frame
  // draws it, so the line keeps its last state.
  marks->SetValues(Vec3(3, 0, 8), Vec3(0, 0, 1), false);
  frames(2);
  EXPECT_TRUE(line->lineEnabled);  // nobody redrew it
}

TEST_F(AimMarks, WithoutABallTheMarksDoNothing) {
  engine::GameObject& g = w.createObject("Spare");
  auto& spareLine = g.addComponent<engine::LineRenderer>();
  auto& spare = g.addComponent<KickLineMarkCS>();
  w.flushAwake();
  // A value the marks would not write themselves: with a ball, the end point would become (1,
  // 0.002, 1). The point shows that nothing was drawn, and the enabled line that nothing was
  // hidden.
  spareLine.points[1] = Vec3(7, 7, 7);
  spare.SetValues(Vec3(1, 0, 1), Vec3(0, 0, 1), true);
  frames(2);
  EXPECT_EQ(spareLine.points[1], Vec3(7, 7, 7));
  EXPECT_TRUE(spareLine.lineEnabled);
}

// ---------------------------------------------------------------- camera

class Camera : public ::testing::Test {
 protected:
  engine::World w;
  engine::GameObject* target = nullptr;
  engine::GameObject* cam = nullptr;

  void SetUp() override {
    target = &w.createObject("Ball");
    cam = &w.createObject("Camera");
    cam->transform().setPosition(Vec3(0, 10, -12));
    // Wired before the flush, with the target still at z 0 and the camera at -12. That gap of 12
    // is what the camera is expected to keep once a test moves the target.
    cam->addComponent<CameraFollowCS>().tr_target = &target->transform();
    w.flushAwake();
  }
};

TEST_F(Camera, FollowsAQuarterOfTheTargetsSidewaysPosition) {
  target->transform().setPosition(Vec3(8, 3, 0));
  w.frame(0.02f);
  EXPECT_NEAR(cam->transform().position().x, 0.2f, 1e-5f);  // a tenth of the way to 2
  w.frame(0.02f);
  // The second step covers a tenth of what is left: 0.2 + 0.1 * (2 - 0.2) = 0.38. After 200 more
  // frames the rest is far below the tolerance.
  EXPECT_NEAR(cam->transform().position().x, 0.38f, 1e-5f);
  for (int i = 0; i < 200; ++i) w.frame(0.02f);
  EXPECT_NEAR(cam->transform().position().x, 2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(cam->transform().position().y, 10.0f);  // its own height, always
  EXPECT_NEAR(cam->transform().position().z, -12.0f, 1e-4f);
}

TEST_F(Camera, EasesByTheSameFractionWhateverTheFrameTime) {
  target->transform().setPosition(Vec3(0, 0, 30));
  // The step is a tenth per frame and is not scaled by the frame time. From 30 the distance left
  // is 27, 24.3 and 21.87, although the three frames differ tenfold in length.
  const float dts[] = {0.05f, 0.005f, 0.02f};
  float remaining = 30.0f;  // from -12 to 30 - 12
  for (float dt : dts) {
    w.frame(dt);
    remaining *= 0.9f;
    EXPECT_NEAR(18.0f - cam->transform().position().z, remaining, 1e-3f) << dt;
  }
}

TEST_F(Camera, StaysPutWithoutATarget) {
  // Removed after it was wired and before the first frame, so the camera must keep its starting
  // position rather than ease towards a stale or zero target.
  w.remove(target);
  w.frame(0.02f);
  EXPECT_EQ(cam->transform().position(), Vec3(0, 10, -12));
}

// The tall-screen pose: 0 at 16:9 and wider, 1 at 9:16 and taller, closer to the wide pose at
// shapes a little narrower than 16:9.
TEST(CameraTallness, RunsFromTheWidePoseToTheTallOne) {
  struct Case {
    float aspect, tallness;
  };
  // The share of the way from 16:9 to 9:16, squared in the case below so that the tall pose comes
  // in slowly. For 4:3 it is 0.444 / 1.215 = 0.366, and squared about 0.134, so such a screen
  // stays close to the wide pose.
  const float s43 = (16.0f / 9.0f - 4.0f / 3.0f) / (16.0f / 9.0f - 9.0f / 16.0f);
  // Shapes beyond either end are clamped to 0 or 1. An aspect of 0 is the exception: it counts as
  // wide, although it is below 9:16.
  for (const Case c : {Case{21.0f / 9.0f, 0.0f}, Case{16.0f / 9.0f, 0.0f}, Case{4.0f / 3.0f, s43 * s43},
                       Case{9.0f / 16.0f, 1.0f}, Case{9.0f / 20.0f, 1.0f}, Case{0.0f, 0.0f}})
    EXPECT_NEAR(CameraFollowCS::Tallness(c.aspect), c.tallness, 1e-5f) << c.aspect;
}

// A camera with a tall pose, placed as a level does: 10 up and 12 back, looking 30 degrees down,
// holding 70 degrees across at 16:9.
class TallCamera : public ::testing::Test {
 protected:
  engine::World w;
  engine::GameObject* target = nullptr;
  engine::GameObject* cam = nullptr;
  engine::Camera* view = nullptr;
  const engine::Quat startRot =
      engine::math::lookRotation(Vec3(0.0f, -std::sin(glm::radians(30.0f)), std::cos(glm::radians(30.0f))));

  void SetUp() override {
    target = &w.createObject("Ball");
    // The target stands at height 1, not 0, so a height measured from the ground instead of from
    // the target's start would give 40 and not 41 in the tall pose.
    target->transform().setPosition(Vec3(0, 1, 0));
    cam = &w.createObject("Camera");
    cam->transform().setPosition(Vec3(0, 11, -12));
    cam->transform().setRotation(startRot);
    view = &cam->addComponent<engine::Camera>();
    view->holdWidthBelowAspect = 16.0f / 9.0f;
    // Turns 70 degrees across into the vertical angle the camera stores: tan 35 * 9 / 16 is about
    // 0.394, which gives roughly 43 degrees.
    view->fieldOfViewDeg = glm::degrees(2.0f * std::atan(std::tan(glm::radians(35.0f)) * 9.0f / 16.0f));
    auto& follow = cam->addComponent<CameraFollowCS>();
    follow.tr_target = &target->transform();
    // The tests below read this as 40 above the target's start, 30 behind it, 50 degrees down, 50
    // degrees across and 0.8 of the target's x.
    follow.tall = {40.0f, 30.0f, 50.0f, 50.0f, 0.8f, 0.5f};
    w.flushAwake();
  }
  float pitchDeg() const {
    // Looking down makes the forward vector's y negative, so the sign is flipped to get a positive
    // angle: the starting y of -0.5 gives 30.
    return glm::degrees(std::asin(-engine::math::forwardOf(cam->transform().rotation()).y));
  }
  float widthFovDeg(float aspect) const {
    // Treats halfWidth as the tangent of half the angle, so a view of 50 degrees across has a half
    // width of about 0.466.
    return glm::degrees(2.0f * std::atan(view->viewWindow(aspect).halfWidth));
  }
};

TEST_F(TallCamera, TakesTheTallPoseOnATallScreenAndKeepsItsHeightWhileFollowing) {
  // 720 by 1280 is exactly 9:16, so the tall pose applies in full and the expected numbers need no
  // blending.
  w.input().setScreenSize(720, 1280);
  target->transform().setPosition(Vec3(8, 1, 20));
  w.frame(0.02f);
  EXPECT_FLOAT_EQ(cam->transform().position().y, 41.0f) << "the tall height over the target's start";
  // The goal is 20 - 30 = -10. Easing from -12 would have reached only -11.8 in this frame, so the
  // value shows that a change of pose skips the easing.
  EXPECT_NEAR(cam->transform().position().z, -10.0f, 1e-4f) << "taken at once, 30 behind the target";
  EXPECT_NEAR(pitchDeg(), 50.0f, 1e-3f);
  EXPECT_NEAR(widthFovDeg(720.0f / 1280.0f), 50.0f, 1e-3f) << "the tall view across";
  // Then the same rule, with the tall pose's share of x: eased; z eased; the height kept.
  target->transform().setPosition(Vec3(8, 1, 40));
  // After 200 steps of a tenth nothing measurable is left, so x settles at 0.8 * 8 = 6.4 and z at
  // 40 - 30 = 10.
  for (int i = 0; i < 200; ++i) w.frame(0.02f);
  EXPECT_NEAR(cam->transform().position().x, 6.4f, 1e-3f) << "0.8 of the target's x";
  EXPECT_NEAR(cam->transform().position().z, 10.0f, 1e-3f);
  EXPECT_FLOAT_EQ(cam->transform().position().y, 41.0f);
}

// Narrower than 9:16 the view grows only downward: its top edge (the far end of the pitch it
// shows) stays where it is at 9:16, so a long phone sees no more sky.
TEST_F(TallCamera, AScreenTallerThanNineBySixteenKeepsTheTopEdgeOfNineBySixteen) {
  // Runs a frame after setting the size, because the camera takes up a new screen shape only
  // during its update; the window is read after that and returned as top and bottom.
  auto topEdge = [&](int w_, int h_) {
    w.input().setScreenSize(w_, h_);
    w.frame(0.02f);
    const engine::Camera::ViewWindow v = view->viewWindow(static_cast<float>(w_) / static_cast<float>(h_));
    return std::make_pair(v.centreY + v.halfHeight, v.centreY - v.halfHeight);
  };
  const auto [tallTop, tallBottom] = topEdge(720, 1280);
  const auto [longTop, longBottom] = topEdge(390, 844);
  EXPECT_NEAR(longTop, tallTop, 1e-4f);
  // With the same width, the half height grows from about 0.83 at 9:16 to about 1.01 here. The
  // window's centre has to move down by the difference to hold the top edge.
  EXPECT_LT(longBottom, tallBottom - 0.05f) << "the extra height goes below";
  EXPECT_NEAR(widthFovDeg(390.0f / 844.0f), 50.0f, 1e-3f) << "the same view across";
}

// The share of x followed is the quarter on every screen of 16:9 or wider, whatever the tall pose.
TEST_F(TallCamera, WideScreensFollowAQuarterOfX) {
  for (const auto [w_, h_] : {std::pair{1280, 720}, std::pair{1680, 720}, std::pair{844, 390}}) {
    w.input().setScreenSize(w_, h_);
    target->transform().setPosition(Vec3(8, 1, 0));
    for (int i = 0; i < 200; ++i) w.frame(0.02f);
    EXPECT_NEAR(cam->transform().position().x, 2.0f, 1e-3f) << w_ << "x" << h_;
    // Brings the camera back to the middle before the next shape. Otherwise it would already stand
    // at x 2 and the next check would pass without any following.
    target->transform().setPosition(Vec3(0, 1, 0));
    for (int i = 0; i < 200; ++i) w.frame(0.02f);
  }
}

TEST_F(TallCamera, AWideScreenKeepsTheScenesPoseAndGoingBackToWideRestoresIt) {
  const float startFov = view->fieldOfViewDeg;
  w.frame(0.02f);  // 1280x720
  EXPECT_FLOAT_EQ(cam->transform().position().y, 11.0f);
  // Compared exactly, without tolerance: on a wide screen the scene's rotation and field of view
  // must come through unchanged, not as a blend with rounding.
  EXPECT_EQ(cam->transform().rotation(), startRot);
  EXPECT_EQ(view->fieldOfViewDeg, startFov);
  w.input().setScreenSize(720, 1280);
  w.frame(0.02f);
  EXPECT_GT(cam->transform().position().y, 11.0f);
  w.input().setScreenSize(1280, 720);
  w.frame(0.02f);
  EXPECT_FLOAT_EQ(cam->transform().position().y, 11.0f) << "back to the scene's own height";
  EXPECT_EQ(cam->transform().rotation(), startRot);
  EXPECT_EQ(view->fieldOfViewDeg, startFov);
  // One frame is enough here too. In the tall pose z was -30, and easing would have brought it
  // only to -28.2.
  EXPECT_NEAR(cam->transform().position().z, -12.0f, 1e-4f);
}

}  // namespace
