/*
 * Expands one function list twice, into null pointers and then into their lookups by name;
 * Emscripten builds compile none of it.
 */
#ifndef __EMSCRIPTEN__
#include "engine/render/gl/gl_functions.h"

namespace engine::glfn {

#define ORC_GL_DEFINE(type, name) type name = nullptr;
ORC_GL_FUNCTIONS(ORC_GL_DEFINE)
#undef ORC_GL_DEFINE

bool loadGlFunctions(void* (*getProc)(const char*), const char** missing) {
  const char* first = nullptr;
// A failed lookup does not stop the rest: later pointers are still filled.
#define ORC_GL_LOAD(type, name)                  \
  name = reinterpret_cast<type>(getProc(#name)); \
  if (!name && !first) first = #name;
  ORC_GL_FUNCTIONS(ORC_GL_LOAD)
#undef ORC_GL_LOAD
  if (missing) *missing = first;
  return first == nullptr;
}

}  // namespace engine::glfn
#endif
