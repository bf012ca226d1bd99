// The frame's draw list: what is drawn, with which pose, shadow and order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/pictures.h"
#include "engine/render/poses.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"
#include "engine/ui/ui_model_view.h"

using namespace engine;

namespace {

// The poses a game would hand in: a drop of the body, a gait, and a gesture that draws the right
// leg back and then swings it forward.
Pose drop(float t) {
  Pose p;
  p.body = glm::translate(Mat4(1.0f), Vec3(0.0f, -0.3f * std::min(t / 0.2f, 1.0f), 0.0f));
  return p;
}
Pose run(float t) { return gaitPose(t, 0.12f, 4.4f, 8.0f, 0.7f); }
Pose reach(float t) {
  Pose p;
  p.limb[Pose::LegR] = t < 0.15f ? -1.2f * t / 0.15f : -1.2f + 3.0f * std::sin((t - 0.15f) / 0.3f * 1.5708f);
  return p;
}
constexpr PoseState kStates[] = {{"Drop", &drop}, {"Run", &run}};
constexpr PoseGesture kGestures[] = {{"Reach", &reach, 0.45f}};

// A camera 10 m behind the origin looking along +z, and helpers to add drawn things.
struct SceneFixture : ::testing::Test {
  World world;
  DrawListBuilder builder;
  SceneFixture() {
    setPoseTable({kStates, kGestures});
    GameObject& cam = world.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 5, -10});
    cam.addComponent<Camera>();
    world.flushAwake();
  }
  MeshRenderer& mesh(const std::string& name, Vec3 pos, Vec3 size = Vec3(1.0f), Transform* parent = nullptr) {
    GameObject& g = world.createObject(name, parent);
    g.transform().setPosition(pos);
    auto& m = g.addComponent<MeshRenderer>();
    m.size = size;
    world.flushAwake();
    return m;
  }
  const DrawList& build(float now = 0.0f) {
    builder.build(world, 1280, 720, now);
    return builder.list();
  }
};

}  // namespace

// Each mesh stands at its own x, so the last check, x = 0, tells that the one survivor is the
// "shown" mesh and not just that a single mesh was left.
TEST_F(SceneFixture, OnlyShownEnabledVisibleMeshesAreDrawn) {
  mesh("shown", {0, 0.5f, 0});
  mesh("hidden", {1, 0.5f, 0}).gameObject().setActive(false);
  mesh("disabled", {2, 0.5f, 0}).setEnabled(false);
  mesh("invisible", {3, 0.5f, 0}).visible = false;
  GameObject& parent = world.createObject("parent");
  // The child itself stays active and enabled; only its parent is switched off, so it must be
  // dropped because of its ancestor.
  mesh("child of hidden", {4, 0.5f, 0}, Vec3(1.0f), &parent.transform());
  parent.setActive(false);
  const DrawList& l = build();
  ASSERT_TRUE(l.hasCamera);
  ASSERT_EQ(l.opaque.size(), 1u);
  EXPECT_FLOAT_EQ(l.opaque[0].model[3].x, 0.0f);
}

TEST_F(SceneFixture, NoCameraDrawsNothing) {
  World bare;
  GameObject& g = bare.createObject("box");
  g.addComponent<MeshRenderer>();
  bare.flushAwake();
  // The box would be drawn if there were a camera. Without one the list is still valid to read:
  // hasCamera is false and the opaque list is empty.
  builder.build(bare, 800, 600, 0.0f);
  EXPECT_FALSE(builder.list().hasCamera);
  EXPECT_TRUE(builder.list().opaque.empty());
}

TEST_F(SceneFixture, MeshMatrixIsPlacementTimesOffsetTimesSize) {
  MeshRenderer& m = mesh("post", {2, 0, 3}, {0.2f, 2.0f, 0.2f});
  m.offset = {0, 1, 0};
  m.gameObject().transform().setLocalScale({2, 2, 2});
  const DrawList& l = build();
  ASSERT_EQ(l.opaque.size(), 1u);
  // The top of the unit box is y = 0.5. Size makes it 1, the offset makes it 2 and the object's
  // scale makes it 4. Were the offset applied before the size, the result would be (0.5 + 1) * 2 *
  // 2 = 6, so the check fixes the order of the factors.
  Vec3 top = Vec3(l.opaque[0].model * Vec4(0, 0.5f, 0, 1));
  EXPECT_NEAR(top.y, (1.0f + 1.0f) * 2.0f, 1e-4f);  // (offset + half of size) scaled by 2
  EXPECT_NEAR(top.x, 2.0f, 1e-4f);
  // The length of the first column is the full scale along x: size 0.2 times object scale 2. The
  // offset has no part in it.
  EXPECT_NEAR(glm::length(Vec3(l.opaque[0].model[0])), 0.4f, 1e-4f);
}

