#pragma once
// Procedural low-poly meshes. Every shape fits the unit cube centred on the origin and is
// scaled by its object's placement and `MeshRenderer::size`. Triangles are listed flat (three
// vertices each, no sharing) with the face normal on every vertex: the faceted look needs no
// smoothing, and non-uniform scales stay correct through the normal matrix.
#include <cstddef>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/render_components.h"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;  // unit, pointing out of the shape
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;  // triangle list, counter-clockwise seen from outside
  size_t triangleCount() const { return vertices.size() / 3; }
};

// Segments around the round shapes: few enough to look faceted.
inline constexpr int kMeshSegments = 12;
inline constexpr int kSphereRings = 8;
inline constexpr int kCapsuleCapRings = 4;

// `capHeight` is used by the capsule only: the height of each rounded end in mesh units (0..0.5).
// A capsule drawn w wide and h tall keeps round ends with capHeight = 0.5 * w / h.
MeshData makeMesh(MeshShape shape, float capHeight = 0.5f);

// The cap height for a capsule of this size, rounded to a few steps so meshes can be cached.
float capsuleCapHeight(Vec3 size);

}  // namespace engine
