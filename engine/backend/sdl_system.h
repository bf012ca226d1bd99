#pragma once
// What the system offers through SDL: the link opener, the clipboard, the preferred locale and the
// user's data folder. SDL is loaded on first use, so a run that never asks never loads it.
#include <string>

#include "engine/platform/platform.h"

namespace engine {

class SdlPlatform : public Platform {
 public:
  // The system's clipboard once a window is open (SDL's video is up), the run's own before.
  bool setClipboardText(const std::string& text) override;
  std::string clipboardText() const override;

 protected:
  bool launchUrl(const std::string& url) override;
  std::string preferredLocale() const override;
};

// Shows `text` in a message box of the desktop and waits for it to be closed: for a windowed
// start that cannot go on, whose player may never see a terminal. False when there is no desktop.
bool showStartError(const std::string& text);

// SDL_GetPrefPath(org, app); empty with `why` set when SDL or the folder cannot be had.
std::string sdlPrefPath(const char* org, const char* app, std::string* why);

}  // namespace engine