// Meshes and sprites are stored in separate arrays but share one sorted order. An order entry's
// mesh flag says which array its index points into: transparent when true, batches when false.
TEST_F(SceneFixture, TransparentThingsComeFarToNearAfterTheOpaqueOnes) {
  mesh("near glass", {0, 1, 0}).material.transparent = true;
  mesh("far glass", {0, 1, 20}).material.color = {1, 1, 1, 0.5f};  // alpha below one counts too
  GameObject& s = world.createObject("sign");
  s.transform().setPosition({0, 2, 10});
  s.addComponent<SpriteRenderer>().picture = "exclamation";
  world.flushAwake();
  const DrawList& l = build();
  EXPECT_TRUE(l.opaque.empty());
  // Seen from z = -10 the three lie 30, 20 and 10 m ahead, so the order is far glass, sign, near
  // glass. They were created in a different order, so the scene's order can't pass.
  ASSERT_EQ(l.transparentOrder.size(), 3u);
  EXPECT_TRUE(l.transparentOrder[0].mesh);
  EXPECT_NEAR(l.transparent[l.transparentOrder[0].index].model[3].z, 20.0f, 1e-4f);
  EXPECT_FALSE(l.transparentOrder[1].mesh);
  EXPECT_EQ(l.batches[l.transparentOrder[1].index].texture, pictureId("exclamation"));
  EXPECT_TRUE(l.transparentOrder[2].mesh);
  EXPECT_TRUE(l.shadows.count == 0) << "see-through things cast no blob";
}

// The rules are tried first on shadowFor alone, one matrix and shape at a time, and then through a
// whole build, where the component's castShadow flag also counts.
TEST_F(SceneFixture, BlobShadowsFollowTheRules) {
  struct Case {
    const char* name;
    MeshShape shape;
    Vec3 pos, size;
    bool casts;
  };
  const Case cases[] = {
      {"unit body", MeshShape::Capsule, {0, 1, 0}, {0.8f, 2, 0.8f}, true},
      {"ball in the air", MeshShape::Sphere, {0, 2, 0}, {0.5f, 0.5f, 0.5f}, true},
      {"pitch plane", MeshShape::Plane, {0, 0, 0}, {60, 1, 100}, false},
      {"line marking", MeshShape::Box, {0, 0.01f, 0}, {0.2f, 0.02f, 50}, false},
      {"stand", MeshShape::Box, {0, 2, 0}, {40, 4, 3}, false},
      {"parked sign", MeshShape::Box, {0, -5, 0}, {1, 0.3f, 1}, false},
  };
  for (const Case& c : cases) {
    // Position and size reach shadowFor only through this matrix, so it has to judge height and
    // extent from the matrix and the shape.
    Mat4 model = glm::translate(Mat4(1.0f), c.pos) * glm::scale(Mat4(1.0f), c.size);
    Vec3 centre;
    float r = 0, a = 0;
    EXPECT_EQ(builder.shadowFor(model, c.shape, centre, r, a), c.casts) << c.name;
    if (c.casts) {
      // The blob is laid on the builder's ground height whatever the height of the thing: the ball
      // at y = 2 has its shadow centre at groundY as well.
      EXPECT_FLOAT_EQ(centre.y, builder.groundY) << c.name;
      // The radius must cover at least half the width, so 0.4 for the capsule and 0.25 for the
      // ball.
      EXPECT_GE(r, 0.5f * c.size.x) << c.name;
      EXPECT_GT(a, 0.0f) << c.name;
    }
  }
  // Higher things cast fainter shadows.
  Vec3 c;
  float r1, a1, r2, a2;
  // The two spheres differ only in height, 0.5 against 2.5, so a difference between a1 and a2 can
  // come from nothing else.
  ASSERT_TRUE(builder.shadowFor(glm::translate(Mat4(1.0f), {0, 0.5f, 0}), MeshShape::Sphere, c, r1, a1));
  ASSERT_TRUE(builder.shadowFor(glm::translate(Mat4(1.0f), {0, 2.5f, 0}), MeshShape::Sphere, c, r2, a2));
  EXPECT_GT(a1, a2);
  // In a scene: castShadow off means no blob.
  mesh("a", {0, 0.5f, 0});
  mesh("b", {3, 0.5f, 0}).castShadow = false;
  // The count is in vertices, not shadows: one blob is a quad of two triangles, so 6 means that
  // only "a" cast one.
  EXPECT_EQ(build().shadows.count, 6u);
}

TEST_F(SceneFixture, AnimatorPosesTheMeshesUnderIt) {
  GameObject& unit = world.createObject("unit");
  auto& anim = unit.addComponent<Animator>();
  world.flushAwake();
  MeshRenderer& body = mesh("body", {0, 1, 0}, Vec3(1.0f), &unit.transform());
  MeshRenderer& leg = mesh("LegL", {-0.2f, 0.5f, 0}, Vec3(1.0f), &unit.transform());
  leg.offset = {0, -0.3f, 0};
  mesh("hat", {0, 2, 0}, Vec3(0.5f), &unit.transform());
  (void)body;
  Mat4 rest = build(0.0f).opaque[0].model;

  anim.play("Dance");  // unknown: the rest pose
  EXPECT_EQ(build(1.0f).opaque[0].model, rest);

  anim.play("Drop");
  build(2.0f);  // the state starts on its first draw
  EXPECT_FLOAT_EQ(anim.stateStart_, 2.0f);
  Mat4 slid = build(2.5f).opaque[0].model;
  EXPECT_NE(slid, rest);
  EXPECT_LT(slid[3].y, rest[3].y) << "the slide drops the body";

  // Running swings the leg against the body; a part that is not a limb moves with the body.
  anim.play("Run");
  build(3.0f);
  Mat4 legFirst(1.0f), hatFirst(1.0f);
  float legChange = 0.0f, hatChange = 0.0f;
  for (float t = 3.0f; t < 4.0f; t += 0.05f) {
    const DrawList& l = build(t);
    Mat4 inv = glm::inverse(l.opaque[0].model);
    Mat4 legRel = inv * l.opaque[1].model, hatRel = inv * l.opaque[2].model;
    if (t == 3.0f) {
      legFirst = legRel;
      hatFirst = hatRel;
    }
    legChange = std::max(legChange, glm::distance(Vec3(legRel[3]), Vec3(legFirst[3])));
    hatChange = std::max(hatChange, glm::distance(Vec3(hatRel[3]), Vec3(hatFirst[3])));
  }
  EXPECT_GT(legChange, 0.1f);
  EXPECT_LT(hatChange, 1e-4f);
}

