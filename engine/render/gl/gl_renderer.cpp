#include "engine/render/gl/gl_renderer.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/render/mesh_gen.h"
#include "engine/render/pictures.h"
#include "engine/ui/font_atlas.h"

namespace engine {

namespace {

// The shaders are written once; the prelude makes them GLSL 3.30 core on the desktop and
// GLSL ES 3.00 on WebGL 2 (which also wants default precisions).
#ifdef __EMSCRIPTEN__
const char* kShaderPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
const char* kShaderPrelude = "#version 330 core\n";
#endif

const char* kMeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat3 uNormalMat;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vNormal;
out vec2 vUv;
void main() {
  gl_Position = uMvp * vec4(aPos, 1.0);
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvScale + uUvOffset;
})";

const char* kMeshFs = R"(in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uLight;
uniform int uLit;
out vec4 fragColor;
void main() {
  vec4 base = uColor * texture(uTex, vUv);
  vec3 c = base.rgb;
  if (uLit == 1) {
    float d = max(dot(normalize(vNormal), uLight), 0.0);
    c *= 0.52 + 0.58 * d;
  }
  fragColor = vec4(c, base.a);
})";

const char* kDynVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
  gl_Position = uMvp * vec4(aPos, 1.0);
  vUv = aUv;
  vColor = aColor;
})";

const char* kDynFs = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uFont;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTex, vUv);
  fragColor = uFont == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
})";

// The sky: one triangle over the whole screen at the far plane, drawn after the opaque meshes so
// the depth test leaves only the pixels nothing covers. Each pixel's colour comes from the height
// of its view direction: the horizon colour at the horizon, the zenith colour straight up.
const char* kSkyVs = R"(uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(p, 1.0, 1.0);
  vec4 w = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = w.xyz / w.w;
})";

const char* kSkyFs = R"(in vec3 vDir;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
  float up = clamp(normalize(vDir).y, 0.0, 1.0);
  fragColor = vec4(mix(uHorizon, uZenith, sqrt(up)), 1.0);
})";

