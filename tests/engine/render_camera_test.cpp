// The camera's view at different screen shapes: a held width keeps what the edges show on
// narrow screens, and projection, screen rays and the drawn matrix agree with each other.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/render_components.h"

using namespace engine;

namespace {

struct Screen {
  int w, h;
};

struct CameraFixture : ::testing::Test {
  World world;
  Camera* cam = nullptr;
  CameraFixture() {
    GameObject& g = world.createObject("Main Camera");
    g.transform().setPosition({2, 10, -20});
    g.transform().setRotation(math::lookRotation(Vec3(0.0f, -0.5f, 1.0f)));
    cam = &g.addComponent<Camera>();
    cam->fieldOfViewDeg = 40.0f;
    cam->holdWidthBelowAspect = 16.0f / 9.0f;
    world.flushAwake();
  }
};

constexpr Screen kScreens[] = {{1280, 720}, {720, 1280}, {1024, 768}, {1680, 720}, {480, 320}};

}  // namespace

Vec3 along(const Camera& cam, Vec2 px, int w, int h) {
  const Camera::Ray r = cam.screenPointToRay(px, w, h);
  return r.origin + r.direction * 30.0f;
}

TEST_F(CameraFixture, NarrowScreensKeepTheWidthWideOnesTheHeight) {
  struct Case {
    float below;  // share of a narrow screen's extra height added below
    bool keepsTop;
  };
  for (const Case c : {Case{0.5f, false}, Case{1.0f, true}}) {
    cam->extraHeightBelow = c.below;
    // What the right, top and bottom edges of a 16:9 screen show.
    const Vec3 right = along(*cam, {1280.0f, 360.0f}, 1280, 720);
    const Vec3 top = along(*cam, {640.0f, 720.0f}, 1280, 720);
    const Vec3 bottom = along(*cam, {640.0f, 0.0f}, 1280, 720);
    for (const Screen& s : kScreens) {
      const float aspect = static_cast<float>(s.w) / static_cast<float>(s.h);
      const float h = static_cast<float>(s.h);
      const Vec3 e = cam->worldToScreenPoint(right, s.w, s.h);
      const Vec3 t = cam->worldToScreenPoint(top, s.w, s.h);
      const Vec3 b = cam->worldToScreenPoint(bottom, s.w, s.h);
      if (aspect < 16.0f / 9.0f - 1e-3f) {
        EXPECT_NEAR(e.x, static_cast<float>(s.w), 0.05f) << s.w << "x" << s.h;  // the same width
        if (c.keepsTop)
          EXPECT_NEAR(t.y, h, 0.05f) << s.w << "x" << s.h;  // the same far edge
        else
          EXPECT_LT(t.y, h - 1.0f) << s.w << "x" << s.h;  // more above
        EXPECT_GT(b.y, 1.0f) << s.w << "x" << s.h;        // and more below
      } else {
        EXPECT_NEAR(t.y, h, 0.05f) << s.w << "x" << s.h;  // the same height
        EXPECT_NEAR(b.y, 0.0f, 0.05f) << s.w << "x" << s.h;
        EXPECT_LE(e.x, static_cast<float>(s.w) + 0.05f) << s.w << "x" << s.h;
      }
    }
  }
}

TEST_F(CameraFixture, RaysProjectionAndDrawnMatrixAgreeAtEveryShape) {
  const Vec3 world0(5.0f, 0.0f, 12.0f);
  cam->extraHeightBelow = 0.8f;  // a view off its axis on narrow screens
  for (const Screen& s : kScreens) {
    const Vec3 px = cam->worldToScreenPoint(world0, s.w, s.h);
    const Camera::Ray r = cam->screenPointToRay({px.x, px.y}, s.w, s.h);
    // The ray through the pixel meets the ground where the point is.
    const float k = (0.0f - r.origin.y) / r.direction.y;
    const Vec3 hit = r.origin + r.direction * k;
    EXPECT_NEAR(hit.x, world0.x, 1e-3f) << s.w << "x" << s.h;
    EXPECT_NEAR(hit.z, world0.z, 1e-3f) << s.w << "x" << s.h;
    // What the renderer draws lands on the same pixel.
    const float aspect = static_cast<float>(s.w) / static_cast<float>(s.h);
    const Vec4 clip = cam->projectionMatrix(aspect) * cam->viewMatrix() * Vec4(world0, 1.0f);
    EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * static_cast<float>(s.w), px.x, 0.05f) << s.w << "x" << s.h;
    EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * static_cast<float>(s.h), px.y, 0.05f) << s.w << "x" << s.h;
  }
}

TEST_F(CameraFixture, WithoutAHeldWidthTheVerticalViewIsFixed) {
  cam->holdWidthBelowAspect = 0.0f;
  cam->extraHeightBelow = 1.0f;
  const float t = std::tan(glm::radians(40.0f) * 0.5f);
  for (const Screen& s : kScreens) {
    const Camera::ViewWindow v = cam->viewWindow(static_cast<float>(s.w) / static_cast<float>(s.h));
    EXPECT_FLOAT_EQ(v.halfHeight, t);
    EXPECT_FLOAT_EQ(v.centreY, 0.0f);
  }
}

// The main camera is the first shown and enabled one tagged "MainCamera", else the first shown
// and enabled one in the objects' creation order; the world keeps its cameras apart, so every
// show, hide, enable, tag and removal must reach that list.
TEST(MainCamera, FollowsTagsShowsHidesEnablesAndRemovals) {
  World world;
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject& older = world.createObject("Older");
  GameObject& newer = world.createObject("Newer");
  // Added to the newer object first: the objects' order decides, not the order of adding.
  Camera& b = newer.addComponent<Camera>();
  Camera& a = older.addComponent<Camera>();
  world.flushAwake();
  EXPECT_EQ(Camera::main(), &a);

  newer.setTag("MainCamera");
  EXPECT_EQ(Camera::main(), &b);
  newer.setActive(false);
  EXPECT_EQ(Camera::main(), &a);
  newer.setActive(true);
  b.setEnabled(false);
  EXPECT_EQ(Camera::main(), &a);
  b.setEnabled(true);
  EXPECT_EQ(Camera::main(), &b);

  // A camera under a hidden parent counts once the parent is shown.
  GameObject& rig = world.createObject("Rig");
  rig.setActive(false);
  GameObject& head = world.createObject("Head", &rig.transform());
  head.setTag("MainCamera");
  head.addComponent<Camera>();
  world.flushAwake();
  world.remove(&newer);  // outside a frame: gone at once
  EXPECT_EQ(Camera::main(), &a);
  rig.setActive(true);
  EXPECT_EQ(Camera::main(), head.getComponent<Camera>());

  world.remove(&rig);
  world.remove(&older);
  EXPECT_EQ(Camera::main(), nullptr);
  // A new one after the removals is found (nothing left of the removed ones).
  GameObject& fresh = world.createObject("Fresh");
  Camera& c = fresh.addComponent<Camera>();
  world.flushAwake();
  EXPECT_EQ(Camera::main(), &c);
}

// A removal asked for in a frame takes effect at the frame's end: until then the camera is
// already passed over.
TEST(MainCamera, RemovedInAFramePassedOverAtOnce) {
  World world;
  GameObject& first = world.createObject("First");
  first.addComponent<Camera>();
  GameObject& second = world.createObject("Second");
  Camera& keep = second.addComponent<Camera>();
  world.flushAwake();
  Camera* seen = nullptr;
  world.frame(0.02f, [&] {
    world.remove(&first);
    seen = Camera::main();
  });
  EXPECT_EQ(seen, &keep);
  EXPECT_EQ(Camera::main(), &keep);
}