// A gesture swings the right leg about the hip, then ends; the other limbs barely move and a
// state eased to nothing stands at rest.
TEST_F(SceneFixture, AGestureSwingsItsLimbAndEndsAfterItsLength) {
  GameObject& unit = world.createObject("unit");
  auto& anim = unit.addComponent<Animator>();
  world.flushAwake();
  GameObject& hipL = world.createObject("LegL", &unit.transform());
  hipL.transform().setPosition({-0.2f, 1.0f, 0});
  GameObject& hipR = world.createObject("LegR", &unit.transform());
  hipR.transform().setPosition({0.2f, 1.0f, 0});
  mesh("Boot", {-0.2f, 0.1f, 0}, Vec3(0.2f), &hipL.transform());
  mesh("Boot", {0.2f, 0.1f, 0}, Vec3(0.2f), &hipR.transform());
  auto footZ = [&](float now, int i) { return build(now).opaque[i].model[3].z; };
  const float restL = footZ(0.0f, 0), restR = footZ(0.0f, 1);

  anim.playGesture("Reach");
  footZ(1.0f, 1);  // starts on its first draw
  float reachR = -1.0f, backR = 1.0f, moveL = 0.0f;
  for (float t = 1.0f; t < 1.45f; t += 0.02f) {
    reachR = std::max(reachR, footZ(t, 1) - restR);
    backR = std::min(backR, footZ(t, 1) - restR);
    moveL = std::max(moveL, std::abs(footZ(t, 0) - restL));
  }
  EXPECT_GT(reachR, 0.5f) << "the kicking foot goes well forward";
  EXPECT_LT(backR, -0.3f) << "after drawing back first";
  EXPECT_LT(moveL, 0.05f) << "the standing leg stays (the body only leans a little)";
  EXPECT_NEAR(footZ(1.6f, 1), restR, 1e-5f) << "over after its length";

  anim.endGesture();
  anim.play("Run");
  anim.amount = 0.0f;
  for (float t = 2.0f; t < 3.0f; t += 0.1f) EXPECT_NEAR(footZ(t, 1), restR, 1e-5f) << t;
  anim.amount = 1.0f;
  float runSwing = 0.0f;
  for (float t = 3.0f; t < 4.0f; t += 0.05f) runSwing = std::max(runSwing, std::abs(footZ(t, 1) - restR));
  EXPECT_GT(runSwing, 0.3f);
}

// The trail functions are called directly, with no world or builder, so positions and times are
// fully controlled. trailPoint(t, 0) is the oldest point still held and the last index is the
// newest.
TEST(RenderTrail, RingKeepsRecentPointsAndAgesThemOut) {
  TrailRenderer t;
  t.time = 0.5f;
  t.maxPoints = 4;
  t.minVertexDistance = 0.1f;
  trailUpdate(t, {0, 0, 0}, 0.0f);
  trailUpdate(t, {0, 0, 0.05f}, 0.1f);  // too close: no new point
  EXPECT_EQ(t.count, 1u);
  // Taken after the first point is stored, so it is the buffer in use. Overwriting, ageing and
  // clear() must all leave this address unchanged.
  const TrailRenderer::Point* storage = t.points.data();
  // Seven points in all are stored, z = 0 to 6, into four slots. The first three are overwritten,
  // which leaves z = 3, 4, 5 and 6, born at 0.3 to 0.6.
  for (int i = 1; i <= 6; ++i) trailUpdate(t, {0, 0, static_cast<float>(i)}, 0.1f * static_cast<float>(i));
  EXPECT_EQ(t.count, 4u);  // full ring: the oldest are overwritten
  EXPECT_EQ(t.points.data(), storage) << "the ring never reallocates";
  EXPECT_FLOAT_EQ(trailPoint(t, 0).position.z, 3.0f);
  EXPECT_FLOAT_EQ(trailPoint(t, 3).position.z, 6.0f);
  // The position equals the newest point, so nothing is added and only age acts. With a life of
  // 0.5 the points born at 0.3 and 0.4 lapse at 0.8 and 0.9, while those born at 0.5 and 0.6 last
  // past 0.95 and remain.
  trailUpdate(t, {0, 0, 6}, 0.95f);  // 0.3 and older have aged out (born + 0.5 < 0.95)
  EXPECT_EQ(t.count, 2u);
  EXPECT_FLOAT_EQ(trailPoint(t, 0).position.z, 5.0f);
  t.emitting = false;
  // The trail has moved 3 units, which would normally add a point. With emitting off it only ages,
  // and by 2.0 the old points are gone.
  trailUpdate(t, {0, 0, 9}, 2.0f);
  EXPECT_EQ(t.count, 0u);
  t.clear();
  EXPECT_EQ(t.count, 0u);
  EXPECT_EQ(t.points.data(), storage);
}

