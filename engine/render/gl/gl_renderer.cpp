#include "engine/render/gl/gl_renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/error.h"
#include "engine/core/file_write.h"
#include "engine/core/log.h"
#include "engine/render/font_atlas.h"
#include "engine/render/gl/gl_platform.h"
#include "engine/render/mesh_gen.h"
#include "engine/render/pictures.h"

namespace engine {

namespace {

// The shaders are written once; the prelude makes them GLSL 3.30 core on the desktop and
// GLSL ES 3.00 on WebGL 2 (which also wants default precisions).
const char* kShaderPrelude = gl_platform::kShaderPrelude;

const char* kMeshVs = R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// One copy of an instanced mesh: place (xyz) and scale (w), and its tint. A plain mesh reads the
// defaults (no move, scale 1, white), so one program draws both.
layout(location = 3) in vec4 aInstance;
layout(location = 4) in vec4 aInstanceColor;
uniform mat4 uMvp;
uniform mat3 uNormalMat;
uniform vec3 uShapeSize;
uniform vec2 uUvScale;
uniform vec2 uUvOffset;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
void main() {
  gl_Position = uMvp * vec4(aPos * uShapeSize * aInstance.w + aInstance.xyz, 1.0);
  vNormal = uNormalMat * aNormal;
  vUv = aUv * uUvScale + uUvOffset;
  vTint = aInstanceColor;
})";

// Light: a hemisphere ambient (the sky's colour on what faces up, the ground's on what faces
// down) and the sun. Tuned so the pitch keeps the brightness it had under the old flat light.
// Written once for both mesh programs: the plain one (most meshes: one colour, no picture) never
// samples, which on a software rasteriser is most of a pixel's cost.
const char* kMeshFsBody = R"(in vec3 vNormal;
in vec2 vUv;
in vec4 vTint;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec3 uLight;
uniform int uLit;
out vec4 fragColor;
const vec3 kSky = vec3(0.55, 0.58, 0.64);
const vec3 kGround = vec3(0.36, 0.33, 0.27);
const vec3 kSun = vec3(0.56, 0.53, 0.46);
void main() {
#ifdef TEXTURED
  vec4 base = uColor * vTint * texture(uTex, vUv);
#else
  vec4 base = uColor * vTint;
#endif
  vec3 c = base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    c *= mix(kGround, kSky, 0.5 + 0.5 * n.y) + kSun * max(dot(n, uLight), 0.0);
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

// Dynamic geometry and the screen controls, three ways: a picture tinted by the vertex colour,
// the vertex colour alone (lines, trails, plain panels), and glyphs. A glyph's atlas texel holds
// its coverage (red) and the coverage of its outline, the glyph grown by a few pixels (green);
// the outline is a dark rim under the glyph, shown when `uOutline` is 1, so outlined text costs
// one quad a glyph.
const char* kDynFsBody = R"(in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform float uOutline;
out vec4 fragColor;
void main() {
#if defined(GLYPHS)
  vec2 t = texture(uTex, vUv).rg;
  float rim = uOutline * t.g * (1.0 - t.r);
  float a = t.r + rim * 0.95;
  fragColor = vec4(vColor.rgb * (t.r / max(a, 1e-4)), vColor.a * a);
#elif defined(TEXTURED)
  fragColor = vColor * texture(uTex, vUv);
#else
  fragColor = vColor;
#endif
})";

// The sky: one triangle over the part of the screen above the horizon (from `uSkyBottom` in
// clip space up to the top edge) at the far plane, drawn after the opaque meshes so the depth test
// leaves only the pixels nothing covers. Below the horizon the ground covers the screen, and what
// lies past its far edge shows the clear colour, which is the horizon's. Each pixel's colour
// comes from the height of its view direction: the horizon colour at the horizon, the zenith
// colour straight up.
const char* kSkyVs = R"(uniform mat4 uInvViewProj;
uniform float uSkyBottom;
out vec3 vDir;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 - 2.0 * uSkyBottom : uSkyBottom);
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

