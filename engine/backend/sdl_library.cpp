#include "engine/backend/sdl_library.h"

#include <SDL_syswm.h>

#include <string>

#include "engine/core/log.h"

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

namespace {

SdlLibrary g_sdl;
enum class State { NotTried, Loaded, Missing } g_state = State::NotTried;

#ifdef __EMSCRIPTEN__
bool load(SdlLibrary& s) {
#define ORC_SDL_LINKED(name) s.name = &::SDL_##name;
  ORC_SDL_FUNCTIONS(ORC_SDL_LINKED)
#undef ORC_SDL_LINKED
  s.GetWindowWMInfo = &::SDL_GetWindowWMInfo;
  return true;
}
#else
// The soname Debian's libsdl2-2.0-0 installs.
constexpr const char* kSoname = "libSDL2-2.0.so.0";

template <class F>
bool take(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  return out != nullptr;
}

bool load(SdlLibrary& s) {
  // Global, so SDL_mixer (loaded later, itself linked to SDL2) finds the same copy.
  void* lib = dlopen(kSoname, RTLD_NOW | RTLD_GLOBAL);
  if (!lib) {
    const char* why = dlerror();
    logWarning(std::string("cannot load ") + kSoname + " (" + (why ? why : "unknown") + ")");
    return false;
  }
  // Kept loaded for the rest of the run: SDL's threads may still be in it at exit.
  bool all = true;
#define ORC_SDL_TAKE(name) all = take(lib, "SDL_" #name, s.name) && all;
  ORC_SDL_FUNCTIONS(ORC_SDL_TAKE)
#undef ORC_SDL_TAKE
  all = take(lib, "SDL_GetWindowWMInfo", s.GetWindowWMInfo) && all;
  if (!all) logWarning(std::string(kSoname) + " lacks a function we use");
  return all;
}
#endif

}  // namespace

bool openSdl() {
  if (g_state == State::NotTried) g_state = load(g_sdl) ? State::Loaded : State::Missing;
  return g_state == State::Loaded;
}

bool sdlLoaded() { return g_state == State::Loaded; }

const SdlLibrary& sdl() { return g_sdl; }

}  // namespace engine