TEST_F(SceneFixture, LinesLieOnThePitchOrFaceTheCamera) {
  GameObject& g = world.createObject("aim");
  auto& line = g.addComponent<LineRenderer>();
  world.flushAwake();
  // The line runs along z, so its width spreads along x: a width of 0.4 puts the vertices at x =
  // -0.2 and 0.2, all at the line's own height.
  line.setPosition(0, {0, 0.002f, 0});
  line.setPosition(1, {0, 0.002f, 10});
  line.width = 0.4f;
  const DrawList& l = build();
  ASSERT_EQ(l.groundBatches.size(), 1u);
  for (uint32_t i = 0; i < l.groundBatches[0].count; ++i) {
    // All dynamic geometry shares one vertex array, and a batch is a range in it, so the index has
    // to start from the batch's first.
    const DynVertex& v = l.vertices[l.groundBatches[0].first + i];
    EXPECT_FLOAT_EQ(v.position.y, 0.002f);
    EXPECT_NEAR(std::abs(v.position.x), 0.2f, 1e-5f);
  }
  line.flatOnGround = false;
  // A line that faces the camera moves from groundBatches to the ordinary batches; it must not
  // appear in both.
  const DrawList& l2 = build();
  EXPECT_TRUE(l2.groundBatches.empty());
  ASSERT_EQ(l2.batches.size(), 1u);
  line.lineEnabled = false;
  EXPECT_TRUE(build().batches.empty());
}

TEST_F(SceneFixture, TextMeshBecomesGlyphQuadsAroundItsObject) {
  GameObject& g = world.createObject("gold");
  g.transform().setPosition({1, 2, 3});
  auto& t = g.addComponent<TextMesh>();
  world.flushAwake();
  t.text = "+12";
  t.characterSize = 1.0f;
  const DrawList& l = build();
  ASSERT_EQ(l.batches.size(), 1u);
  EXPECT_EQ(l.batches[0].texture, kFontAtlasTexture);
  // Three glyphs, each drawn with a four-way rim and then itself: 5 quads of 6 vertices.
  EXPECT_EQ(l.batches[0].count, 3u * 5u * 6u);
  // The bounds start inside out, so the first vertex sets both of them.
  Vec3 lo(1e9f), hi(-1e9f);
  // The text is the only thing in the scene, so its vertices begin at index 0 of the shared array.
  for (uint32_t i = 0; i < l.batches[0].count; ++i) {
    lo = glm::min(lo, l.vertices[i].position);
    hi = glm::max(hi, l.vertices[i].position);
  }
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, 1.0f, 0.1f);  // centred on the object
  // Together with the next line this holds the text to a sensible world size: at characterSize 1
  // the glyphs and their rim are between 0.4 and 1.5 units high.
  EXPECT_LT(hi.y - lo.y, 1.5f);
  EXPECT_GT(hi.y - lo.y, 0.4f);
}

// ---------------------------------------------------------------- screen controls

namespace {
struct UiFixture : ::testing::Test {
  World world;
  UiDrawList ui;
  GameObject& canvas(int order) {
    GameObject& c = world.createObject("canvas");
    c.addComponent<Canvas>().sortOrder = order;
    world.flushAwake();
    return c;
  }
  // Anchor and pivot are both at the lower left, so the image's lower-left corner sits at that of
  // its canvas. Vertex positions can then be read directly as size times pixels per reference
  // unit.
  GameObject& image(GameObject& parent, const std::string& picture, Vec4 colour, Vec2 size = {100, 50}) {
    GameObject& g = world.createObject("img", &parent.transform());
    auto& rt = g.addComponent<RectTransform>();
    rt.setAnchor({0, 0});
    rt.pivot = {0, 0};
    rt.sizeDelta = size;
    auto& im = g.addComponent<UiImage>();
    im.picture = picture;
    im.color = colour;
    world.flushAwake();
    return g;
  }
};
}  // namespace

// The canvas with the higher order is created first, so creation order would put the red image
// first. The green one on the canvas with order -1 has to come out first.
TEST_F(UiFixture, CanvasesDrawInSortOrderAndHiddenControlsAreSkipped) {
  GameObject& top = canvas(5);
  GameObject& bottom = canvas(-1);
  image(top, "round", {1, 0, 0, 1});
  image(bottom, "", {0, 1, 0, 1});
  image(bottom, "hand", {0, 0, 1, 1}).setActive(false);
  image(bottom, "", {0, 0, 0, 0});  // fully transparent: nothing to draw
  ui.build(world, 1600, 900);
  ASSERT_EQ(ui.batches().size(), 2u);
  EXPECT_EQ(ui.batches()[0].texture, pictureId(""));
  EXPECT_EQ(ui.batches()[1].texture, pictureId("round"));
  // Two quads of 6 vertices. The inactive image and the one with zero alpha leave no vertices
  // behind, not just no batch.
  ASSERT_EQ(ui.vertices().size(), 12u);
  // 100 x 50 reference units at 1600 pixels wide is 200 x 100 pixels.
  EXPECT_FLOAT_EQ(ui.vertices()[2].position.x, 200.0f);
  // Vertex 2 of a quad is the corner opposite the lower left, so it carries the full width and
  // height.
  EXPECT_FLOAT_EQ(ui.vertices()[2].position.y, 100.0f);
  EXPECT_EQ(ui.vertices()[0].color, Vec4(0, 1, 0, 1));
}