unsigned compile(GLenum type, const char* src, std::string* error, const char* defines = "") {
  GLuint s = glCreateShader(type);
  const char* parts[] = {kShaderPrelude, defines, src};
  glShaderSource(s, 3, parts, nullptr);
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

unsigned link(const char* vs, const char* fs, std::string* error, const char* fsDefines = "") {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, fs, error, fsDefines);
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

bool softwareRasteriser(const char* name) {
  if (!name) return false;
  const std::string n(name);
  for (const char* soft : {"llvmpipe", "softpipe", "SwiftShader"})
    if (n.find(soft) != std::string::npos) return true;
  return false;
}

}  // namespace

float skyBottomOf(const Mat4& turnProj) {
  // Directions on the horizon all round (y = 0); the lowest of those in front of the eye, in
  // clip space, is where the sky can begin.
  float lowest = 1e9f;
  bool any = false;
  for (int i = 0; i < 32; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 32.0f;
    const Vec4 c = turnProj * Vec4(std::cos(a), 0.0f, std::sin(a), 0.0f);
    if (c.w <= 1e-4f) continue;  // behind the eye
    const float x = c.x / c.w, y = c.y / c.w;
    if (x < -1.5f || x > 1.5f) continue;  // well off the screen's sides
    lowest = std::min(lowest, y);
    any = true;
  }
  // A little below, so the sky's edge never shows a crack above the ground's far edge.
  return any ? std::clamp(lowest - 0.02f, -1.0f, 1.0f) : 1.0f;
}

int multisampleSamples(MultisampleMode mode, const char* rendererName) {
  switch (mode) {
    case MultisampleMode::On:
      return 4;
    case MultisampleMode::Off:
      return 1;
    case MultisampleMode::Auto:
      break;
  }
  return rendererName && *rendererName && !softwareRasteriser(rendererName) ? 4 : 1;
}

GlRenderer::~GlRenderer() { shutdown(); }

namespace {

// The uniforms of a mesh program, and of a dynamic-geometry program, by name.
void findUniforms(unsigned id, GlRenderer::MeshProgram& p) {
  p.id = id;
  p.uMvp = glGetUniformLocation(id, "uMvp");
  p.uNormal = glGetUniformLocation(id, "uNormalMat");
  p.uShapeSize = glGetUniformLocation(id, "uShapeSize");
  p.uUvScale = glGetUniformLocation(id, "uUvScale");
  p.uUvOffset = glGetUniformLocation(id, "uUvOffset");
  p.uColor = glGetUniformLocation(id, "uColor");
  p.uLight = glGetUniformLocation(id, "uLight");
  p.uLit = glGetUniformLocation(id, "uLit");
  glUseProgram(id);
  glUniform3f(p.uShapeSize, 1.0f, 1.0f, 1.0f);
  glUniform1i(glGetUniformLocation(id, "uTex"), 0);
}

void findUniforms(unsigned id, GlRenderer::DynProgram& p) {
  p.id = id;
  p.uMvp = glGetUniformLocation(id, "uMvp");
  p.uOutline = glGetUniformLocation(id, "uOutline");
  glUseProgram(id);
  glUniform1i(glGetUniformLocation(id, "uTex"), 0);
}

unsigned makeSampler(GLint minFilter, GLint wrap) {
  unsigned s = 0;
  glGenSamplers(1, &s);
  glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, minFilter);
  glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
  glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
  return s;
}

}  // namespace

