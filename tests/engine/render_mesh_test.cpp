// Procedural meshes, pictures and poses: the data the GL backend uploads as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>

#include "engine/render/mesh_gen.h"
#include "engine/render/pictures.h"
#include "engine/render/poses.h"

using namespace engine;

namespace {

// Builds the engine's procedural meshes, pictures and poses on the CPU and checks the numbers in
// them, with no window or GL context. Mesh tests walk the vertices three at a time, because
// makeMesh returns plain triangle lists without an index buffer. Picture tests probe single
// texels, and pose tests compare matrices and limb angles. The pose table and the picture recipes
// are state shared by the whole process: a test that hands in a table or a recipe changes what
// later lookups by name return.
struct ShapeCase {
  const char* name;
  MeshShape shape;
  size_t vertices;
};

// Counts follow from the segment counts: a pole ring is triangles, the rest quads.
const ShapeCase kShapes[] = {
    {"box", MeshShape::Box, 36},
    {"plane", MeshShape::Plane, 6},
    {"sphere", MeshShape::Sphere, 3 * 2 * kMeshSegments*(kSphereRings - 1)},
    {"cylinder", MeshShape::Cylinder, 3 * 4 * kMeshSegments},
    {"cone", MeshShape::Cone, 3 * 2 * kMeshSegments},
    {"capsule", MeshShape::Capsule, 3 * 4 * kCapsuleCapRings* kMeshSegments},
};

}  // namespace

TEST(RenderMesh, EveryShapeIsClosedOutwardAndFitsTheUnitCube) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.name);
    MeshData m = makeMesh(c.shape, 0.25f);
    // The loop below reads vertices in threes, so a wrong count stops the test here. For the
    // sphere, the two pole rings give one triangle per segment and the others two, which adds up
    // to 2 * segments * (rings - 1) triangles.
    ASSERT_EQ(m.vertices.size(), c.vertices);
    // Start inside out, so the first vertex replaces both bounds.
    Vec3 lo(1e9f), hi(-1e9f);
    float area = 0.0f;
    for (size_t i = 0; i < m.vertices.size(); i += 3) {
      const MeshVertex &a = m.vertices[i], &b = m.vertices[i + 1], &d = m.vertices[i + 2];
      // The cross product's direction gives the winding, and half its length is the triangle's
      // area.
      Vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
      area += glm::length(cross) * 0.5f;
      // Flat shading: the three corners carry the face normal, unit length, and the winding
      // (counter-clockwise from outside) agrees with it.
      for (const MeshVertex* v : {&a, &b, &d}) {
        EXPECT_NEAR(glm::length(v->normal), 1.0f, 1e-4f);
        // A triangle with no area fails here too: normalizing a zero cross product gives NaN,
        // which is near nothing.
        EXPECT_NEAR(glm::dot(v->normal, glm::normalize(cross)), 1.0f, 1e-4f);
        lo = glm::min(lo, v->position);
        hi = glm::max(hi, v->position);
      }
      Vec3 centroid = (a.position + b.position + d.position) / 3.0f;
      // The solids are centred on the origin, so an outward normal points the same way as the
      // centroid. The plane lies in y = 0, where that product is zero, so its normal is compared
      // with straight up instead.
      if (c.shape == MeshShape::Plane)
        EXPECT_GT(a.normal.y, 0.99f);
      else
        EXPECT_GT(glm::dot(a.normal, centroid), 0.0f) << "face turned inward at triangle " << i / 3;
    }
    EXPECT_GT(area, 0.5f);
    EXPECT_NEAR(hi.x, 0.5f, 1e-4f);
    EXPECT_NEAR(lo.x, -0.5f, 0.02f);  // round shapes reach -x at a segment corner
    EXPECT_NEAR(hi.y, c.shape == MeshShape::Plane ? 0.0f : 0.5f, 1e-4f);
    EXPECT_NEAR(lo.y, c.shape == MeshShape::Plane ? 0.0f : -0.5f, 1e-4f);
  }
}

TEST(RenderMesh, ClosedShapesHaveNoHoles) {
  // Every edge of a closed surface is shared by exactly two triangles, walked both ways.
  for (MeshShape s :
       {MeshShape::Box, MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Cone, MeshShape::Capsule}) {
    MeshData m = makeMesh(s, 0.3f);
    // Corners are matched by position rounded to 1/10000, so 0.25 becomes 2500. Exact float
    // comparison would split a corner that two triangles reach through slightly different
    // arithmetic and report a false hole.
    auto key = [](Vec3 p) {
      return std::to_string(std::lround(p.x * 1e4f)) + "," + std::to_string(std::lround(p.y * 1e4f)) + "," +
             std::to_string(std::lround(p.z * 1e4f));
    };
    std::map<std::pair<std::string, std::string>, int> edges;
    for (size_t i = 0; i < m.vertices.size(); i += 3)
      for (int k = 0; k < 3; ++k)
        ++edges[{key(m.vertices[i + k].position), key(m.vertices[i + (k + 1) % 3].position)}];
    // Edges are stored with their direction. A count of 2 means two neighbours wind opposite ways
    // or a triangle is doubled; a missing reverse means nothing is attached on the other side.
    for (const auto& [e, n] : edges) {
      EXPECT_EQ(n, 1) << "edge walked twice the same way (shape " << static_cast<int>(s) << ")";
      EXPECT_EQ(edges.count({e.second, e.first}), 1u) << "open edge (shape " << static_cast<int>(s) << ")";
    }
  }
}

