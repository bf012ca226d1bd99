// The GL backend gathers meshes into draw calls (a figure's parts, what hangs under one object):
// the picture must be the one each mesh drawn by itself gives, pixel for pixel, also after the
// make-up of a call changes. Needs an X display for the GL context; ctest runs these under Xvfb
// (engine_gl_draws_x11), and they skip where there is none.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_platform.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/render_components.h"

using namespace engine;

namespace {

constexpr int kWidth = 240, kHeight = 180;

struct GlDraws : ::testing::Test {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GlRenderer renderer;
  World world;
  DrawListBuilder builder;

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window = SDL_CreateWindow("gl draws test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    context = SDL_GL_CreateContext(window);
    ASSERT_NE(context, nullptr) << SDL_GetError();
    const char* missing = nullptr;
    ASSERT_TRUE(glfn::loadGlFunctions(SDL_GL_GetProcAddress, &missing)) << missing;
    Status ok = renderer.init(MultisampleMode::Off);
    ASSERT_TRUE(ok) << ok.error().message();

    GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 4, -9});
    cam.transform().setRotation(glm::angleAxis(glm::radians(15.0f), Vec3(1, 0, 0)));
    cam.addComponent<Camera>();
    world.flushAwake();
  }
  void TearDown() override {
    renderer.shutdown();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    if (window || context) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  MeshRenderer& part(GameObject& parent, MeshShape shape, Vec3 at, Vec3 size, Vec4 colour) {
    GameObject& g = world.createObject("part", &parent.transform());
    g.transform().setPosition(parent.transform().position() + at);
    auto& m = g.addComponent<MeshRenderer>();
    m.shape = shape;
    m.size = size;
    m.material.color = colour;
    world.flushAwake();
    return m;
  }

  // A figure of every shape: its plain parts, an unlit one among them and one with a picture.
  struct Figure {
    GameObject* root;
    MeshRenderer* head;
    MeshRenderer* leg;
  };
  Figure figure(float x) {
    GameObject& unit = world.createObject("unit");
    unit.transform().setPosition({x, 0, 0});
    unit.addComponent<Animator>();
    world.flushAwake();
    Figure f{&unit, nullptr, nullptr};
    part(unit, MeshShape::Box, {0, 1.3f, 0}, {0.8f, 0.8f, 0.5f}, {0.2f, 0.3f, 0.9f, 1});
    f.head = &part(unit, MeshShape::Sphere, {0, 2.0f, 0}, Vec3(0.5f), {0.9f, 0.7f, 0.6f, 1});
    // Two capsules of other proportions: meshes of their own in the same call.
    f.leg = &part(unit, MeshShape::Capsule, {-0.2f, 0.45f, 0}, {0.25f, 0.9f, 0.25f}, {0.9f, 0.7f, 0.6f, 1});
    part(unit, MeshShape::Capsule, {0.2f, 0.45f, 0}, {0.25f, 0.5f, 0.25f}, {0.9f, 0.7f, 0.6f, 1});
    part(unit, MeshShape::Cylinder, {0.5f, 1.4f, 0}, {0.15f, 0.6f, 0.15f}, {0.2f, 0.3f, 0.9f, 1});
    part(unit, MeshShape::Cone, {-0.5f, 1.4f, -0.2f}, {0.15f, 0.4f, 0.15f}, {0.95f, 0.95f, 0.8f, 1})
        .material.unlit = true;
    part(unit, MeshShape::Box, {0, 1.3f, -0.3f}, {0.5f, 0.5f, 0.1f}, Vec4(1.0f)).material.mainTexture =
        "checker";
    return f;
  }

  struct Frame {
    std::vector<unsigned char> pixels;
    int calls = 0;
  };
  Frame draw(int partsPerDraw) {
    renderer.setPartsPerDraw(partsPerDraw);
    builder.build(world, kWidth, kHeight, 0.0f);
    renderer.draw(builder.list(), {}, {}, kWidth, kHeight);
    Frame f;
    f.pixels.resize(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, f.pixels.data());
    f.calls = renderer.drawCalls().last;
    return f;
  }
  static size_t colours(const Frame& f) {
    std::set<uint32_t> seen;
    for (size_t i = 0; i < f.pixels.size(); i += 4)
      seen.insert(f.pixels[i] | f.pixels[i + 1] << 8 | f.pixels[i + 2] << 16);
    return seen.size();
  }
};

}  // namespace