Status GlRenderer::init(MultisampleMode multisample) {
  std::string error;
  const unsigned meshTex = link(kMeshVs, kMeshFsBody, &error, "#define TEXTURED 1\n");
  const unsigned meshPlain = meshTex ? link(kMeshVs, kMeshFsBody, &error) : 0;
  const unsigned dynTex = meshPlain ? link(kDynVs, kDynFsBody, &error, "#define TEXTURED 1\n") : 0;
  const unsigned dynPlain = dynTex ? link(kDynVs, kDynFsBody, &error) : 0;
  const unsigned dynGlyphs = dynPlain ? link(kDynVs, kDynFsBody, &error, "#define GLYPHS 1\n") : 0;
  skyProgram_ = dynGlyphs ? link(kSkyVs, kSkyFs, &error) : 0;
  if (!skyProgram_) {
    for (unsigned p : {meshTex, meshPlain, dynTex, dynPlain, dynGlyphs})
      if (p) glDeleteProgram(p);
    return Error{"", "", error};
  }
  findUniforms(meshTex, meshTex_);
  findUniforms(meshPlain, meshPlain_);
  findUniforms(dynTex, dynTex_);
  findUniforms(dynPlain, dynPlain_);
  findUniforms(dynGlyphs, dynGlyphs_);
  glUseProgram(0);
  uSkyInvViewProj_ = glGetUniformLocation(skyProgram_, "uInvViewProj");
  uSkyZenith_ = glGetUniformLocation(skyProgram_, "uZenith");
  uSkyHorizon_ = glGetUniformLocation(skyProgram_, "uHorizon");
  uSkyBottom_ = glGetUniformLocation(skyProgram_, "uSkyBottom");
  glGenVertexArrays(1, &skyVao_);
  // Every picture is sampled through one of three samplers, whatever the picture: a software
  // rasteriser builds a shader variant per sampling state. In the world everything tiles,
  // mipmapped (the pitch runs far off; an icon on a mesh looks the same tiled); the screen's
  // pictures and glyphs are drawn near their own size, so they read one level, linearly, clamped
  // at the edge unless the picture tiles (a kit's cloth in the locker).
  meshSampler_ = makeSampler(GL_LINEAR_MIPMAP_NEAREST, GL_REPEAT);
  flatClampSampler_ = makeSampler(GL_LINEAR, GL_CLAMP_TO_EDGE);
  flatRepeatSampler_ = makeSampler(GL_LINEAR, GL_REPEAT);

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

  const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  samples_ = gl_platform::samplesFor(multisample == MultisampleMode::On,
                                     multisampleSamples(multisample, rendererName));
  if (samples_ > 1) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::min(samples_, static_cast<int>(most));
    if (samples_ < 2) samples_ = 1;
  }
  logDebug(std::string("render: ") + (rendererName ? rendererName : "?") + ", " + std::to_string(samples_) +
           (samples_ > 1 ? " samples" : " sample"));

  fragments_.offered = gl_platform::offersFragmentCounts();
  if (fragments_.offered) glGenQueries(kQueries, queries_);
  ready_ = true;
  return {};
}

