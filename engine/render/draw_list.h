#pragma once
// The CPU half of drawing: walks the world's shown render components once per frame and turns
// them into a flat list of meshes, blob shadows and dynamic geometry (lines, trails, sprites,
// 3D text) that a GPU backend submits. Storage is reused, so a steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/font_atlas.h"
#include "engine/render/render_components.h"

namespace engine {

class World;
class GameObject;

// Vertex of everything built per frame (world geometry and screen controls alike).
struct DynVertex {
  Vec3 position;
  Vec2 uv;
  Vec4 color;
};

// A run of triangles of DynVertex sharing one texture. `texture` is a picture id, or
// kFontAtlasTexture for glyphs (coverage in the red channel), or kFontOutlinedTexture for glyphs
// with their dark outline (the atlas's green channel) under them.
inline constexpr int kFontAtlasTexture = -1;
inline constexpr int kFontOutlinedTexture = -2;
struct DynBatch {
  uint32_t first = 0;
  uint32_t count = 0;
  int texture = 0;
  float depth = 0.0f;  // distance from the camera, for back-to-front order
};

struct MeshDraw {
  MeshShape shape = MeshShape::Box;
  float capHeight = 0.5f;  // capsules only
  Mat4 model{1.0f};
  Vec4 color{1.0f};
  int texture = 0;
  Vec2 uvScale{1.0f};
  Vec2 uvOffset{0.0f};
  bool unlit = false;
  float depth = 0.0f;
  bool ground = false;
  float top = 0.0f;    // world height of its highest point (ground pieces: the highest is drawn first)
  uint32_t order = 0;  // place in the scene's walk: keeps the order of equals the same every frame
  // What it is a part of: the figure (its Animator) or else the topmost object above it. A
  // backend may draw the meshes of one group that look alike (program, picture, light) in one
  // call; the groups keep such a call's make-up steady while other things come and go.
  const void* group = nullptr;
};

// A set of copies of one mesh, drawn in one call.
struct InstancedDraw {
  MeshShape shape = MeshShape::Box;
  Mat4 model{1.0f};  // the renderer's object; each copy is placed inside it
  Vec3 size{1.0f};
  Vec4 color{1.0f};
  const std::vector<MeshInstance>* instances = nullptr;
  uint64_t serial = 0;
};

struct DrawList {
  bool hasCamera = false;
  Mat4 view{1.0f}, projection{1.0f};
  Vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
  Vec4 horizon{0.0f};                             // alpha 0: a flat background
  Vec4 screenBackground{0.0f, 0.0f, 0.0f, 1.0f};  // the clear colour when there is no camera
  Vec3 cameraPosition{0.0f};
  // Opaque meshes in the scene's order, then the ground pieces highest first: what the ground
  // pieces hide of one another fails the depth test before it is shaded.
  std::vector<MeshDraw> opaque;
  std::vector<InstancedDraw> instanced;  // drawn first: the crowd hides the stands behind it
  std::vector<MeshDraw> transparent;
  std::vector<DynVertex> vertices;
  // Geometry lying on the pitch (shadows, flat lines): drawn right after the opaque meshes.
  // One soft disc per figure (the parts under one Animator share it) or per loose mesh.
  DynBatch shadows;  // blob discs, one texture
  std::vector<DynBatch> groundBatches;
  std::vector<DynBatch> batches;  // the rest (drawn in transparentOrder)
  // Transparent meshes and dynamic batches interleave by depth: (isMesh, index) far to near.
  struct Item {
    bool mesh;
    uint32_t index;
    float depth;
  };
  std::vector<Item> transparentOrder;
  void clear();
};

class DrawListBuilder {
 public:
  float groundY = 0.0f;  // height of the pitch that shadows lie on
  // Builds the list for the world's main camera. `now` is game time (trails age and poses move
  // with it, so both freeze while the game is paused).
  void build(World& world, int screenW, int screenH, float now);
  const DrawList& list() const { return list_; }

  // Blob shadow of a mesh of this world matrix: false when it casts none (flat, big, or below
  // the pitch). Public for tests.
  bool shadowFor(const Mat4& model, MeshShape shape, Vec3& center, float& radius, float& alpha) const;

  // The pose matrix an animated mesh is drawn with (identity without an Animator above it).
  Mat4 posedModel(GameObject& object, const Mat4& model, float now) const;

 private:
  void addMesh(GameObject& g, const MeshRenderer& m, float now);
  Mat4 posed(Animator* animator, GameObject* limb, const Mat4& model, float now) const;
  void addInstanced(GameObject& g, const InstancedMeshRenderer& m);
  void addFrame(const MeshDraw& whole, Vec4 hole);
  void addLine(GameObject& g, const LineRenderer& l);
  void addTrail(GameObject& g, TrailRenderer& t, float now);
  void addSprite(GameObject& g, const SpriteRenderer& s);
  void addText(GameObject& g, const TextMesh& t);
  void addDynamicMesh(GameObject& g, const DynamicMesh& d);
  void addQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec4 ca, Vec4 cb, Vec4 cc, Vec4 cd, Vec2 uv0 = {0, 0},
               Vec2 uv1 = {1, 1});
  void beginBatch(int texture, float depth);
  void endBatch(std::vector<DynBatch>& into);
  float depthOf(Vec3 p) const;

  // What the last frames made of each marked dynamic mesh (DynamicMesh::changed), with what it
  // was made from: reused while nothing of that changes, so a net at rest costs a copy.
  struct DynCache {
    const DynamicMesh* mesh = nullptr;
    uint64_t serial = 0;
    Mat4 toWorld{1.0f};
    Vec4 color{1.0f};
    Vec3 sum{0.0f};
    std::vector<DynVertex> vertices;
    bool seen = false;
  };
  std::vector<DynCache> dynCache_;
  DrawList list_;
  Vec3 camRight_{1, 0, 0}, camUp_{0, 1, 0}, camForward_{0, 0, 1};
  DynBatch open_;
  std::vector<GlyphQuad> glyphs_;
  struct ShadowQuad {
    Vec3 min, max;
    Vec4 color;
    const void* owner;  // the Animator of the figure it belongs to, or null
  };
  Mat4 viewProj_{1.0f};
  std::vector<ShadowQuad> shadowQuads_;
};

// Adds a point to a trail's ring and drops points older than its time. Public for tests.
void trailUpdate(TrailRenderer& trail, Vec3 position, float now);
// The i-th live point of a trail, oldest first.
const TrailRenderer::Point& trailPoint(const TrailRenderer& trail, size_t i);

}  // namespace engine
