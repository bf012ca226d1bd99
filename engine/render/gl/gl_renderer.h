#pragma once
// OpenGL 3.3 core backend: submits a frame's DrawList (the 3D scene) and UiDrawList (the screen
// controls). Meshes are built once per shape and kept on the GPU; pictures become textures on
// first use; dynamic geometry streams through one buffer. Needs a current GL context.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_gen.h"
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

// Draw calls made per frame (every glDraw*, the screen's too).
struct DrawCallStats {
  int frames = 0;
  double total = 0.0;
  int max = 0;
  int last = 0;  // the latest frame's
};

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
  // Makes the driver build, now, the shader variant of every way draw() draws (a software
  // rasteriser compiles one per program and state on first use, tens of milliseconds each), by
  // drawing each into one pixel of the back buffer. Call it behind something already shown (a
  // start card); the next frame clears the pixel. Only the first call does anything.
  void warmUp(int width, int height);
  // Reads the back buffer (call before the swap) and writes it as a PNG; false on failure.
  bool writeScreenshot(const std::string& file, int width, int height) const;

  Vec3 lightDirection = Vec3(0.35f, 0.85f, -0.4f);  // towards the sun, world space

  int samples() const { return samples_; }
  const FragmentStats& fragmentStats() const { return fragments_; }
  const DrawCallStats& drawCalls() const { return drawCalls_; }
  void clearDrawCalls() { drawCalls_ = {}; }

  // The most meshes one draw call takes (what the driver's uniform space allows, at most
  // kMaxPartsPerDraw). Tests set 1 to draw every mesh by itself, as a reference picture.
  int partsPerDraw() const { return partsPerDraw_; }
  void setPartsPerDraw(int n);
  static constexpr int kMaxPartsPerDraw = 24;

  // A program and where its uniforms are.
  struct MeshProgram {
    unsigned id = 0;
    int uMvp = -1, uNormal = -1, uShapeSize = -1, uUv = -1, uColor = -1, uLight = -1, uLit = -1;
  };
  struct DynProgram {
    unsigned id = 0;
    int uMvp = -1, uOutline = -1;
  };

 private:
  struct GpuMesh {
    MeshShape shape = MeshShape::Box;
    float capHeight = 0.5f;
    unsigned vao = 0, vbo = 0;
    int count = 0;
    std::vector<MeshVertex> vertices;  // kept to write the shape into merged draws
  };
  const GpuMesh& mesh(MeshShape shape, float capHeight);
  unsigned texture(int id);

  // Meshes are gathered into draw calls: a call takes the meshes of one group (a figure, or what
  // hangs under one object) that share a program, a picture and the light, each a part placed by
  // its own row of the program's uniform arrays, its vertices in one buffer made once for that
  // make-up of shapes (so the same figure on every orc shares one).
  struct PartShape {
    MeshShape shape = MeshShape::Box;
    float capHeight = 0.5f;
    uint64_t copies = 0;  // a set of copies (its serial), written out at `size`; 0 for one mesh
    Vec3 size{1.0f};
    bool operator==(const PartShape&) const = default;
  };
  struct GpuParts {
    std::vector<PartShape> shapes;
    uint64_t hash = 0;
    unsigned vao = 0, vbo = 0;
    int count = 0;
    int idle = 0;  // frames since it was last drawn; a make-up long out of use is let go
  };
  struct PendingDraw {
    const MeshProgram* program = nullptr;
    int texture = 0;
    bool lit = true;
    const void* group = nullptr;
    std::vector<PartShape> shapes;
    std::vector<const std::vector<MeshInstance>*> copies;
    std::vector<Mat4> mvp;
    std::vector<glm::mat3> normal;
    std::vector<Vec4> color, uv;
  };
  void addPart(const MeshDraw& d, const Mat4& viewProj);
  void addCopies(const InstancedDraw& d, const Mat4& viewProj);
  void flushParts();
  const GpuParts& parts(const PendingDraw& p);
  void drawMesh(const MeshDraw& d, const Mat4& viewProj);
  void drawInstanced(const InstancedDraw& d, const Mat4& viewProj);
  void prepareTarget(int width, int height);
  void collectQueries(bool wait);
  void uploadDynamic(const std::vector<DynVertex>& v);
  void useMesh(const MeshProgram& p);
  // Starts a run of dynamic batches: every dynamic program gets the matrix; `screen` for the
  // screen controls (their pictures sampled flat).
  void beginDyn(const Mat4& mvp, bool screen);
  void drawBatch(const DynBatch& b);

  bool ready_ = false;
  bool warm_ = false;
  // Meshes with a picture and without; dynamic geometry with a picture, without, and glyphs.
  MeshProgram meshTex_, meshPlain_;
  DynProgram dynTex_, dynPlain_, dynGlyphs_;
  unsigned skyProgram_ = 0;
  unsigned current_ = 0;   // the program in use
  float outline_ = -1.0f;  // the glyph program's uOutline now
  bool screenPass_ = false;
  unsigned meshSampler_ = 0, flatClampSampler_ = 0, flatRepeatSampler_ = 0;
  int uSkyInvViewProj_ = -1, uSkyZenith_ = -1, uSkyHorizon_ = -1, uSkyBottom_ = -1;
  unsigned skyVao_ = 0;
  unsigned dynVao_ = 0, dynVbo_ = 0;
  size_t dynCapacity_ = 0;
  std::vector<GpuMesh> meshes_;
  std::vector<unsigned> textures_;  // by picture id
  unsigned fontTexture_ = 0;
  uint64_t fontVersion_ = 0;

  struct GpuInstances {
    uint64_t serial = 0;
    unsigned vao = 0, vbo = 0;
    int count = 0;  // copies
    int idle = 0;   // frames since it was last drawn; a set long out of use is let go
  };
  std::vector<GpuInstances> instanceSets_;
  std::vector<GpuParts> partSets_;
  PendingDraw pending_;
  int maxParts_ = 1, partsPerDraw_ = 1;
  int callsThisFrame_ = 0;
  DrawCallStats drawCalls_;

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