void GlRenderer::shutdown() {
  if (!ready_) return;
  collectQueries(true);
  for (GpuMesh& m : meshes_) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteVertexArrays(1, &m.vao);
  }
  meshes_.clear();
  for (GpuInstances& i : instanceSets_) {
    glDeleteBuffers(1, &i.vbo);
    glDeleteVertexArrays(1, &i.vao);
  }
  instanceSets_.clear();
  for (unsigned t : textures_)
    if (t) glDeleteTextures(1, &t);
  textures_.clear();
  if (fontTexture_) glDeleteTextures(1, &fontTexture_);
  fontTexture_ = 0;
  if (msFbo_) {
    glDeleteFramebuffers(1, &msFbo_);
    glDeleteRenderbuffers(1, &msColor_);
    glDeleteRenderbuffers(1, &msDepth_);
    msFbo_ = msColor_ = msDepth_ = 0;
  }
  if (fragments_.offered) glDeleteQueries(kQueries, queries_);
  glDeleteBuffers(1, &dynVbo_);
  glDeleteVertexArrays(1, &dynVao_);
  for (unsigned p : {meshTex_.id, meshPlain_.id, dynTex_.id, dynPlain_.id, dynGlyphs_.id, skyProgram_})
    glDeleteProgram(p);
  meshTex_ = meshPlain_ = {};
  dynTex_ = dynPlain_ = dynGlyphs_ = {};
  skyProgram_ = 0;
  for (unsigned sm : {meshSampler_, flatClampSampler_, flatRepeatSampler_}) glDeleteSamplers(1, &sm);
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
    FontLibrary& fonts = FontLibrary::shared();
    if (!fontTexture_) {
      glGenTextures(1, &fontTexture_);
      glBindTexture(GL_TEXTURE_2D, fontTexture_);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, FontLibrary::kAtlasSize, FontLibrary::kAtlasSize, 0, GL_RG,
                   GL_UNSIGNED_BYTE, fonts.atlasPixels().data());
      int top = 0, bottom = 0;
      fonts.takeChangedRows(top, bottom);
      fontVersion_ = fonts.atlasVersion();
    }
    if (fontVersion_ != fonts.atlasVersion()) {
      // Only the rows new glyphs went into.
      int top = 0, bottom = 0;
      fonts.takeChangedRows(top, bottom);
      if (bottom > top) {
        glBindTexture(GL_TEXTURE_2D, fontTexture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, FontLibrary::kAtlasSize, bottom - top, GL_RG,
                        GL_UNSIGNED_BYTE,
                        fonts.atlasPixels().data() + static_cast<size_t>(top) * FontLibrary::kAtlasSize * 2);
      }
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

void GlRenderer::useMesh(const MeshProgram& p) {
  if (current_ == p.id) return;
  current_ = p.id;
  glUseProgram(p.id);
}

void GlRenderer::drawMesh(const MeshDraw& d, const Mat4& viewProj) {
  const GpuMesh& m = mesh(d.shape, d.capHeight);
  const MeshProgram& p = d.texture == 0 ? meshPlain_ : meshTex_;
  useMesh(p);
  Mat4 mvp = viewProj * d.model;
  glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(d.model));
  glUniformMatrix4fv(p.uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix3fv(p.uNormal, 1, GL_FALSE, glm::value_ptr(normalMat));
  glUniform2f(p.uUvScale, d.uvScale.x, d.uvScale.y);
  glUniform2f(p.uUvOffset, d.uvOffset.x, d.uvOffset.y);
  glUniform4f(p.uColor, d.color.r, d.color.g, d.color.b, d.color.a);
  glUniform1i(p.uLit, d.unlit ? 0 : 1);
  if (d.texture != 0) glBindTexture(GL_TEXTURE_2D, texture(d.texture));
  glBindVertexArray(m.vao);
  glDrawArrays(GL_TRIANGLES, 0, m.count);
}

void GlRenderer::drawInstanced(const InstancedDraw& d, const Mat4& viewProj) {
  if (!d.instances || d.instances->empty()) return;
  const GpuMesh& m = mesh(d.shape, 0.5f);
  GpuInstances* set = nullptr;
  for (GpuInstances& i : instanceSets_)
    if (i.serial == d.serial) set = &i;
  if (!set && gl_platform::kUnrollCopies) {
    // A new set, every copy's vertices written out with the copy's place and colour beside them:
    // the same shader inputs, drawn as one plain draw.
    GpuInstances made;
    made.serial = d.serial;
    made.unrolled = true;
    struct Unrolled {
      MeshVertex vertex;
      MeshInstance copy;
    };
    const MeshData shape = makeMesh(d.shape, 0.5f);
    std::vector<Unrolled> vertices;
    vertices.reserve(d.instances->size() * shape.vertices.size());
    for (const MeshInstance& copy : *d.instances)
      for (const MeshVertex& v : shape.vertices) vertices.push_back({v, copy});
    made.count = static_cast<int>(vertices.size());
    glGenVertexArrays(1, &made.vao);
    glGenBuffers(1, &made.vbo);
    glBindVertexArray(made.vao);
    glBindBuffer(GL_ARRAY_BUFFER, made.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Unrolled)),
                 vertices.data(), GL_STATIC_DRAW);
    const auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Unrolled),
                          at(offsetof(Unrolled, vertex) + offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Unrolled),
                          at(offsetof(Unrolled, vertex) + offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Unrolled),
                          at(offsetof(Unrolled, vertex) + offsetof(MeshVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Unrolled),
                          at(offsetof(Unrolled, copy) + offsetof(MeshInstance, position)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Unrolled),
                          at(offsetof(Unrolled, copy) + offsetof(MeshInstance, color)));
    instanceSets_.push_back(made);
    set = &instanceSets_.back();
  }
  if (!set) {
    // A new set: its own vertex array reads the mesh per vertex and the copies per instance.
    GpuInstances made;
    made.serial = d.serial;
    made.count = static_cast<int>(d.instances->size());
    glGenVertexArrays(1, &made.vao);
    glGenBuffers(1, &made.vbo);
    glBindVertexArray(made.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindBuffer(GL_ARRAY_BUFFER, made.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instances->size() * sizeof(MeshInstance)),
                 d.instances->data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(offsetof(MeshInstance, position)));
    glVertexAttribDivisor(3, 1);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    glVertexAttribDivisor(4, 1);
    instanceSets_.push_back(made);
    set = &instanceSets_.back();
  }
  set->idle = -1;  // counted up to 0 at the end of this frame
  const Mat4 mvp = viewProj * d.model;
  const glm::mat3 normalMat =
      glm::inverseTranspose(glm::mat3(d.model) * glm::mat3(glm::scale(Mat4(1.0f), d.size)));
  // Copies are plain colours (the crowd): the untextured program.
  const MeshProgram& p = meshPlain_;
  useMesh(p);
  glUniformMatrix4fv(p.uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix3fv(p.uNormal, 1, GL_FALSE, glm::value_ptr(normalMat));
  glUniform3f(p.uShapeSize, d.size.x, d.size.y, d.size.z);
  glUniform4f(p.uColor, d.color.r, d.color.g, d.color.b, d.color.a);
  glUniform1i(p.uLit, 1);
  glBindVertexArray(set->vao);
  if (set->unrolled)
    glDrawArrays(GL_TRIANGLES, 0, set->count);
  else
    glDrawArraysInstanced(GL_TRIANGLES, 0, m.count, set->count);
  glUniform3f(p.uShapeSize, 1.0f, 1.0f, 1.0f);
}

