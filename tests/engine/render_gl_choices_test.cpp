// Choices the GL backend makes before it draws: multisampling or not, and where the sky begins.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_components.h"

using namespace engine;

TEST(RenderMultisample, CheapWhereAGpuDrawsForcedEitherWay) {
  struct Case {
    MultisampleMode mode;
    const char* renderer;
    int samples;
  };
  const Case cases[] = {
      {MultisampleMode::Auto, "llvmpipe (LLVM 15.0.6, 256 bits)", 1},
      {MultisampleMode::Auto, "softpipe", 1},
      {MultisampleMode::Auto, "ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)))", 1},
      {MultisampleMode::Auto, "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 4},
      {MultisampleMode::Auto, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
      {MultisampleMode::Auto, "", 1},  // nothing known: the safe side
      {MultisampleMode::Auto, nullptr, 1},
      {MultisampleMode::On, "llvmpipe (LLVM 15.0.6, 256 bits)", 4},
      {MultisampleMode::Off, "AMD Radeon RX 6600", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(multisampleSamples(c.mode, c.renderer), c.samples) << (c.renderer ? c.renderer : "(none)");
}

TEST(RenderSky, BeginsJustBelowTheHorizonOrNotAtAll) {
  struct Case {
    const char* name;
    float pitchDownDeg;
    float expect;  // clip-space y; 1 means no sky
  };
  // Vertical field of view 60 degrees: the horizon shows tan(pitch) / tan(30 deg) above the centre.
  const float k = 1.0f / std::tan(glm::radians(30.0f));
  const Case cases[] = {
      {"level, horizon across the middle", 0.0f, -0.02f},
      {"a little down", 10.0f, std::tan(glm::radians(10.0f)) * k - 0.02f},
      {"looking up", -20.0f, -std::tan(glm::radians(20.0f)) * k - 0.02f},
      {"down past the top edge", 36.0f, 1.0f},
      {"straight down", 90.0f, 1.0f},
      {"far up: all sky", -60.0f, -1.0f},
  };
  for (const Case& c : cases) {
    World w;
    GameObject& g = w.createObject("cam");
    const float p = glm::radians(c.pitchDownDeg);
    const Vec3 forward(0.0f, -std::sin(p), std::cos(p));
    // Straight down needs an up of its own to make a rotation at all.
    g.transform().setRotation(std::abs(c.pitchDownDeg) > 89.0f ? math::lookRotation(forward, Vec3(0, 0, 1))
                                                               : math::lookRotation(forward));
    auto& cam = g.addComponent<Camera>();
    cam.fieldOfViewDeg = 60.0f;
    const float bottom = skyBottomOf(cam.projectionMatrix(16.0f / 9.0f) * cam.viewMatrix());
    EXPECT_NEAR(bottom, c.expect, 2e-3f) << c.name;
  }
}
