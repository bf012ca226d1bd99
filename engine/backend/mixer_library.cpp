/*
 * Fills one process-wide table of SDL_mixer entry points and hands out a pointer to it. The
 * browser build takes the addresses of linked functions; elsewhere load() opens the shared library
 * through SDL's own loader and looks functions up by name. The work happens once, on the first
 * get(), and its outcome is kept, so a failed load is neither retried nor warned about again.
 */
#include "engine/backend/mixer_library.h"

#include <SDL.h>

#include <string>

#include "engine/backend/sdl_library.h"
#include "engine/core/log.h"

namespace engine {

namespace {

bool g_loaded = false;

#ifdef __EMSCRIPTEN__
MixerLibrary linked() {
  MixerLibrary m;
  m.OpenAudio = &Mix_OpenAudio;
  m.CloseAudio = &Mix_CloseAudio;
  m.QuerySpec = &Mix_QuerySpec;
  m.AllocateChannels = &Mix_AllocateChannels;
  m.ReserveChannels = &Mix_ReserveChannels;
  m.LoadWAV_RW = &Mix_LoadWAV_RW;
  m.FreeChunk = &Mix_FreeChunk;
  m.PlayChannelTimed = &Mix_PlayChannelTimed;
  m.HaltChannel = &Mix_HaltChannel;
  m.Playing = &Mix_Playing;
  m.Paused = &Mix_Paused;
  m.Pause = &Mix_Pause;
  m.Volume = &Mix_Volume;
  return m;
}
#else
// The soname Debian's libsdl2-mixer-2.0-0 installs (the -dev package only adds the .so link).
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

// F is deduced from the table member, so the cast is right only while the name string and the
// member passed together match; nothing checks the pair.
template <class F>
bool take(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(sdl().LoadFunction(lib, name));
  return out != nullptr;
}

// The lookups are chained with &&, so the first missing name stops them and leaves the later
// members null; get() then returns null rather than this half-filled table.
bool load(MixerLibrary& m) {
  if (!openSdl()) return false;
  void* lib = sdl().LoadObject(kSoname);
  if (!lib) {
    logWarning(std::string("audio: cannot load ") + kSoname + " (" + sdl().GetError() +
               "), playing silently");
    return false;
  }
  // Kept loaded for the rest of the run: the mixer's audio thread may still be in it at exit.
  const bool all =
      take(lib, "Mix_OpenAudio", m.OpenAudio) && take(lib, "Mix_CloseAudio", m.CloseAudio) &&
      take(lib, "Mix_QuerySpec", m.QuerySpec) && take(lib, "Mix_AllocateChannels", m.AllocateChannels) &&
      take(lib, "Mix_ReserveChannels", m.ReserveChannels) && take(lib, "Mix_LoadWAV_RW", m.LoadWAV_RW) &&
      take(lib, "Mix_FreeChunk", m.FreeChunk) && take(lib, "Mix_PlayChannelTimed", m.PlayChannelTimed) &&
      take(lib, "Mix_HaltChannel", m.HaltChannel) && take(lib, "Mix_Playing", m.Playing) &&
      take(lib, "Mix_Paused", m.Paused) && take(lib, "Mix_Pause", m.Pause) &&
      take(lib, "Mix_Volume", m.Volume);
  if (!all) logWarning(std::string("audio: ") + kSoname + " lacks a function we use, playing silently");
  return all;
}
#endif

}  // namespace

const MixerLibrary* MixerLibrary::get() {
#ifdef __EMSCRIPTEN__
  static const MixerLibrary lib = linked();
  g_loaded = true;
  return &lib;
#else
  static MixerLibrary lib;
  static const bool ok = load(lib);
  g_loaded = ok;
  return ok ? &lib : nullptr;
#endif
}

bool MixerLibrary::loaded() { return g_loaded; }

}  // namespace engine