TEST_F(UiFixture, PanelsAreNineSlicedSoCornersKeepTheirSize) {
  GameObject& c = canvas(0);
  image(c, "panel", {1, 1, 1, 1}, {400, 200});
  image(c, "round", {1, 1, 1, 1}, {400, 200});
  // At 800 pixels wide one reference unit is one pixel, so the border can be compared with
  // positions without scaling.
  ui.build(world, 800, 600);
  ASSERT_EQ(ui.batches().size(), 2u);
  EXPECT_EQ(ui.batches()[0].count, 9u * 6u);
  EXPECT_EQ(ui.batches()[1].count, 6u);
  // The first slice is the bottom-left corner: border wide, with the picture's corner texels.
  const Picture& p = pictureById(pictureId("panel"));
  // This is the inner corner of the first slice. Its position and its texture coordinate both lie
  // one border in, so the corner is shown texel for pixel although the panel is stretched to 400 x
  // 200.
  const DynVertex& corner = ui.vertices()[2];
  EXPECT_FLOAT_EQ(corner.position.x, static_cast<float>(p.border));
  EXPECT_FLOAT_EQ(corner.uv.x, static_cast<float>(p.border) / static_cast<float>(p.width));
}

TEST_F(UiFixture, TextHasAnOutlineUnlessSwitchedOff) {
  GameObject& c = canvas(0);
  GameObject& g = world.createObject("label", &c.transform());
  auto& rt = g.addComponent<RectTransform>();
  rt.sizeDelta = {300, 60};
  auto& t = g.addComponent<UiText>();
  world.flushAwake();
  t.text = "GOLD";
  ui.build(world, 800, 600);
  ASSERT_EQ(ui.batches().size(), 1u);
  // One quad a glyph either way: the outline is in the atlas, and its quad reaches round it.
  EXPECT_EQ(ui.batches()[0].texture, kFontOutlinedTexture);
  EXPECT_EQ(ui.batches()[0].count, 4u * 6u);
  const std::vector<DynVertex> outlined(ui.vertices().begin(), ui.vertices().end());
  t.outline = false;
  ui.build(world, 800, 600);
  EXPECT_EQ(ui.batches()[0].texture, kFontAtlasTexture);
  EXPECT_EQ(ui.batches()[0].count, 4u * 6u);
  ASSERT_EQ(ui.vertices().size(), outlined.size());
  for (size_t i = 0; i < outlined.size(); i += 6) {
    const DynVertex &grown = outlined[i], &ink = ui.vertices()[i];  // each quad's bottom-left corner
    EXPECT_LT(grown.position.x, ink.position.x) << "glyph " << i / 6;
    EXPECT_LT(grown.position.y, ink.position.y) << "glyph " << i / 6;
    EXPECT_GT(ink.position.x - grown.position.x, 0.9f) << "an outline at least a pixel wide";
  }
  t.text.clear();
  ui.build(world, 800, 600);
  EXPECT_TRUE(ui.batches().empty());
}

TEST_F(SceneFixture, GroundPiecesComeLastHighestFirst) {
  // The ground layers are added lowest first and mixed with standing things, so neither scene
  // order nor its plain reverse gives the expected list.
  MeshRenderer& outside = mesh("outside", {0, -1, 0}, {200, 1, 200});
  outside.shape = MeshShape::Plane;
  outside.ground = true;
  MeshRenderer& field = mesh("field", {0, 0, 0}, {40, 1, 80});
  field.shape = MeshShape::Plane;
  field.ground = true;
  mesh("unit", {0, 1, 5});
  MeshRenderer& line = mesh("line", {0, 0.01f, 0}, {40, 1, 0.3f});
  line.shape = MeshShape::Plane;
  line.ground = true;
  mesh("post", {3, 1, 20});
  const DrawList& l = build();
  ASSERT_EQ(l.opaque.size(), 5u);
  // What stands on the ground keeps the scene's order; the ground follows, top layer first, so
  // the layers it hides fail the depth test.
  const float expectY[] = {1.0f, 1.0f, 0.01f, 0.0f, -1.0f};
  const bool expectGround[] = {false, false, true, true, true};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(l.opaque[i].model[3].y, expectY[i]) << i;
    EXPECT_EQ(l.opaque[i].ground, expectGround[i]) << i;
  }
  // Unit and post both stand at y = 1, so the heights above cannot tell them apart; z = 5 can.
  EXPECT_FLOAT_EQ(l.opaque[0].model[3].z, 5.0f) << "the unit came first in the scene";
}

