#ifdef __EMSCRIPTEN__
#include "engine/app/web_app.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_input.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"

namespace engine {

namespace {

// The page lays the canvas out (it fills the view); the window starts at that size.
void canvasCssSize(int* w, int* h) {
  double cw = 0.0, ch = 0.0;
  emscripten_get_element_css_size("#canvas", &cw, &ch);
  *w = std::max(1, static_cast<int>(cw));
  *h = std::max(1, static_cast<int>(ch));
}

}  // namespace

WebApp::WebApp(WebOptions options) : options_(std::move(options)) {}

WebApp::~WebApp() { stop(); }

bool WebApp::start(World& world, std::string* error) {
  world_ = &world;
  startMs_ = emscripten_get_now();
  SdlInput::configureHints();
  // Keys stay with the page (browser shortcuts, the full-screen button's keyboard use).
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);  // WebGL 2
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);  // an opaque canvas: the page never shows through
  int w = 0, h = 0;
  canvasCssSize(&w, &h);
  SDL_Window* window = SDL_CreateWindow("orcpass", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext ctx = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!ctx) {
    if (error) *error = std::string("cannot make a WebGL 2 context: ") + SDL_GetError();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  window_ = window;
  context_ = ctx;
  SDL_GL_MakeCurrent(window, ctx);

  renderer_ = std::make_unique<GlRenderer>();
  std::string glError;
  if (!renderer_->init(&glError)) {
    if (error) *error = "WebGL set-up failed: " + glError;
    stop();
    return false;
  }
  // Browsers keep audio suspended until the first touch or click; the page resumes it then.
  if (options_.audio) world.setAudio(SdlAudio::create());
  scene_ = std::make_unique<DrawListBuilder>();
  ui_ = std::make_unique<UiDrawList>();
  frameMs_.reserve(static_cast<size_t>(options_.frames > 0 ? options_.frames : 4096));
  querySize();
  lastMs_ = emscripten_get_now();
  running_ = true;
  return true;
}

void WebApp::querySize() {
  auto* window = static_cast<SDL_Window*>(window_);
  SDL_GetWindowSize(window, &winW_, &winH_);
  SDL_GL_GetDrawableSize(window, &pixW_, &pixH_);
  world_->input().setScreenSize(pixW_, pixH_);
}

bool WebApp::frame() {
  if (!running_) return false;
  World& world = *world_;
  double now = emscripten_get_now();
  float dt = static_cast<float>((now - lastMs_) / 1000.0);
  lastMs_ = now;
  dt = std::clamp(dt, 0.0f, options_.maxFrameTime);
  if (frame_ == 0) dt = std::min(dt, 1.0f / 60.0f);
  if (options_.fixedFrameTime > 0.0f) dt = options_.fixedFrameTime;

  bool closed = false;
  world.frame(dt, [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        closed = true;
      } else if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
          querySize();
        // A hidden tab is the browser's way of saying the app went away.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN)
          focusLost_ = true;
      } else {
        SdlInput::translate(e, world.input(), winW_, winH_, pixW_, pixH_);
      }
    }
    if (focusLost_) {
      focusLost_ = false;
      world.input().cancelTouches();
      if (onFocusLost) onFocusLost();
    }
    if (options_.script) options_.script->feed(world, world.time().unscaledTime);
    UiSystem::processInput();
  });
  if (afterFrame) afterFrame();

  ++frame_;
  scene_->build(world, pixW_, pixH_, world.time().time);
  ui_->build(world, pixW_, pixH_);
  renderer_->draw(scene_->list(), ui_->vertices(), ui_->batches(), pixW_, pixH_);
  // The browser shows the frame when this callback returns; there is no swap to wait for.
  double end = emscripten_get_now();
  if (frame_ == 1)
    firstFrameMs_ = end - startMs_;
  else
    frameMs_.push_back(end - prevEndMs_);
  prevEndMs_ = end;
  if (closed || world.quitRequested() || (options_.frames > 0 && frame_ >= options_.frames)) {
    stop();
    return false;
  }
  return true;
}

void WebApp::stop() {
  if (!window_) return;
  running_ = false;
  if (world_ && !world_->quitRequested()) world_->quit();
  if (renderer_) renderer_->shutdown();
  if (options_.audio && world_) world_->setAudio(std::make_unique<SilentAudio>(&sdlWavSeconds));
  renderer_.reset();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  context_ = nullptr;
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace engine
#endif
