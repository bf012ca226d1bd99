#include "engine/backend/sdl_system.h"

#include <SDL.h>

#include "engine/backend/sdl_library.h"
#include "engine/core/log.h"

namespace engine {

bool SdlPlatform::launchUrl(const std::string& url) {
  // SDL execs the opener with the address as one argument; no shell is involved.
  return openSdl() && sdl().OpenURL(url.c_str()) == 0;
}

namespace {
// SDL's clipboard needs its video: a window's run has it; a headless one keeps its own.
bool sdlVideoUp() { return sdlLoaded() && openSdl() && sdl().WasInit(SDL_INIT_VIDEO) != 0; }
}  // namespace

bool SdlPlatform::setClipboardText(const std::string& text) {
  if (!sdlVideoUp()) return Platform::setClipboardText(text);
  if (sdl().SetClipboardText(text.c_str()) != 0) return false;
  clipboard_ = text;
  return true;
}

std::string SdlPlatform::clipboardText() const {
  if (!sdlVideoUp()) return Platform::clipboardText();
  // What the player copied anywhere on the desktop, or nothing.
  if (sdl().HasClipboardText() != SDL_TRUE) return "";
  char* text = sdl().GetClipboardText();
  std::string out = text ? text : "";
  sdl().free(text);
  return out;
}

std::string SdlPlatform::preferredLocale() const {
#ifdef __EMSCRIPTEN__
  // The browser's own language list comes through SDL.
  SDL_Locale* locales = openSdl() ? sdl().GetPreferredLocales() : nullptr;
  std::string lang;
  if (locales) {
    if (locales[0].language) lang = locales[0].language;
    sdl().free(locales);
  }
  return lang;
#else
  // A desktop's is read from the environment, as SDL would read it, without loading SDL.
  return Platform::preferredLocale();
#endif
}

bool showStartError(const std::string& text) {
  if (!openSdl()) return false;
  // With the video subsystem up, SDL shows the box through the desktop's own window system.
  const bool video = sdl().InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!video) logWarning(std::string("no video for the message box: ") + sdl().GetError());
  const bool shown = sdl().ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "orcpass", text.c_str(), nullptr) == 0;
  if (!shown) logWarning(std::string("cannot show the message box: ") + sdl().GetError());
  if (video) sdl().QuitSubSystem(SDL_INIT_VIDEO);
  return shown;
}

std::string sdlPrefPath(const char* org, const char* app, std::string* why) {
  if (!openSdl()) {
    if (why) *why = "no SDL2";
    return {};
  }
  char* pref = sdl().GetPrefPath(org, app);
  if (!pref) {
    if (why) *why = sdl().GetError();
    return {};
  }
  std::string dir(pref);
  sdl().free(pref);
  return dir;
}

}  // namespace engine