TEST_F(SceneFixture, APlaneWithAHoleIsDrawnAroundIt) {
  // A hole is given as low x, low z, high x, high z, in fractions of the plane that run from -0.5
  // to 0.5. A hole inside leaves four strips, and each side of the plane that it reaches takes one
  // away.
  struct Case {
    const char* name;
    Vec4 hole;
    size_t strips;
  };
  const Case cases[] = {
      {"hole in the middle", {-0.2f, -0.3f, 0.2f, 0.3f}, 4},
      {"hole touching the near edge", {-0.2f, -0.5f, 0.2f, 0.3f}, 3},
      {"hole across the whole width", {-0.5f, -0.1f, 0.5f, 0.1f}, 2},
      {"hole bigger than the plane", {-0.7f, -0.7f, 0.7f, 0.7f}, 0},
      {"no hole", {0.0f, 0.0f, 0.0f, 0.0f}, 1},
  };
  for (const Case& c : cases) {
    // A new world per case, so the opaque list holds the strips of this plane alone. The builder
    // is reused, and strips of the case before must not remain.
    World w;
    GameObject& cam = w.createObject("cam");
    cam.addComponent<Camera>();
    cam.transform().setPosition({0, 5, -10});
    GameObject& g = w.createObject("ground");
    g.transform().setPosition({10, 0, 20});
    auto& m = g.addComponent<MeshRenderer>();
    m.shape = MeshShape::Plane;
    m.size = {40, 1, 60};
    m.material.textureScale = {2, 3};
    m.material.textureOffset = {0.25f, 0.5f};
    m.hole = c.hole;
    w.flushAwake();
    builder.build(w, 1280, 720, 0.0f);
    const DrawList& l = builder.list();
    ASSERT_EQ(l.opaque.size(), c.strips) << c.name;
    // All zeros has no width and means no hole. The hole is cut to the plane before its area is
    // taken, so the one from -0.7 to 0.7 counts as 1 and leaves nothing to draw.
    const bool hasHole = c.hole.z > c.hole.x;
    const float holeArea = hasHole ? (std::min(c.hole.z, 0.5f) - std::max(c.hole.x, -0.5f)) *
                                         (std::min(c.hole.w, 0.5f) - std::max(c.hole.y, -0.5f))
                                   : 0.0f;
    float area = 0.0f;
    for (const MeshDraw& d : l.opaque) {
      // Corners of the strip in world space, and where they fall on the whole plane.
      const Vec3 lo = Vec3(d.model * Vec4(-0.5f, 0, -0.5f, 1)), hi = Vec3(d.model * Vec4(0.5f, 0, 0.5f, 1));
      // Where the strip's low corner falls on the whole plane, from 0 to 1. The plane is 40 wide
      // around x = 10, so x = -10 gives 0 and x = 30 gives 1.
      const Vec2 u0((lo.x - 10.0f) / 40.0f + 0.5f, (lo.z - 20.0f) / 60.0f + 0.5f);
      area += (hi.x - lo.x) * (hi.z - lo.z) / (40.0f * 60.0f);
      // The texture lies where it lay on the whole plane.
      EXPECT_NEAR(d.uvOffset.x, 0.25f + 2.0f * u0.x, 1e-4f) << c.name;
      EXPECT_NEAR(d.uvOffset.y, 0.5f + 3.0f * u0.y, 1e-4f) << c.name;
      EXPECT_NEAR(d.uvScale.x, 2.0f * (hi.x - lo.x) / 40.0f, 1e-4f) << c.name;
      if (hasHole) {
        // No strip reaches into the hole.
        const float hx0 = 10.0f + 40.0f * c.hole.x, hx1 = 10.0f + 40.0f * c.hole.z;
        // For the hole in the middle these bounds are x from 2 to 18 and z from 2 to 38.
        const float hz0 = 20.0f + 60.0f * c.hole.y, hz1 = 20.0f + 60.0f * c.hole.w;
        // The small slack lets a strip share an edge with the hole without counting as overlapping
        // it.
        const bool overlaps =
            lo.x < hx1 - 1e-3f && hi.x > hx0 + 1e-3f && lo.z < hz1 - 1e-3f && hi.z > hz0 + 1e-3f;
        EXPECT_FALSE(overlaps) << c.name;
      }
    }
    // For the hole in the middle, 0.4 * 0.6 = 0.24 is cut out and the strips must add up to 0.76.
    // The area shows that nothing is lost and the overlap check that nothing lies in the hole;
    // neither is enough alone.
    EXPECT_NEAR(area, 1.0f - holeArea, 1e-4f) << c.name;
  }
}

// The three meshes under the object with the Animator share one blob, while the ball and the post
// get their own: three quads in all.
TEST_F(SceneFixture, AFigureCastsOneShadowLooseMeshesOneEach) {
  GameObject& unit = world.createObject("unit");
  unit.transform().setPosition({0, 0, 5});
  unit.addComponent<Animator>();
  world.flushAwake();
  mesh("body", {0, 1, 5}, {0.8f, 1.2f, 0.5f}, &unit.transform());
  mesh("LegL", {-0.3f, 0.4f, 5}, {0.2f, 0.6f, 0.2f}, &unit.transform());
  mesh("LegR", {0.3f, 0.4f, 5}, {0.2f, 0.6f, 0.2f}, &unit.transform());
  mesh("ball", {4, 0.25f, 5}, Vec3(0.5f)).shape = MeshShape::Sphere;
  mesh("post", {-4, 1, 5}, {0.2f, 2, 0.2f}).shape = MeshShape::Cylinder;
  const DrawList& l = build();
  // Two overlapping discs under one figure would darken each other where they meet.
  ASSERT_EQ(l.shadows.count, 3u * 6u);
  // The figure's disc covers all its parts' discs.
  const DynVertex* v = &l.vertices[l.shadows.first];
  float minX = 1e9f, maxX = -1e9f;
  for (int i = 0; i < 6; ++i) {
    minX = std::min(minX, v[i].position.x);
    maxX = std::max(maxX, v[i].position.x);
  }
  // The parts reach x = -0.4 and 0.4, so the disc must go beyond both. The ball and the post stand
  // at 4 and -4, so a disc that took them in would fail the width limit below.
  EXPECT_LT(minX, -0.4f);
  EXPECT_GT(maxX, 0.4f);
  EXPECT_LT(maxX - minX, 2.0f) << "one figure's disc, not the whole scene's";
}