TEST_F(GlDraws, GatheredMeshesDrawThePictureOfEachMeshDrawnByItself) {
  ASSERT_GE(renderer.partsPerDraw(), 8) << "a 3.3 core context holds at least 1024 uniform components";
  Figure a = figure(-1.2f);
  figure(1.2f);
  // Thirty blocks under one object: more than one call takes.
  GameObject& stand = world.createObject("stand");
  for (int i = 0; i < 30; ++i)
    part(stand, MeshShape::Box, {-7.5f + 0.5f * static_cast<float>(i), 0.5f, 6.0f}, {0.45f, 1.0f, 0.45f},
         {0.3f + 0.02f * static_cast<float>(i), 0.6f, 0.4f, 1});
  GameObject& pitch = world.createObject("pitch");
  part(pitch, MeshShape::Plane, {0, 0, 0}, {30, 1, 30}, {0.2f, 0.6f, 0.25f, 1}).ground = true;
  GameObject& crowd = world.createObject("crowd");
  crowd.transform().setPosition({0, 0, 10});
  auto& copies = crowd.addComponent<InstancedMeshRenderer>();
  copies.size = {0.4f, 0.6f, 0.4f};
  copies.setInstances({{{-2, 0.3f, 0}, 1.0f, {1, 0, 0, 1}}, {{2, 0.3f, 0}, 1.5f, {1, 1, 0, 1}}});
  world.flushAwake();

  const Frame singly = draw(1);
  const Frame gathered = draw(GlRenderer::kMaxPartsPerDraw);
  ASSERT_GT(colours(singly), 20u) << "the scene is drawn at all";
  EXPECT_EQ(gathered.pixels, singly.pixels);
  // By itself: 2 x 7 figure parts, 30 blocks, the ground, the copies and the shadows' batch.
  EXPECT_EQ(singly.calls, 2 * 7 + 30 + 3);
  // Gathered: each figure's plain lit parts, its unlit one and its picture one (3 calls); the
  // blocks in two calls; the ground, the copies and the shadows as before.
  EXPECT_EQ(gathered.calls, 2 * 3 + 2 + 3);

  // Other make-ups, one change at a time: a part hidden, then a capsule of another shape (the same
  // number of parts), then the figure moved. No call may draw a make-up it was built for before.
  a.head->visible = false;
  const Frame hidden = draw(GlRenderer::kMaxPartsPerDraw);
  EXPECT_NE(hidden.pixels, gathered.pixels);
  EXPECT_EQ(hidden.pixels, draw(1).pixels);
  EXPECT_EQ(hidden.calls, gathered.calls);
  a.leg->size = {0.4f, 0.6f, 0.4f};
  const Frame reshaped = draw(GlRenderer::kMaxPartsPerDraw);
  EXPECT_NE(reshaped.pixels, hidden.pixels);
  EXPECT_EQ(reshaped.pixels, draw(1).pixels);
  a.root->transform().setPosition({-1.5f, 0, 1});
  EXPECT_EQ(draw(GlRenderer::kMaxPartsPerDraw).pixels, draw(1).pixels);
  // And back: the first make-up draws as it did.
  a.head->visible = true;
  a.leg->size = {0.25f, 0.9f, 0.25f};
  a.root->transform().setPosition({-1.2f, 0, 0});
  EXPECT_EQ(draw(GlRenderer::kMaxPartsPerDraw).pixels, singly.pixels);
}
