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

// A float attribute of the bound vertex buffer, read from `offset` in each `stride`-byte vertex.
void floatAttribute(GLuint index, GLint components, GLsizei stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
}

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
// Which of the call's parts the vertex belongs to: the meshes of a figure go in one call, each
// placed, lit and coloured by its own row of the arrays (a lone mesh reads the default, 0).
layout(location = 5) in float aPart;
uniform mat4 uMvp[PARTS];
uniform mat3 uNormalMat[PARTS];
uniform vec4 uColor[PARTS];
uniform vec4 uUv[PARTS];  // the picture's scale (xy) and offset (zw)
uniform vec3 uShapeSize;
out vec3 vNormal;
out vec2 vUv;
flat out vec4 vTint;
void main() {
  int i = int(aPart);
  gl_Position = uMvp[i] * vec4(aPos * uShapeSize * aInstance.w + aInstance.xyz, 1.0);
  vNormal = uNormalMat[i] * aNormal;
  vUv = aUv * uUv[i].xy + uUv[i].zw;
  vTint = uColor[i] * aInstanceColor;
})";

// Light: a hemisphere ambient (the sky's colour on what faces up, the ground's on what faces
// down) and the sun. Tuned so the pitch keeps the brightness it had under the old flat light.
// Written once for both mesh programs: the plain one (most meshes: one colour, no picture) never
// samples, which on a software rasteriser is most of a pixel's cost.
const char* kMeshFsBody = R"(in vec3 vNormal;
in vec2 vUv;
flat in vec4 vTint;
uniform sampler2D uTex;
uniform vec3 uLight;
uniform int uLit;
out vec4 fragColor;
const vec3 kSky = vec3(0.55, 0.58, 0.64);
const vec3 kGround = vec3(0.36, 0.33, 0.27);
const vec3 kSun = vec3(0.56, 0.53, 0.46);
void main() {
#ifdef TEXTURED
  vec4 base = vTint * texture(uTex, vUv);
#else
  vec4 base = vTint;
#endif
  vec3 c = base.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    c *= mix(kGround, kSky, 0.5 + 0.5 * n.y) + kSun * max(dot(n, uLight), 0.0);
  }
  fragColor = vec4(c, base.a);
})";

// Used for world geometry and for screen controls: draw() sets uMvp to the camera's matrix for the
// first and to a pixel projection for the second.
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

// The interpolated direction runs along the flat far plane and is not of unit length, hence the
// normalize per pixel. The square root makes the colour change fastest near the horizon: at up =
// 0.25 the mix is already half zenith.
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

unsigned link(const char* vs, const char* fs, std::string* error, const char* fsDefines = "",
              const char* vsDefines = "") {
  GLuint v = compile(GL_VERTEX_SHADER, vs, error, vsDefines);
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

// Matches part of the name, because drivers add versions and other details around it. A null name
// counts as not software; multisampleSamples() rejects that case itself.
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
  // Stays false when no horizon direction lands near the screen. `lowest` then still holds its
  // huge starting value, and the function returns 1 instead.
  bool any = false;
  for (int i = 0; i < 32; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 32.0f;
    const Vec4 c = turnProj * Vec4(std::cos(a), 0.0f, std::sin(a), 0.0f);
    // Dividing by a negative w would mirror a direction behind the eye onto the screen, and a w
    // near zero would give enormous coordinates.
    if (c.w <= 1e-4f) continue;  // behind the eye
    const float x = c.x / c.w, y = c.y / c.w;
    // The limit is wider than the screen's -1 to 1, because samples are 11.25 degrees apart and a
    // rolled camera tilts the horizon: its lowest visible point is at a side edge, which may fall
    // between two samples.
    if (x < -1.5f || x > 1.5f) continue;  // well off the screen's sides
    lowest = std::min(lowest, y);
    any = true;
  }
  // A little below, so the sky's edge never shows a crack above the ground's far edge.
  return any ? std::clamp(lowest - 0.02f, -1.0f, 1.0f) : 1.0f;
}

