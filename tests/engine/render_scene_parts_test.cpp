// The scene builders' main camera is the one Camera::main() answers, whatever other cameras the
// scene holds and in whatever order they were made.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/scene_parts.h"

using namespace engine;

TEST(SceneParts, TheMainCameraIsFoundWhereverItStands) {
  for (bool before : {true, false}) {
    World w;
    if (before) w.createObject("Other").addComponent<Camera>();
    Camera& main = addMainCamera(w, Vec3(1.0f, 2.0f, 3.0f));
    if (!before) w.createObject("Other").addComponent<Camera>();
    w.flushAwake();
    EXPECT_EQ(Camera::main(), &main) << (before ? "made after another" : "made before another");
    EXPECT_EQ(main.gameObject().transform().position(), Vec3(1.0f, 2.0f, 3.0f));
  }
}
