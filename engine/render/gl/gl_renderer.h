#pragma once
// OpenGL 3.3 core backend: submits a frame's DrawList (the 3D scene) and UiDrawList (the screen
// controls). Meshes are built once per shape and kept on the GPU; pictures become textures on
// first use; dynamic geometry streams through one buffer. Needs a current GL context.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_components.h"

namespace engine {

// Whether frames are drawn multisampled: by default wherever it is cheap, that is on a real GPU
// and not on a software rasteriser, where 4x doubles the frame time.
enum class MultisampleMode { Auto, On, Off };
// The number of samples a frame is drawn with for this mode and GL_RENDERER string (1: none).
int multisampleSamples(MultisampleMode mode, const char* rendererName);
// Where on the screen (clip-space y, -1 bottom to 1 top) the sky begins for this projection times
// the view's turn (no translation): a little below the lowest point of the horizon in view; 1
// when no horizon is in view (the camera looks down on the ground).
float skyBottomOf(const Mat4& turnProj);

// Fragment-shader runs counted by the driver (a pipeline-statistics query), when it offers one.
struct FragmentStats {
  bool offered = false;
  int frames = 0;  // frames whose count has come back
  double total = 0.0;
  double max = 0.0;
  double pixels = 0.0;  // the same frames' pixels, summed
};

class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and makes the buffers; the error says what GL refused.
  Status init(MultisampleMode multisample = MultisampleMode::Auto);
  void shutdown();
  void draw(const DrawList& scene, const std::vector<DynVertex>& uiVertices,
            const std::vector<DynBatch>& uiBatches, int width, int height);
  // Returns once everything drawn so far is on the screen's buffer: it reads one pixel back,
  // which waits for the GPU where glFinish does not (WebGL).
  void waitUntilDrawn() const;
  // Reads the back buffer (call before the swap) and writes it as a PNG; false on failure.
  bool writeScreenshot(const std::string& file, int width, int height) const;

  Vec3 lightDirection = Vec3(0.35f, 0.85f, -0.4f);  // towards the sun, world space

  int samples() const { return samples_; }
  const FragmentStats& fragmentStats() const { return fragments_; }

 private:
  struct GpuMesh {
    MeshShape shape;
    float capHeight;
    unsigned vao = 0, vbo = 0;
    int count = 0;
  };
  const GpuMesh& mesh(MeshShape shape, float capHeight);
  unsigned texture(int id);
  void drawMesh(const MeshDraw& d, const Mat4& viewProj);
  void drawInstanced(const InstancedDraw& d, const Mat4& viewProj);
  void prepareTarget(int width, int height);
  void collectQueries(bool wait);
  void uploadDynamic(const std::vector<DynVertex>& v);
  void drawBatch(const DynBatch& b);

  bool ready_ = false;
  unsigned meshProgram_ = 0, dynProgram_ = 0, skyProgram_ = 0;
  unsigned meshSampler_ = 0;
  int uSkyInvViewProj_ = -1, uSkyZenith_ = -1, uSkyHorizon_ = -1, uSkyBottom_ = -1;
  unsigned skyVao_ = 0;
  int uShapeSize_ = -1;
  int uMvp_ = -1, uModel_ = -1, uNormal_ = -1, uColor_ = -1, uLit_ = -1, uLight_ = -1, uUvScale_ = -1,
      uUvOffset_ = -1, uMeshTex_ = -1;
  int uDynMvp_ = -1, uDynFont_ = -1, uDynTex_ = -1;
  unsigned dynVao_ = 0, dynVbo_ = 0;
  size_t dynCapacity_ = 0;
  std::vector<GpuMesh> meshes_;
  std::vector<unsigned> textures_;  // by picture id
  unsigned fontTexture_ = 0;
  uint64_t fontVersion_ = 0;

  struct GpuInstances {
    uint64_t serial = 0;
    unsigned vao = 0, vbo = 0;
    int count = 0;          // copies, or vertices when unrolled
    bool unrolled = false;  // the copies written out as one plain mesh (gl_platform::kUnrollCopies)
    int idle = 0;           // frames since it was last drawn; a set long out of use is let go
  };
  std::vector<GpuInstances> instanceSets_;

  // Multisampled frames are drawn into our own buffers and resolved into the window's.
  int samples_ = 1;
  unsigned msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  int msWidth_ = 0, msHeight_ = 0;

  // A ring of queries read a few frames late, so counting never waits for the GPU.
  static constexpr int kQueries = 4;
  unsigned queries_[kQueries] = {};
  double queryPixels_[kQueries] = {};
  bool queryPending_[kQueries] = {};
  int queryNext_ = 0;
  FragmentStats fragments_;
};

}  // namespace engine