// Samples wanted per pixel, before init() limits them to what the driver allows. Auto gives 4 only
// for a known name that is not a software rasteriser: "llvmpipe" gives 1, and so does a null or
// empty name.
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
  p.uUv = glGetUniformLocation(id, "uUv");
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
  // As many parts a call as the vertex stage's uniform space holds (each takes nine vectors, and
  // a few are kept for the rest), up to our own cap.
  maxParts_ = std::clamp((gl_platform::vertexUniformVectors() - 16) / 9, 1, kMaxPartsPerDraw);
  partsPerDraw_ = maxParts_;
  const std::string parts = "#define PARTS " + std::to_string(maxParts_) + "\n";
  const unsigned meshTex = link(kMeshVs, kMeshFsBody, &error, "#define TEXTURED 1\n", parts.c_str());
  const unsigned meshPlain = meshTex ? link(kMeshVs, kMeshFsBody, &error, "", parts.c_str()) : 0;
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
  floatAttribute(0, 3, sizeof(DynVertex), offsetof(DynVertex, position));
  floatAttribute(1, 2, sizeof(DynVertex), offsetof(DynVertex, uv));
  floatAttribute(2, 4, sizeof(DynVertex), offsetof(DynVertex, color));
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
  for (GpuParts& g : partSets_) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteVertexArrays(1, &g.vao);
  }
  partSets_.clear();
  pending_ = {};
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
  GpuMesh m;
  m.shape = shape;
  m.capHeight = capHeight;
  m.count = static_cast<int>(data.vertices.size());
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  floatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  floatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  floatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
  glBindVertexArray(0);
  m.vertices = std::move(data.vertices);
  meshes_.push_back(std::move(m));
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

void GlRenderer::setPartsPerDraw(int n) {
  flushParts();
  partsPerDraw_ = std::clamp(n, 1, maxParts_);
}

void GlRenderer::addPart(const MeshDraw& d, const Mat4& viewProj) {
  const MeshProgram& program = d.texture == 0 ? meshPlain_ : meshTex_;
  PendingDraw& p = pending_;
  const bool lit = !d.unlit;
  if (!p.shapes.empty() && (p.program != &program || p.texture != d.texture || p.lit != lit ||
                            p.group != d.group || static_cast<int>(p.shapes.size()) >= partsPerDraw_))
    flushParts();
  p.program = &program;
  p.texture = d.texture;
  p.lit = lit;
  p.group = d.group;
  p.shapes.push_back({d.shape, d.shape == MeshShape::Capsule ? d.capHeight : 0.5f, 0, Vec3(1.0f)});
  p.copies.push_back(nullptr);
  p.mvp.push_back(viewProj * d.model);
  p.normal.push_back(glm::inverseTranspose(glm::mat3(d.model)));
  p.color.push_back(d.color);
  p.uv.push_back(Vec4(d.uvScale, d.uvOffset));
}

void GlRenderer::addCopies(const InstancedDraw& d, const Mat4& viewProj) {
  if (!d.instances || d.instances->empty()) return;
  PendingDraw& p = pending_;
  // Every set is its own part, whatever object holds it: the sets are listed whole and steady.
  const void* sets = &instanceSets_;
  if (!p.shapes.empty() && (p.program != &meshPlain_ || p.texture != 0 || !p.lit || p.group != sets ||
                            static_cast<int>(p.shapes.size()) >= partsPerDraw_))
    flushParts();
  p.program = &meshPlain_;
  p.texture = 0;
  p.lit = true;
  p.group = sets;
  p.shapes.push_back({d.shape, 0.5f, d.serial, d.size});
  p.copies.push_back(d.instances);
  p.mvp.push_back(viewProj * d.model);
  p.normal.push_back(glm::inverseTranspose(glm::mat3(d.model) * glm::mat3(glm::scale(Mat4(1.0f), d.size))));
  p.color.push_back(d.color);
  p.uv.push_back(Vec4(1.0f, 1.0f, 0.0f, 0.0f));
}

const GlRenderer::GpuParts& GlRenderer::parts(const PendingDraw& p) {
  uint64_t hash = 1469598103934665603ull;  // FNV-1a over what makes the vertices
  const auto mix = [&hash](uint64_t v) { hash = (hash ^ v) * 1099511628211ull; };
  for (const PartShape& s : p.shapes) {
    uint32_t cap = 0, sx = 0, sy = 0, sz = 0;
    std::memcpy(&cap, &s.capHeight, 4);
    std::memcpy(&sx, &s.size.x, 4);
    std::memcpy(&sy, &s.size.y, 4);
    std::memcpy(&sz, &s.size.z, 4);
    mix(static_cast<uint64_t>(s.shape) << 32 | cap);
    mix(s.copies);
    mix(static_cast<uint64_t>(sx) << 32 | sy);
    mix(sz);
  }
  for (GpuParts& g : partSets_)
    if (g.hash == hash && g.shapes == p.shapes) return g;

  // A new make-up: every part's vertices with its place in the call. Sets of copies are written
  // out copy by copy at their size, each vertex with its copy's place and tint beside it, for the
  // same shader inputs as an instanced draw.
  struct Vertex {
    MeshVertex vertex;
    float part;
    MeshInstance copy;
  };
  std::vector<Vertex> vertices;
  for (size_t i = 0; i < p.shapes.size(); ++i) {
    const PartShape& s = p.shapes[i];
    const std::vector<MeshVertex>& shape = mesh(s.shape, s.capHeight).vertices;
    const float part = static_cast<float>(i);
    if (!p.copies[i]) {
      for (const MeshVertex& v : shape) vertices.push_back({v, part, MeshInstance{}});
      continue;
    }
    for (const MeshInstance& copy : *p.copies[i])
      for (MeshVertex v : shape) {
        v.position *= s.size;
        vertices.push_back({v, part, copy});
      }
  }
  GpuParts made;
  made.shapes = p.shapes;
  made.hash = hash;
  made.count = static_cast<int>(vertices.size());
  glGenVertexArrays(1, &made.vao);
  glGenBuffers(1, &made.vbo);
  glBindVertexArray(made.vao);
  glBindBuffer(GL_ARRAY_BUFFER, made.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  floatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, vertex) + offsetof(MeshVertex, position));
  floatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, vertex) + offsetof(MeshVertex, normal));
  floatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, vertex) + offsetof(MeshVertex, uv));
  floatAttribute(3, 4, sizeof(Vertex), offsetof(Vertex, copy) + offsetof(MeshInstance, position));
  floatAttribute(4, 4, sizeof(Vertex), offsetof(Vertex, copy) + offsetof(MeshInstance, color));
  floatAttribute(5, 1, sizeof(Vertex), offsetof(Vertex, part));
  glBindVertexArray(0);
  partSets_.push_back(std::move(made));
  return partSets_.back();
}