void GlRenderer::prepareTarget(int width, int height) {
  // (A window of no size, minimised, keeps its multisampled buffers for when it comes back.)
  if (samples_ > 1 && width > 0 && height > 0 && (!msFbo_ || msWidth_ != width || msHeight_ != height)) {
    if (!msFbo_) {
      glGenFramebuffers(1, &msFbo_);
      glGenRenderbuffers(1, &msColor_);
      glGenRenderbuffers(1, &msDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    msWidth_ = width;
    msHeight_ = height;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // Drawn straight into the window from now on, without multisampling.
      logDebug("render: the multisampled buffers are refused; drawing without");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glDeleteFramebuffers(1, &msFbo_);
      glDeleteRenderbuffers(1, &msColor_);
      glDeleteRenderbuffers(1, &msDepth_);
      msFbo_ = msColor_ = msDepth_ = 0;
      samples_ = 1;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 1 ? msFbo_ : 0);
}

void GlRenderer::collectQueries(bool wait) {
  if (!fragments_.offered) return;
  for (int k = 0; k < kQueries; ++k) {
    const int i = (queryNext_ + k) % kQueries;  // oldest first
    if (!queryPending_[i]) continue;
    if (!wait && !gl_platform::fragmentCountReady(queries_[i])) continue;
    const double runs = gl_platform::fragmentCount(queries_[i]);
    queryPending_[i] = false;
    ++fragments_.frames;
    fragments_.total += runs;
    fragments_.max = std::max(fragments_.max, runs);
    fragments_.pixels += queryPixels_[i];
  }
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

void GlRenderer::beginDyn(const Mat4& mvp, bool screen) {
  screenPass_ = screen;
  for (DynProgram* p : {&dynTex_, &dynPlain_, &dynGlyphs_}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
  }
  current_ = dynGlyphs_.id;
  outline_ = -1.0f;
  glBindVertexArray(dynVao_);
}

void GlRenderer::drawBatch(const DynBatch& b) {
  if (b.count == 0) return;
  const bool glyphs = b.texture == kFontAtlasTexture || b.texture == kFontOutlinedTexture;
  const DynProgram& p = glyphs ? dynGlyphs_ : b.texture == 0 ? dynPlain_ : dynTex_;
  if (current_ != p.id) {
    current_ = p.id;
    glUseProgram(p.id);
  }
  if (glyphs) {
    const float outline = b.texture == kFontOutlinedTexture ? 1.0f : 0.0f;
    if (outline != outline_) glUniform1f(p.uOutline, outline_ = outline);
    glBindSampler(0, flatClampSampler_);
    glBindTexture(GL_TEXTURE_2D, texture(kFontAtlasTexture));
  } else if (b.texture != 0) {
    const unsigned t = texture(b.texture);
    glBindSampler(0, !screenPass_                    ? meshSampler_
                     : pictureById(b.texture).repeat ? flatRepeatSampler_
                                                     : flatClampSampler_);
    glBindTexture(GL_TEXTURE_2D, t);
  }
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
}

void GlRenderer::draw(const DrawList& scene, const std::vector<DynVertex>& uiVertices,
                      const std::vector<DynBatch>& uiBatches, int width, int height) {
  if (!ready_) return;
  prepareTarget(width, height);
  // Counting: a frame's query is read back a few frames later, when the GPU is done with it.
  const int query = queryNext_;
  if (fragments_.offered) {
    if (queryPending_[query]) collectQueries(true);
    gl_platform::beginFragmentCount(queries_[query]);
  }
  glViewport(0, 0, width, height);
  glActiveTexture(GL_TEXTURE0);
  Vec4 bg = scene.hasCamera ? scene.background : scene.screenBackground;
  const bool sky = scene.hasCamera && scene.horizon.a > 0.0f;
  const Vec4 clear = sky ? scene.horizon : bg;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(clear.r, clear.g, clear.b, 1.0f);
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
    glBindSampler(0, meshSampler_);
    Vec3 l = glm::normalize(lightDirection);
    for (const MeshProgram* p : {&meshTex_, &meshPlain_}) {
      glUseProgram(p->id);
      glUniform3f(p->uLight, l.x, l.y, l.z);
    }
    current_ = meshPlain_.id;
    // The crowd first (it hides the stands it stands on), then what stands on the ground, then
    // the ground highest first: a covered pixel fails the depth test before it is shaded.
    for (const InstancedDraw& d : scene.instanced) drawInstanced(d, viewProj);
    // Plain meshes read the per-copy inputs' defaults: no move, scale 1, white.
    glVertexAttrib4f(3, 0.0f, 0.0f, 0.0f, 1.0f);
    glVertexAttrib4f(4, 1.0f, 1.0f, 1.0f, 1.0f);
    // What stands on the ground, the plain meshes before those with a picture (each change of
    // program costs the driver a state check and a flush), then the ground pieces in their order.
    for (bool textured : {false, true})
      for (const MeshDraw& d : scene.opaque)
        if (!d.ground && (d.texture != 0) == textured) drawMesh(d, viewProj);
    for (const MeshDraw& d : scene.opaque)
      if (d.ground) drawMesh(d, viewProj);
    // The view's turn only: directions, not points, so the camera's position drops out.
    Mat4 turn = scene.view;
    turn[3] = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const float skyBottom = sky ? skyBottomOf(scene.projection * turn) : 1.0f;
    if (skyBottom < 1.0f) {
      const Mat4 inv = glm::inverse(scene.projection * turn);
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
      glUseProgram(skyProgram_);
      glUniformMatrix4fv(uSkyInvViewProj_, 1, GL_FALSE, glm::value_ptr(inv));
      glUniform3f(uSkyZenith_, bg.r, bg.g, bg.b);
      glUniform3f(uSkyHorizon_, scene.horizon.r, scene.horizon.g, scene.horizon.b);
      glUniform1f(uSkyBottom_, skyBottom);
      glBindVertexArray(skyVao_);  // no attributes: the corners come from the vertex index
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    // Everything after this is blended and writes no depth. The shadows are one pass of plain
    // blending, in the same state as the lines on the pitch after them.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    uploadDynamic(scene.vertices);
    beginDyn(viewProj, false);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    drawBatch(scene.shadows);
    for (const DynBatch& b : scene.groundBatches) drawBatch(b);
    glDisable(GL_POLYGON_OFFSET_FILL);

    for (const DrawList::Item& it : scene.transparentOrder) {
      if (it.mesh) {
        glBindSampler(0, meshSampler_);
        drawMesh(scene.transparent[it.index], viewProj);
      } else {
        glBindVertexArray(dynVao_);
        drawBatch(scene.batches[it.index]);
      }
    }
  }
  // Sets of copies not drawn for a long while (their renderer went with its scene) are let go; a
  // set that is only out of view for a moment stays uploaded.
  constexpr int kIdleFrames = 600;
  for (size_t i = instanceSets_.size(); i-- > 0;) {
    if (++instanceSets_[i].idle > kIdleFrames) {
      glDeleteBuffers(1, &instanceSets_[i].vbo);
      glDeleteVertexArrays(1, &instanceSets_[i].vao);
      instanceSets_.erase(instanceSets_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }

  // Screen controls: pixels, origin bottom-left.
  if (!uiBatches.empty()) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    uploadDynamic(uiVertices);
    Mat4 ortho = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    beginDyn(ortho, true);
    for (const DynBatch& b : uiBatches) drawBatch(b);
  }
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  if (fragments_.offered) {
    gl_platform::endFragmentCount();
    queryPending_[query] = true;
    queryPixels_[query] = static_cast<double>(width) * static_cast<double>(height);
    queryNext_ = (query + 1) % kQueries;
    collectQueries(false);
  }
  if (samples_ > 1 && msFbo_) {
    // Resolve into the window's buffer, which the swap and the screenshot read.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
}

void GlRenderer::waitUntilDrawn() const {
  unsigned char pixel[4];
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

void GlRenderer::warmUp(int width, int height) {
  if (!ready_ || warm_) return;
  warm_ = true;
  prepareTarget(width, height);
  glViewport(0, 0, width, height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 0, 1, 1);
  glActiveTexture(GL_TEXTURE0);
  // A box blown up over the whole view, and a triangle over the whole screen.
  const Mat4 cover = glm::scale(Mat4(1.0f), Vec3(4.0f, 4.0f, 0.5f));
  const GpuMesh& box = mesh(MeshShape::Box, 0.5f);
  const std::vector<DynVertex> corners = {{{-1.0f, -1.0f, 0.0f}, {0.0f, 0.0f}, Vec4(1.0f)},
                                          {{3.0f, -1.0f, 0.0f}, {2.0f, 0.0f}, Vec4(1.0f)},
                                          {{-1.0f, 3.0f, 0.0f}, {0.0f, 2.0f}, Vec4(1.0f)}};
  uploadDynamic(corners);
  const int white = 0, clamped = pictureId("round"), tiles = pictureId("checker");
  auto meshes = [&] {
    for (const MeshProgram* p : {&meshPlain_, &meshTex_}) {
      glUseProgram(p->id);
      glUniformMatrix4fv(p->uMvp, 1, GL_FALSE, glm::value_ptr(cover));
      glBindTexture(GL_TEXTURE_2D, texture(white));
      glBindVertexArray(box.vao);
      glDrawArrays(GL_TRIANGLES, 0, box.count);
    }
  };
  auto batches = [&](bool screen) {
    beginDyn(Mat4(1.0f), screen);
    for (int t : {kFontAtlasTexture, kFontOutlinedTexture, white, clamped, tiles}) drawBatch({0, 3, t, 0.0f});
  };
  // As draw() goes: the opaque meshes (the copies of a set too), the sky, the shadows and lines on
  // the ground, the blended things among them, then the screen.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glBindSampler(0, meshSampler_);
  glVertexAttrib4f(3, 0.0f, 0.0f, 0.0f, 1.0f);
  glVertexAttrib4f(4, 1.0f, 1.0f, 1.0f, 1.0f);
  meshes();
  static const std::vector<MeshInstance> one = {MeshInstance{}};
  InstancedDraw copies;
  copies.model = cover;
  copies.instances = &one;
  copies.serial = ~uint64_t{0};  // no set of the game's; let go once idle
  drawInstanced(copies, Mat4(1.0f));
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram_);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -4.0f);
  batches(false);
  glDisable(GL_POLYGON_OFFSET_FILL);
  batches(false);
  glBindSampler(0, meshSampler_);
  meshes();
  glDisable(GL_DEPTH_TEST);
  batches(true);
  glDisable(GL_SCISSOR_TEST);
  glBindSampler(0, 0);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  current_ = 0;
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
    Result<std::FILE*> opened = openForWriting(file);  // a FIFO nothing reads must not hold the run's end
    std::FILE* f = opened ? *opened : nullptr;
    bool written = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
    if (f && std::fclose(f) != 0) written = false;
    if (!written)
      why = "cannot write the screenshot (" +
            (f ? std::string(std::strerror(errno ? errno : EIO)) : opened.error().what) + ")";
  }
  if (!why.empty()) logError(Error{file, "", why}.message());
  return why.empty();
}

}  // namespace engine