TEST(RenderMesh, CapsuleEndsStayRoundForItsSize) {
  // 0.8 wide, 2 tall: ends of radius 0.4, i.e. 0.2 of the unit mesh's height.
  EXPECT_NEAR(capsuleCapHeight({0.8f, 2.0f, 0.8f}), 0.2f, 1.0f / 64.0f);  // within one cached step
  EXPECT_FLOAT_EQ(capsuleCapHeight({1.0f, 1.0f, 1.0f}), 0.5f);            // as wide as tall: a sphere
  EXPECT_FLOAT_EQ(capsuleCapHeight({2.0f, 1.0f, 2.0f}), 0.5f);            // wider than tall: clamped
  EXPECT_FLOAT_EQ(capsuleCapHeight({0.5f, 0.0f, 0.5f}), 0.5f);            // flat: no division by zero
  MeshData m = makeMesh(MeshShape::Capsule, 0.25f);
  // The widest ring runs from y = -0.25 to 0.25 (the straight part).
  int straight = 0;
  // Taking the absolute y accepts both ends of the straight part, and the radius test keeps out
  // points nearer the axis.
  for (const MeshVertex& v : m.vertices)
    if (std::abs(std::abs(v.position.y) - 0.25f) < 1e-4f && std::hypot(v.position.x, v.position.z) > 0.499f)
      ++straight;
  EXPECT_GT(straight, 0);
}

TEST(RenderPictures, ShapesHaveTheirOpaqueAndClearParts) {
  struct Case {
    const char* name;
    int x, y;
    bool opaque;
  };
  // The points sit on telling features: the pause sign is solid at x = 22 and 42 with a gap at 32,
  // and the exclamation mark has a gap at y = 43 above its dot at 52.
  const Case cases[] = {
      {"round", 32, 32, true},       {"round", 1, 1, false},         {"pause", 22, 32, true},
      {"pause", 32, 32, false},      {"pause", 42, 32, true},        {"hand", 30, 12, true},
      {"hand", 60, 4, false},        {"ring", 32, 32, false},        {"ring", 32, 6, true},
      {"exclamation", 32, 52, true}, {"exclamation", 32, 43, false}, {"panel", 32, 32, true},
      {"panel", 0, 0, false},        {"button", 32, 30, true},       {"blob", 32, 32, true},
      {"blob", 0, 0, false},
  };
  for (const Case& c : cases) {
    Picture p = makePicture(c.name);
    // The probe coordinates are written for a picture 64 texels wide.
    ASSERT_EQ(p.width, 64) << c.name;
    // Alpha is the lowest byte of a packed texel. Values from 30 to 200 fail either way, so a
    // half-transparent texel counts as neither opaque nor clear.
    uint32_t alpha = p.pixel(c.x, c.y) & 0xff;
    if (c.opaque)
      EXPECT_GT(alpha, 200u) << c.name << " at " << c.x << "," << c.y;
    else
      EXPECT_LT(alpha, 30u) << c.name << " at " << c.x << "," << c.y;
  }
}

TEST(RenderPictures, TilingTexturesRepeatAndVary) {
  for (const char* name : {"stripes", "checker", "grass"}) {
    Picture p = makePicture(name);
    EXPECT_TRUE(p.repeat) << name;
    // Two texels far enough apart to fall on different parts of the pattern; the shift by 8 drops
    // alpha, so only a colour difference counts.
    uint32_t a = p.pixel(0, 0), b = p.pixel(8, 16);
    EXPECT_NE(a >> 8, b >> 8) << name << " is one flat colour";
    EXPECT_EQ(p.pixel(3, 3) & 0xff, 0xffu) << name << " must be opaque";
  }
  EXPECT_GT(makePicture("panel").border, 0);
  EXPECT_EQ(makePicture("round").border, 0);
}

TEST(RenderPictures, UnknownNamesDrawPlainWhiteUnderOneId) {
  EXPECT_FALSE(isKnownPicture("no-such-picture"));
  EXPECT_TRUE(isKnownPicture("hand"));
  EXPECT_TRUE(isKnownPicture(""));
  Picture p = makePicture("no-such-picture");
  EXPECT_EQ(p.pixel(0, 0), 0xffffffffu);
  int a = pictureId("hand"), b = pictureId("hand"), white = pictureId("");
  EXPECT_EQ(a, b);
  EXPECT_EQ(white, 0);
  EXPECT_NE(a, white);
  // Looking up by id and drawing by name must lead to the same picture.
  EXPECT_EQ(pictureById(a).pixel(30, 12), makePicture("hand").pixel(30, 12));
  EXPECT_EQ(pictureById(9999).pixel(0, 0), 0xffffffffu);  // out of range reads as white
}