TEST_F(SceneFixture, MeshesOfOneFigureOrUnderOneObjectShareAGroup) {
  auto unit = [&](const char* name, float x) -> GameObject& {
    GameObject& u = world.createObject(name);
    u.transform().setPosition({x, 0, 5});
    u.addComponent<Animator>();
    world.flushAwake();
    return u;
  };
  GameObject& a = unit("a", -2);
  GameObject& b = unit("b", 2);
  mesh("a body", {-2, 1, 5}, Vec3(0.5f), &a.transform());
  MeshRenderer& leg = mesh("LegL", {-2.2f, 0.5f, 5}, Vec3(0.2f), &a.transform());
  mesh("a foot", {-2.2f, 0.1f, 5}, Vec3(0.2f), &leg.gameObject().transform());
  mesh("b body", {2, 1, 5}, Vec3(0.5f), &b.transform());
  GameObject& stand = world.createObject("stand");
  MeshRenderer& step = mesh("step", {0, 0.5f, 12}, Vec3(1.0f), &stand.transform());
  mesh("rail", {0, 1.2f, 12}, Vec3(0.2f), &step.gameObject().transform());
  MeshRenderer& ball = mesh("ball", {0, 0.3f, 4}, Vec3(0.4f));
  const DrawList& l = build();
  ASSERT_EQ(l.opaque.size(), 7u);
  auto groupOf = [&](size_t i) { return l.opaque[i].group; };
  const void* figureA = a.getComponent<Animator>();
  EXPECT_EQ(groupOf(0), figureA);
  EXPECT_EQ(groupOf(1), figureA);
  EXPECT_EQ(groupOf(2), figureA) << "a part under a limb is still the figure's";
  EXPECT_EQ(groupOf(3), static_cast<const void*>(b.getComponent<Animator>()));
  EXPECT_EQ(groupOf(4), &stand) << "outside a figure: the topmost object";
  EXPECT_EQ(groupOf(5), &stand);
  EXPECT_EQ(groupOf(6), &ball.gameObject());
  // A figure whose Animator is off is no figure: its parts go with its object.
  a.getComponent<Animator>()->setEnabled(false);
  EXPECT_EQ(build().opaque[2].group, &a);
}

TEST_F(SceneFixture, MeshesWhollyOutOfViewAreLeftOutTheirShadowsAreNot) {
  // The fixture's camera stands at (0, 5, -10) looking along +z.
  mesh("ahead", {0, 0.5f, 5});
  mesh("behind", {0, 0.5f, -20});
  mesh("far to the side", {100, 0.5f, 5});
  mesh("wall reaching into view", {40, 2, 5}, {70, 4, 1});  // its middle is out of view
  const DrawList& l = build();
  ASSERT_EQ(l.opaque.size(), 2u);
  EXPECT_FLOAT_EQ(l.opaque[0].model[3].x, 0.0f);
  EXPECT_FLOAT_EQ(l.opaque[1].model[3].x, 40.0f);
  // Each small block keeps its blob, which lies on the ground wherever the block is.
  EXPECT_EQ(l.shadows.count, 3u * 6u);
}

TEST_F(SceneFixture, InstancedSetsOutOfViewAreNotDrawn) {
  // The fixture's camera stands at z = -10 looking along +z.
  auto set = [&](const char* name, Vec3 at) -> InstancedMeshRenderer& {
    GameObject& g = world.createObject(name);
    g.transform().setPosition(at);
    auto& r = g.addComponent<InstancedMeshRenderer>();
    r.size = {0.5f, 0.8f, 0.4f};
    // Each copy has a position within the set, a scale and a colour. The unequal scales matter for
    // the bounds checked later.
    r.setInstances({{{-2, 0, 0}, 1.0f, {1, 0, 0, 1}}, {{2, 0, 0}, 1.5f, {0, 0, 1, 1}}});
    world.flushAwake();
    return r;
  };
  InstancedMeshRenderer& ahead = set("ahead", {0, 0, 20});
  set("behind", {0, 0, -40});
  set("far off to the side", {500, 0, 20});
  // Placed exactly where the visible set is, so it can only be left out for having no copies.
  InstancedMeshRenderer& empty = set("emptied", {0, 0, 20});
  empty.setInstances({});
  const DrawList& l = build();
  ASSERT_EQ(l.instanced.size(), 1u);
  // The serial tells which set was kept, as the list entry has no name to compare.
  EXPECT_EQ(l.instanced[0].serial, ahead.serial());
  EXPECT_EQ(l.instanced[0].instances->size(), 2u);
  EXPECT_FLOAT_EQ(l.instanced[0].model[3].z, 20.0f);
  // The bounds hold every copy at its own scale; a new set of copies is a new upload.
  EXPECT_FLOAT_EQ(ahead.boundsMax().x, 2.0f + 0.25f * 1.5f);
  // Half the height, 0.4, at the larger copy's scale of 1.5 gives -0.6; in x the same copy reaches
  // 2 + 0.25 * 1.5 = 2.375.
  EXPECT_FLOAT_EQ(ahead.boundsMin().y, -0.4f * 1.5f);
  const uint64_t before = ahead.serial();
  ahead.setInstances({{{0, 0, 0}, 1.0f, {1, 1, 1, 1}}});
  EXPECT_NE(ahead.serial(), before);
  EXPECT_TRUE(l.opaque.empty() && l.shadows.count == 0) << "copies cast no shadow";
}

