#pragma once
// What differs between desktop OpenGL 3.3 core (functions taken from the driver, gl_functions.h)
// and the browser's WebGL 2, one
// place for each concern, so the renderer itself has no #ifdef: the GL header, the shaders'
// first lines, how many samples to draw with, and counting fragment-shader runs (a pipeline
// statistics query, which only the desktop offers).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <cstring>

#include "engine/render/gl/gl_functions.h"
namespace engine {
using namespace glfn;  // the renderer calls glX() as it would a linked GL library's
}
#endif

namespace engine::gl_platform {

#ifdef __EMSCRIPTEN__

// GLSL ES 3.00 wants default precisions.
inline constexpr const char* kShaderPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// WebGL hides the real renderer, and the page's context antialiases on its own: multisampling
// only when asked for.
inline int samplesFor(bool askedOn, int desktopChoice) {
  (void)desktopChoice;
  return askedOn ? 4 : 1;
}

// Browsers without a GPU draw WebGL with SwiftShader, which runs an instanced draw as one draw
// per copy, each with its own start-up across its threads: a crowd of 400 copies cost more than
// all the other meshes of a frame. The copies of a set are written out into plain vertices
// instead (they never move, so once for each make-up of the sets in view), several sets to a call.
inline constexpr bool kUnrollCopies = true;

// Vectors of uniforms the vertex stage holds (WebGL 2 promises 256).
inline int vertexUniformVectors() {
  GLint n = 0;
  glGetIntegerv(GL_MAX_VERTEX_UNIFORM_VECTORS, &n);
  return n;
}

inline bool offersFragmentCounts() { return false; }
inline void beginFragmentCount(GLuint) {}
inline void endFragmentCount() {}
inline bool fragmentCountReady(GLuint) { return false; }
inline double fragmentCount(GLuint) { return 0.0; }

#else

inline constexpr const char* kShaderPrelude = "#version 330 core\n";

inline int samplesFor(bool askedOn, int desktopChoice) {
  (void)askedOn;
  return desktopChoice;
}

// Desktop drivers draw instanced copies well (see the browser's case above).
inline constexpr bool kUnrollCopies = false;

// Vectors of uniforms the vertex stage holds (3.3 core counts components: 1024 at least).
inline int vertexUniformVectors() {
  GLint n = 0;
  glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &n);
  return n / 4;
}

inline bool offersFragmentCounts() {
  GLint major = 0, minor = 0, extensions = 0;
  glfn::glGetIntegerv(GL_MAJOR_VERSION, &major);
  glfn::glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major * 10 + minor >= 46) return true;
  glfn::glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
  for (GLint i = 0; i < extensions; ++i) {
    const auto* name =
        reinterpret_cast<const char*>(glfn::glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name && std::strcmp(name, "GL_ARB_pipeline_statistics_query") == 0) return true;
  }
  return false;
}
inline void beginFragmentCount(GLuint query) {
  glfn::glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
}
inline void endFragmentCount() { glfn::glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB); }
inline bool fragmentCountReady(GLuint query) {
  GLint available = 0;
  glfn::glGetQueryObjectiv(query, GL_QUERY_RESULT_AVAILABLE, &available);
  return available != 0;
}
// Waits for the count when it is not ready yet.
inline double fragmentCount(GLuint query) {
  GLuint64 runs = 0;
  glfn::glGetQueryObjectui64v(query, GL_QUERY_RESULT, &runs);
  return static_cast<double>(runs);
}

#endif

}  // namespace engine::gl_platform
