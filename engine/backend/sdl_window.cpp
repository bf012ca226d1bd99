#include "engine/backend/sdl_window.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#else
#include "engine/render/gl/gl_functions.h"
#endif

#include <algorithm>

#include "engine/backend/lost_window.h"
#include "engine/backend/sdl_input.h"
#include "engine/backend/sdl_library.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// The browser's differences, one concern each: the context, the window's place and size, and
// what a desktop window has besides (controllers, the swap interval, the lost-window watch).
#ifdef __EMSCRIPTEN__
constexpr bool kDesktop = false;
void setContextAttributes() {
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL 2
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}
void setHints() {
  // Keys stay with the page (browser shortcuts, the full-screen button's keyboard use).
  sdl().SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
}
SDL_Window* createWindow(const WindowRequest& wanted) {
  // The page lays the canvas out (it fills the view); the window starts at that size.
  double cw = 0.0, ch = 0.0;
  emscripten_get_element_css_size("#canvas", &cw, &ch);
  const int w = std::max(1, static_cast<int>(cw)), h = std::max(1, static_cast<int>(ch));
  return sdl().CreateWindow(wanted.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}
const char* kNoContext = "cannot make a WebGL 2 context: ";
// The page links WebGL's functions.
const char* loadGl() { return nullptr; }
#else
constexpr bool kDesktop = true;
void setHints() {}
void setContextAttributes() {
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}
SDL_Window* createWindow(const WindowRequest& wanted) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (wanted.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (wanted.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return sdl().CreateWindow(wanted.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                            std::max(wanted.width, 1), std::max(wanted.height, 1), flags);
}
const char* kNoContext = "cannot open an OpenGL 3.3 window: ";
// The GL functions come from the driver of the context just made current; the first one it
// lacks, or null.
const char* loadGl() {
  const char* missing = nullptr;
  if (glfn::loadGlFunctions([](const char* name) { return sdl().GL_GetProcAddress(name); }, &missing))
    return nullptr;
  return missing;
}
#endif

constexpr Uint32 kVideo = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

}  // namespace

SdlWindow::~SdlWindow() { close(); }

Status SdlWindow::open(const WindowRequest& wanted) {
  if (!openSdl()) {
    return Error{"", "", "cannot start the video system: SDL2 could not be loaded"};
  }
  SdlInput::configureHints();
  setHints();
  if (sdl().InitSubSystem(kVideo) != 0) {
    return Error{"", "", std::string("cannot start the video system: ") + sdl().GetError()};
  }
  setContextAttributes();
  sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl().GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);  // opaque: nothing shows through (the page, the desktop)
  SDL_Window* window = createWindow(wanted);
  SDL_GLContext ctx = window ? sdl().GL_CreateContext(window) : nullptr;
  if (!ctx) {
    Error e{"", "", kNoContext + std::string(sdl().GetError())};
    if (window) sdl().DestroyWindow(window);
    sdl().QuitSubSystem(kVideo);
    return e;
  }
  window_ = window;
  context_ = ctx;
  if (kDesktop) {
    // Pads are welcome but not needed: without the subsystem the game plays by mouse and keys.
    pads_ = sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  }
  sdl().GL_MakeCurrent(window, ctx);
  if (const char* missing = loadGl()) {
    close();
    return Error{"", "", kNoContext + std::string("the driver has no ") + missing};
  }
  if (kDesktop) {
    sdl().GL_SetSwapInterval(wanted.vsync ? 1 : 0);
    watchForLostWindow(window);
  }
  return {};
}

void SdlWindow::querySize(Input& input) {
  auto* window = static_cast<SDL_Window*>(window_);
  sdl().GetWindowSize(window, &winW_, &winH_);
  sdl().GL_GetDrawableSize(window, &pixW_, &pixH_);
  input.setScreenSize(pixW_, pixH_);
}

void SdlWindow::pollEvents(Input& input, WindowEvents& events,
                           const std::function<void(const std::string&)>& onDrop) {
  SDL_Event e;
  while (sdl().PollEvent(&e)) {
    if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
      events.closed = true;
    } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
      events.toBackground = true;
    } else if (e.type == SDL_DROPFILE) {
      if (e.drop.file) {
        const std::string path = e.drop.file;
        sdl().free(e.drop.file);
        if (onDrop) onDrop(path);
      }
    } else if (e.type == SDL_WINDOWEVENT) {
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        querySize(input);
      // A hidden tab is the browser's way of saying the app went away.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          (!kDesktop && e.window.event == SDL_WINDOWEVENT_HIDDEN))
        events.focusLost = true;
    } else {
      SdlInput::translate(e, input, winW_, winH_, pixW_, pixH_);
    }
  }
}

void SdlWindow::swap() {
  if (kDesktop && window_) sdl().GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

bool SdlWindow::lost() const { return windowLost(); }

void SdlWindow::close() {
  if (!window_) return;
  void* window = window_;
  window_ = nullptr;
  // With the window or display gone, SDL's teardown would talk to a dead server: leave it to the
  // process exit.
  if (windowLost()) return;
  if (kDesktop) {
    SdlInput::closeControllers();
    if (pads_) sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  sdl().GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  sdl().DestroyWindow(static_cast<SDL_Window*>(window));
  sdl().QuitSubSystem(kVideo);
  if (kDesktop) sdl().Quit();  // also ends SDL's D-Bus connection
}

}  // namespace engine