// A model in a screen rectangle: drawn inside it from a model the scene keeps hidden, near parts
// over far ones; turned round, the part on its front goes behind.
TEST_F(UiFixture, AModelViewDrawsItsModelInsideTheRectangleNearPartsLast) {
  GameObject& c = canvas(0);
  GameObject& model = world.createObject("model");
  auto part = [&](Vec3 size, Vec3 offset, Vec4 colour) {
    GameObject& g = world.createObject("part", &model.transform());
    auto& m = g.addComponent<MeshRenderer>();
    m.size = size;
    m.offset = offset;
    m.material.color = colour;
  };
  part({1.0f, 2.0f, 0.5f}, {0.0f, 1.0f, 0.0f}, {1, 0, 0, 1});   // the body
  // The badge fills z from 0.3 to 0.4 and the body ends at 0.25, so the two never touch and their
  // order is clear. Before any turn the view shows the model's +z side.
  part({0.3f, 0.3f, 0.1f}, {0.0f, 1.5f, 0.35f}, {0, 0, 1, 1});  // a badge on its front
  model.setActive(false);
  // Its alpha is 0, so every vertex in the UI list comes from the model and can be sorted by
  // colour alone.
  GameObject& frame = image(c, "", {1, 1, 1, 0}, {200, 300});  // the rectangle draws nothing itself
  auto& view = frame.addComponent<UiModelView>();
  view.model = &model;
  view.viewHeight = 2.5f;
  view.baseY = 0.0f;
  view.turnDegPerSecond = 90.0f;
  world.flushAwake();

  // Holds the range of vertex indices for each part; -1 means the part was not seen. Vertex order
  // is draw order, so comparing these ranges tells which part covers the other.
  struct Seen {
    long lastBody = -1, firstBody = -1, lastBadge = -1, firstBadge = -1;
    bool inside = true;
  };
  auto look = [&] {
    Seen s;
    ui.build(world, 800, 600);  // one pixel per reference unit
    const auto& v = ui.vertices();
    for (size_t i = 0; i < v.size(); ++i) {
      const Vec3 p = v[i].position;
      if (p.x < -0.01f || p.x > 200.01f || p.y < -0.01f || p.y > 300.01f) s.inside = false;
      // Any red at all marks the body and any blue the badge, so the test does not depend on how
      // bright a face is.
      const bool body = v[i].color.r > 0.0f, badge = v[i].color.b > 0.0f;
      long at = static_cast<long>(i);
      if (body && s.firstBody < 0) s.firstBody = at;
      if (body) s.lastBody = at;
      if (badge && s.firstBadge < 0) s.firstBadge = at;
      if (badge) s.lastBadge = at;
    }
    return s;
  };
  Seen front = look();
  ASSERT_GE(front.firstBody, 0);
  ASSERT_GE(front.firstBadge, 0);
  EXPECT_TRUE(front.inside);
  // The badge's first vertex comes after the body's last, so the whole badge is drawn later, not
  // just some of its faces.
  EXPECT_GT(front.firstBadge, front.lastBody) << "the badge in front is drawn over the body";
  // Only faces toward the viewer: a box shows at most three of its six faces.
  EXPECT_LE(front.lastBody - front.firstBody + 1, 3 * 6);

  // Advancing the world is what turns the view: 2 seconds at 90 degrees give 180, which puts the
  // badge at negative z, behind the body.
  world.frame(2.0f);  // 90 degrees a second: turned half round
  EXPECT_NEAR(view.yawDeg, 180.0f, 1e-3f);
  Seen back = look();
  EXPECT_TRUE(back.inside);
  EXPECT_LT(back.lastBadge, back.firstBody) << "turned round, the badge is behind the body";

  view.model = nullptr;
  EXPECT_TRUE(look().firstBody < 0) << "no model, nothing drawn";
}

// A dynamic mesh marked changed is placed once and reused: the drawn triangles follow a rewrite
// (once marked), a move of its object and a change of colour, and a mesh never marked follows
// every rewrite.
TEST_F(SceneFixture, DynamicMeshesFollowRewritesMovesAndColour) {
  GameObject& g = world.createObject("net");
  g.transform().setPosition({1, 0, 0});
  auto& d = g.addComponent<DynamicMesh>();
  d.vertices = {{{0, 0, 0}}, {{1, 0, 0}}, {{0, 1, 0}}};
  world.flushAwake();
  const auto first = [&] {
    const DrawList& l = build();
    EXPECT_EQ(l.batches.size(), 1u);
    return l.batches.empty() ? DynVertex{} : l.vertices[l.batches[0].first + 1];
  };
  EXPECT_EQ(first().position, Vec3(2, 0, 0));  // never marked: placed every frame
  d.vertices[1].position = {3, 0, 0};
  EXPECT_EQ(first().position, Vec3(4, 0, 0));

  d.changed();
  EXPECT_EQ(first().position, Vec3(4, 0, 0));
  d.vertices[1].position = {5, 0, 0};
  d.changed();
  EXPECT_EQ(first().position, Vec3(6, 0, 0));
  g.transform().setPosition({0, 2, 0});
  EXPECT_EQ(first().position, Vec3(5, 2, 0));
  d.color = Vec4(1, 0, 0, 0.5f);
  EXPECT_EQ(first().color, Vec4(1, 0, 0, 0.5f));
  // Hidden a frame and shown again, then one the same size in its place: drawn as they are.
  g.setActive(false);
  EXPECT_TRUE(build().batches.empty());
  g.setActive(true);
  EXPECT_EQ(first().position, Vec3(5, 2, 0));
  world.remove(&g);
  GameObject& h = world.createObject("confetti");
  auto& e = h.addComponent<DynamicMesh>();
  e.worldSpace = true;
  e.vertices = {{{0, 0, 0}}, {{7, 0, 0}}, {{0, 1, 0}}};
  e.changed();
  world.flushAwake();
  EXPECT_EQ(first().position, Vec3(7, 0, 0));
}