void GlRenderer::flushParts() {
  PendingDraw& p = pending_;
  if (p.shapes.empty()) return;
  const MeshProgram& program = *p.program;
  useMesh(program);
  const GLsizei n = static_cast<GLsizei>(p.shapes.size());
  glUniformMatrix4fv(program.uMvp, n, GL_FALSE, glm::value_ptr(p.mvp[0]));
  glUniformMatrix3fv(program.uNormal, n, GL_FALSE, glm::value_ptr(p.normal[0]));
  glUniform4fv(program.uColor, n, glm::value_ptr(p.color[0]));
  glUniform4fv(program.uUv, n, glm::value_ptr(p.uv[0]));
  glUniform1i(program.uLit, p.lit ? 1 : 0);
  if (p.texture != 0) glBindTexture(GL_TEXTURE_2D, texture(p.texture));
  if (n == 1 && !p.copies[0]) {
    // A mesh by itself reads its shape's own buffer (part 0 by default).
    const GpuMesh& m = mesh(p.shapes[0].shape, p.shapes[0].capHeight);
    glBindVertexArray(m.vao);
    glDrawArrays(GL_TRIANGLES, 0, m.count);
  } else {
    GpuParts& g = const_cast<GpuParts&>(parts(p));
    g.idle = -1;  // counted up to 0 at the end of this frame
    glBindVertexArray(g.vao);
    glDrawArrays(GL_TRIANGLES, 0, g.count);
  }
  ++callsThisFrame_;
  p.shapes.clear();
  p.copies.clear();
  p.mvp.clear();
  p.normal.clear();
  p.color.clear();
  p.uv.clear();
}

void GlRenderer::drawMesh(const MeshDraw& d, const Mat4& viewProj) {
  addPart(d, viewProj);
  flushParts();
}

