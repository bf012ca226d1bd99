#include "engine/app/lost_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

#include "engine/core/log.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(ORC_HAVE_X11)
#include <X11/Xlib.h>
#define ORC_WATCH_X11 1
#endif

namespace engine {

namespace {

std::atomic<bool> lost{false};

#ifdef ORC_WATCH_X11
unsigned long watchedWindow = 0;

// A request on a window that is gone: only ours counts as the window being lost; any other
// error is logged (the default handler would have ended the process).
int onXError(Display*, XErrorEvent* e) {
  if ((e->error_code == BadWindow || e->error_code == BadDrawable) && e->resourceid == watchedWindow) {
    if (!lost.exchange(true)) logWarning("the window was destroyed from outside; closing");
  } else if (!lost) {
    logWarning("X error " + std::to_string(e->error_code) + " on request " + std::to_string(e->request_code));
  }
  return 0;
}

// The connection is gone. Returning lets Xlib mark the display dead instead of exiting; every
// later call on it fails quietly, and the run loop sees windowLost().
int onXIoError(Display*) {
  if (!lost.exchange(true)) logWarning("the connection to the display was lost; closing");
  return 0;
}
void onXIoExit(Display*, void*) { lost = true; }
#endif

}  // namespace

void watchForLostWindow(SDL_Window* window) {
  lost = false;
#ifdef ORC_WATCH_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watchedWindow = info.info.x11.window;
  XSetErrorHandler(onXError);
  XSetIOErrorHandler(onXIoError);
  XSetIOErrorExitHandler(info.info.x11.display, onXIoExit, nullptr);
#else
  (void)window;
#endif
}

bool windowLost() { return lost; }

}  // namespace engine