unsigned compile(GLenum type, const char* src, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* parts[] = {kShaderPrelude, src};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

unsigned link(const char* vs, const char* fs, std::string* error) {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

GlRenderer::~GlRenderer() { shutdown(); }

bool GlRenderer::init(std::string* error) {
  meshProgram_ = link(kMeshVs, kMeshFs, error);
  dynProgram_ = link(kDynVs, kDynFs, error);
  skyProgram_ = link(kSkyVs, kSkyFs, error);
  if (!meshProgram_ || !dynProgram_ || !skyProgram_) return false;
  uSkyInvViewProj_ = glGetUniformLocation(skyProgram_, "uInvViewProj");
  uSkyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
  uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
  glGenVertexArrays(1, &skyVao_);
  uMvp_ = glGetUniformLocation(meshProgram_, "uMvp");
  uNormal_ = glGetUniformLocation(meshProgram_, "uNormalMat");
  uUvScale_ = glGetUniformLocation(meshProgram_, "uUvScale");
  uUvOffset_ = glGetUniformLocation(meshProgram_, "uUvOffset");
  uColor_ = glGetUniformLocation(meshProgram_, "uColor");
  uLight_ = glGetUniformLocation(meshProgram_, "uLight");
  uLit_ = glGetUniformLocation(meshProgram_, "uLit");
  uMeshTex_ = glGetUniformLocation(meshProgram_, "uTex");
  uDynMvp_ = glGetUniformLocation(dynProgram_, "uMvp");
  uDynFont_ = glGetUniformLocation(dynProgram_, "uFont");
  uDynTex_ = glGetUniformLocation(dynProgram_, "uTex");

  glGenVertexArrays(1, &dynVao_);
  glGenBuffers(1, &dynVbo_);
  glBindVertexArray(dynVao_);
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                        reinterpret_cast<void*>(offsetof(DynVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                        reinterpret_cast<void*>(offsetof(DynVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(DynVertex),
                        reinterpret_cast<void*>(offsetof(DynVertex, color)));
  glBindVertexArray(0);

  // Shadows merge through destination alpha when the framebuffer has it.
  GLint alphaBits = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
#ifdef __EMSCRIPTEN__
  const GLenum backBuffer = GL_BACK;  // WebGL names the default colour buffer so
#else
  const GLenum backBuffer = GL_BACK_LEFT;
#endif
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, backBuffer, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                        &alphaBits);
  destAlpha_ = alphaBits > 0;
  logDebug(destAlpha_ ? "render: shadows merge through destination alpha"
                      : "render: no destination alpha; shadows blend");
  ready_ = true;
  return true;
}

void GlRenderer::shutdown() {
  if (!ready_) return;
  for (GpuMesh& m : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteVertexArrays(1, &m.vao);
  }
  meshes_.clear();
  for (unsigned t : textures_)
    if (t) glDeleteTextures(1, &t);
  textures_.clear();
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  fontTexture_ = 0;
  glDeleteBuffers(1, &dynVbo_);
  glDeleteVertexArrays(1, &dynVao_);
  glDeleteProgram(meshProgram_);
  glDeleteProgram(dynProgram_);
  glDeleteProgram(skyProgram_);
  glDeleteVertexArrays(1, &skyVao_);
  ready_ = false;
}

const GlRenderer::GpuMesh& GlRenderer::mesh(MeshShape shape, float capHeight) {
  if (shape != MeshShape::Capsule) capHeight = 0.5f;
  for (const GpuMesh& m : meshes_)
    if (m.shape == shape && m.capHeight == capHeight) return m;
  MeshData data = makeMesh(shape, capHeight);
  GpuMesh m{shape, capHeight};
  m.count = static_cast<int>(data.vertices.size());
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glBindVertexArray(0);
  meshes_.push_back(m);
  return meshes_.back();
}

unsigned GlRenderer::texture(int id) {
  if (id == kFontAtlasTexture) {
    const FontLibrary& fonts = FontLibrary::shared();
    if (!fontTexture_) {
      glGenTextures(1, &fontTexture_);
      glBindTexture(GL_TEXTURE_2D, fontTexture_);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      fontVersion_ = 0;
    }
    if (fontVersion_ != fonts.atlasVersion()) {
      glBindTexture(GL_TEXTURE_2D, fontTexture_);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontLibrary::kAtlasSize, FontLibrary::kAtlasSize, 0, GL_RED,
                   GL_UNSIGNED_BYTE, fonts.atlasPixels().data());
      fontVersion_ = fonts.atlasVersion();
    }
    return fontTexture_;
  }
  if (id < 0) id = 0;
  if (static_cast<size_t>(id) >= textures_.size()) textures_.resize(static_cast<size_t>(id) + 1, 0);
  unsigned& t = textures_[static_cast<size_t>(id)];
  if (!t) {
    const Picture& p = pictureById(id);
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = p.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  return t;
}

void GlRenderer::drawMesh(const MeshDraw& d, const Mat4& viewProj) {
  const GpuMesh& m = mesh(d.shape, d.capHeight);
  Mat4 mvp = viewProj * d.model;
  glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(d.model));
  glUniformMatrix4fv(uMvp_, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix3fv(uNormal_, 1, GL_FALSE, glm::value_ptr(normalMat));
  glUniform2f(uUvScale_, d.uvScale.x, d.uvScale.y);
  glUniform2f(uUvOffset_, d.uvOffset.x, d.uvOffset.y);
  glUniform4f(uColor_, d.color.r, d.color.g, d.color.b, d.color.a);
  glUniform1i(uLit_, d.unlit ? 0 : 1);
  glBindTexture(GL_TEXTURE_2D, texture(d.texture));
  glBindVertexArray(m.vao);
  glDrawArrays(GL_TRIANGLES, 0, m.count);
}

void GlRenderer::uploadDynamic(const std::vector<DynVertex>& v) {
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  size_t bytes = v.size() * sizeof(DynVertex);
  if (bytes > dynCapacity_) {
    dynCapacity_ = std::max(bytes, dynCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), v.data());
}

void GlRenderer::drawBatch(const DynBatch& b) {
  if (b.count == 0) return;
  glUniform1i(uDynFont_, b.texture == kFontAtlasTexture ? 1 : 0);
  glBindTexture(GL_TEXTURE_2D, texture(b.texture));
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
}

void GlRenderer::draw(const DrawList& scene, const std::vector<DynVertex>& uiVertices,
                      const std::vector<DynBatch>& uiBatches, int width, int height) {
  if (!ready_) return;
  glViewport(0, 0, width, height);
  glActiveTexture(GL_TEXTURE0);
  Vec4 bg = scene.hasCamera ? scene.background : Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (scene.hasCamera) {
    Mat4 viewProj = scene.projection * scene.view;
    // The view mirrors z (the game's world is left-handed), so outward faces wind clockwise on screen.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(meshProgram_);
    glUniform1i(uMeshTex_, 0);
    Vec3 l = glm::normalize(lightDirection);
    glUniform3f(uLight_, l.x, l.y, l.z);
    for (const MeshDraw& d : scene.opaque) drawMesh(d, viewProj);
    if (scene.horizon.a > 0.0f) {
      // The view's turn only: directions, not points, so the camera's position drops out.
      Mat4 turn = scene.view;
      turn[3] = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
      const Mat4 inv = glm::inverse(scene.projection * turn);
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
      glUseProgram(skyProgram_);
      glUniformMatrix4fv(uSkyInvViewProj_, 1, GL_FALSE, glm::value_ptr(inv));
      glUniform3f(uSkyZenith_, bg.r, bg.g, bg.b);
      glUniform3f(uSkyHorizon_, scene.horizon.r, scene.horizon.g, scene.horizon.b);
      glBindVertexArray(skyVao_);  // no attributes: the corners come from the vertex index
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // Everything after this is blended and writes no depth.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    uploadDynamic(scene.vertices);
    glUseProgram(dynProgram_);
    glUniform1i(uDynTex_, 0);
    glUniformMatrix4fv(uDynMvp_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(dynVao_);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    if (scene.shadows.count > 0) {
      if (destAlpha_) {
        // Overlapping blobs take the darkest, not the sum: keep the maximum in alpha, then darken once.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glBlendEquation(GL_MAX);
        glBlendFunc(GL_ONE, GL_ONE);
        drawBatch(scene.shadows);
        glBlendEquation(GL_FUNC_ADD);
        // Darken by the stored alpha and zero it in the same write, so a pixel under two blobs
        // is darkened once.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_DST_ALPHA, GL_ZERO, GL_ZERO);
        drawBatch(scene.shadows);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawBatch(scene.shadows);
      }
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    for (const DynBatch& b : scene.groundBatches) drawBatch(b);
    glDisable(GL_POLYGON_OFFSET_FILL);

    for (const DrawList::Item& it : scene.transparentOrder) {
      if (it.mesh) {
        glUseProgram(meshProgram_);
        drawMesh(scene.transparent[it.index], viewProj);
      } else {
        glUseProgram(dynProgram_);
        glBindVertexArray(dynVao_);
        drawBatch(scene.batches[it.index]);
      }
    }
  }

  // Screen controls: pixels, origin bottom-left.
  if (!uiBatches.empty()) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    uploadDynamic(uiVertices);
    glUseProgram(dynProgram_);
    glUniform1i(uDynTex_, 0);
    Mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    glUniformMatrix4fv(uDynMvp_, 1, GL_FALSE, glm::value_ptr(ortho));
    glBindVertexArray(dynVao_);
    for (const DynBatch& b : uiBatches) drawBatch(b);
  }
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

bool GlRenderer::writeScreenshot(const std::string& file, int width, int height) const {
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  // GL rows start at the bottom. Encoded in memory and written here, so that a failed write
  // (a full disk shows only when the file is closed) is seen and reported.
  std::vector<unsigned char> png;
  stbi_flip_vertically_on_write(1);
  int ok = stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* bytes = static_cast<const unsigned char*>(data);
        out->insert(out->end(), bytes, bytes + size);
      },
      &png, width, height, 3, pixels.data(), width * 3);
  stbi_flip_vertically_on_write(0);
  std::string why = ok ? "" : "the picture could not be encoded";
  if (ok) {
    errno = 0;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    bool written = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (f && std::fclose(f) != 0) written = false;
    if (!written)
      why = std::string("cannot write the screenshot (") + std::strerror(errno ? errno : EIO) + ")";
  }
  if (!why.empty()) logError(Error{file, "", why}.message());
  return why.empty();
}

}  // namespace engine