void GlRenderer::drawInstanced(const InstancedDraw& d, const Mat4& viewProj) {
  if (!d.instances || d.instances->empty()) return;
  if (gl_platform::kUnrollCopies) {
    addCopies(d, viewProj);
    return;
  }
  flushParts();
  const GpuMesh& m = mesh(d.shape, 0.5f);
  GpuInstances* set = nullptr;
  for (GpuInstances& i : instanceSets_)
    if (i.serial == d.serial) set = &i;
  if (!set) {
    // A new set: its own vertex array reads the mesh per vertex and the copies per instance.
    GpuInstances made;
    made.serial = d.serial;
    made.count = static_cast<int>(d.instances->size());
    glGenVertexArrays(1, &made.vao);
    glGenBuffers(1, &made.vbo);
    glBindVertexArray(made.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    floatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    floatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    floatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
    glBindBuffer(GL_ARRAY_BUFFER, made.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.instances->size() * sizeof(MeshInstance)),
                 d.instances->data(), GL_STATIC_DRAW);
    floatAttribute(3, 4, sizeof(MeshInstance), offsetof(MeshInstance, position));
    glVertexAttribDivisor(3, 1);
    floatAttribute(4, 4, sizeof(MeshInstance), offsetof(MeshInstance, color));
    glVertexAttribDivisor(4, 1);
    instanceSets_.push_back(made);
    set = &instanceSets_.back();
  }
  set->idle = -1;  // counted up to 0 at the end of this frame
  const Mat4 mvp = viewProj * d.model;
  const glm::mat3 normalMat =
      glm::inverseTranspose(glm::mat3(d.model) * glm::mat3(glm::scale(Mat4(1.0f), d.size)));
  // Copies are plain colours (the crowd): the untextured program, part 0.
  const MeshProgram& p = meshPlain_;
  useMesh(p);
  glUniformMatrix4fv(p.uMvp, 1, GL_FALSE, glm::value_ptr(mvp));
  glUniformMatrix3fv(p.uNormal, 1, GL_FALSE, glm::value_ptr(normalMat));
  glUniform3f(p.uShapeSize, d.size.x, d.size.y, d.size.z);
  glUniform4f(p.uColor, d.color.r, d.color.g, d.color.b, d.color.a);
  glUniform4f(p.uUv, 1.0f, 1.0f, 0.0f, 0.0f);
  glUniform1i(p.uLit, 1);
  glBindVertexArray(set->vao);
  glDrawArraysInstanced(GL_TRIANGLES, 0, m.count, set->count);
  ++callsThisFrame_;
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

// Replaces the entire contents of the shared dynamic buffer. Batches index into the latest upload,
// so draws that use the previous vertices must be issued before calling this again.
void GlRenderer::uploadDynamic(const std::vector<DynVertex>& v) {
  glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
  size_t bytes = v.size() * sizeof(DynVertex);
  if (bytes > dynCapacity_) {
    // Growing at least twofold keeps reallocation rare: from 1000 bytes, a need of 1200 gives
    // 2000, and a need of 5000 gives 5000.
    dynCapacity_ = std::max(bytes, dynCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynCapacity_), nullptr, GL_STREAM_DRAW);
  } else {
    // Fresh storage of the same size lets the driver keep the old one for draws still in flight,
    // instead of stalling until they finish.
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
  ++callsThisFrame_;
}

void GlRenderer::draw(const DrawList& scene, const std::vector<DynVertex>& uiVertices,
                      const std::vector<DynBatch>& uiBatches, int width, int height) {
  if (!ready_) return;
  callsThisFrame_ = 0;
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
    // Plain meshes read the per-copy inputs' defaults (no move, scale 1, white), and a mesh drawn
    // by itself is part 0 of its call.
    glVertexAttrib4f(3, 0.0f, 0.0f, 0.0f, 1.0f);
    glVertexAttrib4f(4, 1.0f, 1.0f, 1.0f, 1.0f);
    glVertexAttrib1f(5, 0.0f);
    // The crowd first (it hides the stands it stands on), then what stands on the ground, then
    // the ground highest first: a covered pixel fails the depth test before it is shaded.
    for (const InstancedDraw& d : scene.instanced) drawInstanced(d, viewProj);
    flushParts();
    // What stands on the ground, the plain meshes before those with a picture (each change of
    // program costs the driver a state check and a flush), then the ground pieces in their order.
    for (bool textured : {false, true})
      for (const MeshDraw& d : scene.opaque)
        if (!d.ground && (d.texture != 0) == textured) addPart(d, viewProj);
    for (const MeshDraw& d : scene.opaque)
      if (d.ground) addPart(d, viewProj);
    flushParts();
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
      ++callsThisFrame_;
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
  for (size_t i = partSets_.size(); i-- > 0;) {
    if (++partSets_[i].idle > kIdleFrames) {
      glDeleteBuffers(1, &partSets_[i].vbo);
      glDeleteVertexArrays(1, &partSets_[i].vao);
      partSets_.erase(partSets_.begin() + static_cast<std::ptrdiff_t>(i));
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
  ++drawCalls_.frames;
  drawCalls_.total += callsThisFrame_;
  drawCalls_.max = std::max(drawCalls_.max, callsThisFrame_);
  drawCalls_.last = callsThisFrame_;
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
  const std::vector<DynVertex> corners = {{{-1.0f, -1.0f, 0.0f}, {0.0f, 0.0f}, Vec4(1.0f)},
                                          {{3.0f, -1.0f, 0.0f}, {2.0f, 0.0f}, Vec4(1.0f)},
                                          {{-1.0f, 3.0f, 0.0f}, {0.0f, 2.0f}, Vec4(1.0f)}};
  uploadDynamic(corners);
  const int white = 0, clamped = pictureId("round"), tiles = pictureId("checker");
  // Each mesh program both ways: a mesh by itself (its shape's own buffer) and parts of one call.
  auto meshes = [&] {
    for (int picture : {white, tiles}) {
      MeshDraw d;
      d.model = cover;
      d.texture = picture;
      drawMesh(d, Mat4(1.0f));
      addPart(d, Mat4(1.0f));
      addPart(d, Mat4(1.0f));
      flushParts();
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
  glVertexAttrib1f(5, 0.0f);
  meshes();
  static const std::vector<MeshInstance> one = {MeshInstance{}};
  InstancedDraw copies;
  copies.model = cover;
  copies.instances = &one;
  copies.serial = ~uint64_t{0};  // no set of the game's; let go once idle
  drawInstanced(copies, Mat4(1.0f));
  flushParts();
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
