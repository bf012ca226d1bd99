// Procedural meshes, pictures and poses: the data the GL backend uploads as it is.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/render/mesh_gen.h"
#include "engine/render/pictures.h"
#include "engine/render/poses.h"

using namespace engine;

namespace {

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
    ASSERT_EQ(m.vertices.size(), c.vertices);
    Vec3 lo(1e9f), hi(-1e9f);
    float area = 0.0f;
    for (size_t i = 0; i < m.vertices.size(); i += 3) {
      const MeshVertex &a = m.vertices[i], &b = m.vertices[i + 1], &d = m.vertices[i + 2];
      Vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
      area += glm::length(cross) * 0.5f;
      // Flat shading: the three corners carry the face normal, unit length, and the winding
      // (counter-clockwise from outside) agrees with it.
      for (const MeshVertex* v : {&a, &b, &d}) {
        EXPECT_NEAR(glm::length(v->normal), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(v->normal, glm::normalize(cross)), 1.0f, 1e-4f);
        lo = glm::min(lo, v->position);
        hi = glm::max(hi, v->position);
      }
      Vec3 centroid = (a.position + b.position + d.position) / 3.0f;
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
    auto key = [](Vec3 p) {
      return std::to_string(std::lround(p.x * 1e4f)) + "," + std::to_string(std::lround(p.y * 1e4f)) + "," +
             std::to_string(std::lround(p.z * 1e4f));
    };
    std::map<std::pair<std::string, std::string>, int> edges;
    for (size_t i = 0; i < m.vertices.size(); i += 3)
      for (int k = 0; k < 3; ++k)
        ++edges[{key(m.vertices[i + k].position), key(m.vertices[i + (k + 1) % 3].position)}];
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
    ASSERT_EQ(p.width, 64) << c.name;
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
  EXPECT_EQ(pictureById(a).pixel(30, 12), makePicture("hand").pixel(30, 12));
  EXPECT_EQ(pictureById(9999).pixel(0, 0), 0xffffffffu);  // out of range reads as white
}

TEST(RenderPoses, KnownStatesMoveAndUnknownOnesRest) {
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

TEST(RenderPoses, SlidingLeansBackAndHolds) {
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

TEST(RenderPictures, TheFootballHasBlackPentagonsAmongWhiteHexagons) {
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
