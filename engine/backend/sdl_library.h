#pragma once
// SDL2 is opened at run time, on first use, instead of being linked: Debian's libSDL2 brings in
// about fifty libraries (X11, Wayland, PulseAudio, ALSA, sound codecs, D-Bus, systemd) and
// loading them was most of a headless start. A run that opens no window and plays no sound
// never loads it. The browser build links SDL and takes the linked functions.
#include <SDL.h>

// SDL_syswm.h brings in Xlib's macros (Bool, None, Status); only its one struct is named here.
struct SDL_SysWMinfo;

namespace engine {

// Every SDL function the engine calls.
// clang-format off
#define ORC_SDL_FUNCTIONS(X)                                                                 \
  X(InitSubSystem) X(QuitSubSystem) X(WasInit) X(Quit) X(GetError) X(SetHint) X(free)      \
  X(RWFromFile) X(LoadWAV_RW) X(FreeWAV) X(PollEvent) X(CreateWindow) X(DestroyWindow)      \
  X(GetWindowSize) X(GL_SetAttribute) X(GL_CreateContext) X(GL_DeleteContext)               \
  X(GL_MakeCurrent) X(GL_GetProcAddress) X(GL_GetDrawableSize) X(GL_SwapWindow) X(GL_SetSwapInterval)           \
  X(GetPrefPath) X(OpenURL) X(ShowSimpleMessageBox) X(GetPreferredLocales) X(LoadObject) X(LoadFunction)           \
  X(IsGameController) X(GameControllerOpen) X(GameControllerClose) X(GameControllerGetAxis) \
  X(GameControllerGetJoystick) X(JoystickInstanceID) X(SetClipboardText) X(GetClipboardText)   \
  X(HasClipboardText)
// clang-format on

struct SdlLibrary {
#define ORC_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
  ORC_SDL_FUNCTIONS(ORC_SDL_POINTER)
#undef ORC_SDL_POINTER
  SDL_bool (*GetWindowWMInfo)(SDL_Window*, SDL_SysWMinfo*) = nullptr;
};

// Loads SDL2 on the first call; false (with one warning) when it cannot be loaded, and then
// every later call says false at once.
bool openSdl();
// Whether SDL2 has been loaded in this process.
bool sdlLoaded();
// The functions; only after openSdl() said true.
const SdlLibrary& sdl();

}  // namespace engine