// The states and gestures are the game's: it hands in a table, and the engine looks names up in
// it exactly.
Pose leanState(float t) {
  // The time is used directly as the angle in radians, so a wrong time shows up as a different
  // matrix.
  Pose p;
  p.body = glm::rotate(Mat4(1.0f), t, Vec3(1, 0, 0));
  return p;
}
Pose swingGesture(float t) {
  // The arm starts at 1 rather than 0, so a gesture at time 0 can be told from the rest pose.
  Pose p;
  p.limb[Pose::ArmR] = 1.0f + t;
  return p;
}

TEST(RenderPoses, TheHandedInTableNamesTheStatesAndGestures) {
  // Static storage keeps these arrays alive after the call that hands them in.
  static constexpr PoseState states[] = {{"Lean", &leanState}};
  static constexpr PoseGesture gestures[] = {{"Swing", &swingGesture, 0.5f}};
  setPoseTable({states, gestures});
  EXPECT_EQ(animationPose("Lean", 0.3f).body, leanState(0.3f).body);
  EXPECT_EQ(animationPose("Lean", -1.0f).body, Mat4(1.0f)) << "time before the start is its start";
  for (const char* state : {"", "lean", "Swing", "Dance"}) {  // names are exact; gestures are not states
    Pose p = animationPose(state, 0.37f);
    EXPECT_EQ(p.body, Mat4(1.0f)) << state;
    EXPECT_EQ(p.limbSwing, 0.0f) << state;
  }
  struct Case {
    const char* gesture;
    float t;
    bool done;
    float armR;
  };
  // Swing lasts 0.5: at 0.49 the arm is at 1.49, and at exactly 0.5 the gesture is done and the
  // arm is back at 0. Lean is a state and Kick is in no table, so both are done at once.
  const Case cases[] = {{"Swing", 0.0f, false, 1.0f}, {"Swing", 0.49f, false, 1.49f},
                        {"Swing", 0.5f, true, 0.0f},  {"Swing", 2.0f, true, 0.0f},
                        {"Lean", 0.1f, true, 0.0f},   {"Kick", 0.1f, true, 0.0f}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so the check fails unless gesturePose writes
    // the flag.
    bool done = !c.done;
    Pose p = gesturePose(c.gesture, c.t, done);
    EXPECT_EQ(done, c.done) << c.gesture << " at " << c.t;
    EXPECT_FLOAT_EQ(p.limb[Pose::ArmR], c.armR) << c.gesture << " at " << c.t;
  }
  // Also clears the shared table, so the states of this test do not reach later ones.
  setPoseTable({});
  EXPECT_EQ(animationPose("Lean", 0.3f).body, Mat4(1.0f)) << "an empty table leaves every state at rest";
}

Picture tinyPicture(uint8_t grey) {
  Picture p;
  p.width = p.height = 2;
  // 2 x 2 texels of 4 bytes make 16. Alpha gets the grey value too, so 10 reads back as 0x0a0a0a0a
  // and 200 as 0xc8c8c8c8.
  p.rgba.assign(16, grey);
  return p;
}
Picture darkPicture() { return tinyPicture(10); }
Picture lightPicture() { return tinyPicture(200); }

TEST(RenderPictures, HandedInRecipesAreMadeByNameAndTheLaterOneWins) {
  // Has to come before the recipes are added, since they stay known afterwards.
  EXPECT_FALSE(isKnownPicture("test-patch"));
  static constexpr PictureRecipe first[] = {{"test-patch", &darkPicture}, {"test-other", &lightPicture}};
  addPictureRecipes(first);
  addPictureRecipes(first);  // the same set-up twice changes nothing
  EXPECT_TRUE(isKnownPicture("test-patch"));
  EXPECT_EQ(makePicture("test-patch").pixel(1, 1), 0x0a0a0a0au);
  static constexpr PictureRecipe second[] = {{"test-patch", &lightPicture}};
  addPictureRecipes(second);
  EXPECT_EQ(makePicture("test-patch").pixel(1, 1), 0xc8c8c8c8u);
  // The second set replaces only the name it repeats; test-other keeps its recipe from the first.
  EXPECT_EQ(makePicture("test-other").pixel(0, 0), 0xc8c8c8c8u);
  const int id = pictureId("test-patch");
  EXPECT_EQ(pictureById(id).width, 2);
  EXPECT_EQ(pictureId("test-patch"), id);
  EXPECT_EQ(makePicture("hand").width, 64) << "the built-in pictures stay";
}
