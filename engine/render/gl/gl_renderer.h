#pragma once
// OpenGL 3.3 core backend: submits a frame's DrawList (the 3D scene) and UiDrawList (the screen
// controls). Meshes are built once per shape and kept on the GPU; pictures become textures on
// first use; dynamic geometry streams through one buffer. Needs a current GL context.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/render/render_components.h"

namespace engine {

class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and makes the buffers; false (with `error` set) when GL refuses.
  bool init(std::string* error);
  void shutdown();
  void draw(const DrawList& scene, const std::vector<DynVertex>& uiVertices,
            const std::vector<DynBatch>& uiBatches, int width, int height);
  // Reads the back buffer (call before the swap) and writes it as a PNG; false on failure.
  bool writeScreenshot(const std::string& file, int width, int height) const;

  Vec3 lightDirection = Vec3(0.35f, 0.85f, -0.4f);  // towards the light, world space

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
  void uploadDynamic(const std::vector<DynVertex>& v);
  void drawBatch(const DynBatch& b);

  bool ready_ = false;
  bool destAlpha_ = false;
  unsigned meshProgram_ = 0, dynProgram_ = 0, skyProgram_ = 0;
  int uSkyInvViewProj_ = -1, uSkyZenith_ = -1, uSkyHorizon_ = -1;
  unsigned skyVao_ = 0;
  int uMvp_ = -1, uModel_ = -1, uNormal_ = -1, uColor_ = -1, uLit_ = -1, uLight_ = -1, uUvScale_ = -1,
      uUvOffset_ = -1, uMeshTex_ = -1;
  int uDynMvp_ = -1, uDynFont_ = -1, uDynTex_ = -1;
  unsigned dynVao_ = 0, dynVbo_ = 0;
  size_t dynCapacity_ = 0;
  std::vector<GpuMesh> meshes_;
  std::vector<unsigned> textures_;  // by picture id
  unsigned fontTexture_ = 0;
  uint64_t fontVersion_ = 0;
};

}  // namespace engine
