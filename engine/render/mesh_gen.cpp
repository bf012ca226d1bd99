#include "engine/render/mesh_gen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Adds a triangle facing away from `inside` (every shape here is convex around it), so the
// winding never depends on how the loops below happen to walk.
void addTri(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec2 ta, Vec2 tb, Vec2 tc, Vec3 inside = Vec3(0.0f)) {
  Vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  if (len < 1e-9f) return;  // a collapsed quad at a pole
  n /= len;
  if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0.0f) {
    std::swap(b, c);
    std::swap(tb, tc);
    n = -n;
  }
  m.vertices.push_back({a, n, ta});
  m.vertices.push_back({b, n, tb});
  m.vertices.push_back({c, n, tc});
}

void addQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ta, Vec2 tb, Vec2 tc, Vec2 td,
             Vec3 inside = Vec3(0.0f)) {
  addTri(m, a, b, c, ta, tb, tc, inside);
  addTri(m, a, c, d, ta, tc, td, inside);
}

MeshData box() {
  MeshData m;
  m.vertices.reserve(36);
  // Each face: normal axis and two tangent axes.
  const Vec3 axes[6][3] = {
      {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : axes) {
    Vec3 c = f[0] * 0.5f, u = f[1] * 0.5f, v = f[2] * 0.5f;
    addQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, {0, 0}, {1, 0}, {1, 1}, {0, 1});
  }
  return m;
}

MeshData plane() {
  MeshData m;
  m.vertices.reserve(6);
  // Lies in x-z facing +y; the "inside" point sits below it.
  addQuad(m, {-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 0}, {1, 0}, {1, 1},
          {0, 1}, {0, -1, 0});
  return m;
}

Vec3 ring(float angle, float radius, float y) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

// A round body of revolution from a profile of (radius, y) pairs, top to bottom.
MeshData revolve(const std::vector<Vec2>& profile) {
  MeshData m;
  const int s = kMeshSegments;
  for (size_t i = 0; i + 1 < profile.size(); ++i) {
    Vec2 p0 = profile[i], p1 = profile[i + 1];
    float v0 = static_cast<float>(i) / static_cast<float>(profile.size() - 1);
    float v1 = static_cast<float>(i + 1) / static_cast<float>(profile.size() - 1);
    for (int j = 0; j < s; ++j) {
      float a0 = 2.0f * kPi * static_cast<float>(j) / s, a1 = 2.0f * kPi * static_cast<float>(j + 1) / s;
      float u0 = static_cast<float>(j) / s, u1 = static_cast<float>(j + 1) / s;
      Vec3 a = ring(a0, p0.x, p0.y), b = ring(a1, p0.x, p0.y), c = ring(a1, p1.x, p1.y),
           d = ring(a0, p1.x, p1.y);
      if (p0.x <= 0.0f)
        addTri(m, a, c, d, {u0, v0}, {u1, v1}, {u0, v1});
      else if (p1.x <= 0.0f)
        addTri(m, a, b, c, {u0, v0}, {u1, v0}, {u1, v1});
      else
        addQuad(m, a, b, c, d, {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1});
    }
  }
  return m;
}

MeshData sphere() {
  std::vector<Vec2> profile;
  for (int i = 0; i <= kSphereRings; ++i) {
    float t = kPi * static_cast<float>(i) / kSphereRings;
    profile.push_back({i == 0 || i == kSphereRings ? 0.0f : 0.5f * std::sin(t), 0.5f * std::cos(t)});
  }
  return revolve(profile);
}

MeshData capsule(float capHeight) {
  capHeight = std::clamp(capHeight, 0.01f, 0.5f);
  std::vector<Vec2> profile;
  // Top cap from the pole down to its equator, then the bottom cap from its equator to the pole.
  for (int i = 0; i <= kCapsuleCapRings; ++i) {
    float t = 0.5f * kPi * static_cast<float>(i) / kCapsuleCapRings;
    profile.push_back({i == 0 ? 0.0f : 0.5f * std::sin(t), 0.5f - capHeight + capHeight * std::cos(t)});
  }
  for (int i = kCapsuleCapRings; i >= 0; --i) {
    float t = 0.5f * kPi * static_cast<float>(i) / kCapsuleCapRings;
    profile.push_back({i == 0 ? 0.0f : 0.5f * std::sin(t), -0.5f + capHeight - capHeight * std::cos(t)});
  }
  return revolve(profile);
}

MeshData cylinder() { return revolve({{0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {0.0f, -0.5f}}); }

MeshData cone() { return revolve({{0.0f, 0.5f}, {0.5f, -0.5f}, {0.0f, -0.5f}}); }

}  // namespace

MeshData makeMesh(MeshShape shape, float capHeight) {
  switch (shape) {
    case MeshShape::Box:
      return box();
    case MeshShape::Sphere:
      return sphere();
    case MeshShape::Capsule:
      return capsule(capHeight);
    case MeshShape::Cylinder:
      return cylinder();
    case MeshShape::Plane:
      return plane();
    case MeshShape::Cone:
      return cone();
  }
  return box();
}

float capsuleCapHeight(Vec3 size) {
  float w = std::max(std::abs(size.x), std::abs(size.z));
  float h = std::abs(size.y);
  if (h <= 1e-6f) return 0.5f;
  float cap = std::clamp(0.5f * w / h, 0.02f, 0.5f);
  return std::round(cap * 32.0f) / 32.0f;  // a handful of cached variants
}

}  // namespace engine
