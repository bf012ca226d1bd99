#include "engine/backend/lost_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>

#include "engine/backend/sdl_library.h"
#include "engine/core/log.h"

#if defined(SDL_VIDEO_DRIVER_X11) && defined(ORC_HAVE_X11)
#include <X11/Xlib.h>  // the types only: Xlib is taken from the process at run time
#include <dlfcn.h>
#define ORC_WATCH_X11 1
#endif

namespace engine {

namespace {

std::atomic<bool> lost{false};

#ifdef ORC_WATCH_X11
unsigned long watchedWindow = 0;

// The Xlib that SDL's X11 video driver has loaded: nothing here links to it, so a run that
// never opens a window never loads it. Null when no Xlib is in the process.
void* loadedXlib() { return dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD); }

template <class F>
F xlibFunction(void* xlib, const char* name) {
  return xlib ? reinterpret_cast<F>(dlsym(xlib, name)) : nullptr;
}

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

#ifdef ORC_WATCH_X11
namespace {
// Last size the server gave for the watched window.
std::atomic<unsigned> lastWidth{0}, lastHeight{0};
}  // namespace
#endif

void watchForLostWindow(SDL_Window* window) {
  lost = false;
#ifdef ORC_WATCH_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !openSdl() || !sdl().GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return;
  void* xlib = loadedXlib();
  auto setError = xlibFunction<decltype(&XSetErrorHandler)>(xlib, "XSetErrorHandler");
  auto setIoError = xlibFunction<decltype(&XSetIOErrorHandler)>(xlib, "XSetIOErrorHandler");
  auto setIoExit = xlibFunction<decltype(&XSetIOErrorExitHandler)>(xlib, "XSetIOErrorExitHandler");
  if (!setError || !setIoError || !setIoExit) {
    logWarning("Xlib is not loaded as SDL's window says; a window closed from outside may end the run");
    return;
  }
  watchedWindow = info.info.x11.window;
  setError(onXError);
  setIoError(onXIoError);
  setIoExit(info.info.x11.display, onXIoExit, nullptr);
#else
  (void)window;
#endif
}

bool windowLost() { return lost; }

}  // namespace engine

#ifdef ORC_WATCH_X11
// Mesa's software GL (llvmpipe under GLX) reads the window size with XGetGeometry on every
// frame's first draw and ignores a failure: on a window destroyed from outside it goes on with
// whatever its stack held as width and height, and now and then that is a size it cannot
// allocate, and the run dies in the driver before the loop sees the window gone. This
// executable exports its own XGetGeometry (see engine/CMakeLists.txt) that calls Xlib's and, when
// the server refuses, answers with the last size it gave for that window (0 for any other), so
// the driver draws on into nothing for the one frame it takes the loop to notice.
extern "C" Status XGetGeometry(Display* display, Drawable d, Window* root, int* x, int* y, unsigned* width,
                               unsigned* height, unsigned* border, unsigned* depth) {
  using Fn = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  // Xlib's own, from the copy the driver uses (a caller of this has loaded it).
  static const Fn real = engine::xlibFunction<Fn>(engine::loadedXlib(), "XGetGeometry");
  const bool ours = d != 0 && d == engine::watchedWindow;
  *root = 0;
  *x = *y = 0;
  *width = ours ? engine::lastWidth.load() : 0;
  *height = ours ? engine::lastHeight.load() : 0;
  *border = 0;
  *depth = 0;
  if (!real) return 0;
  const Status ok = real(display, d, root, x, y, width, height, border, depth);
  if (ok && ours) {
    engine::lastWidth = *width;
    engine::lastHeight = *height;
  }
  return ok;
}
#endif
