/*
 * Runs a World inside a browser page, one animation frame per call. frame() does nothing until
 * start() has built the window and renderer. Each call turns the elapsed time into zero or more
 * world steps, hands input to the world through a callback inside those steps, then builds scene
 * and UI lists from the world's state and draws them. A close, a quit request or the frame limit
 * leads to stop().
 */
#ifdef __EMSCRIPTEN__
#include "engine/app/web_app.h"

#include <emscripten.h>

#include <algorithm>
#include <functional>

#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_window.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"

namespace engine {

WebApp::WebApp(WebOptions options) : options_(std::move(options)) {
  if (options_.stepTime > 0.0f)
    stepper_.emplace(options_.stepTime, stepsIn(options_.maxFrameTime, options_.stepTime));
}

// stop() still calls into the World, so the World must outlive this object unless the run has
// already ended.
WebApp::~WebApp() { stop(); }

Status WebApp::start(World& world) {
  world_ = &world;
  startMs_ = emscripten_get_now();
  window_ = std::make_unique<SdlWindow>();
  if (Status opened = window_->open(WindowRequest{}); !opened) {
    // With window_ cleared, a later stop() returns at once, so a failed open leaves the world
    // running; a failed renderer set-up below quits it.
    window_.reset();
    return opened;
  }

  renderer_ = std::make_unique<GlRenderer>();
  if (Status gl = renderer_->init(); !gl) {
    stop();
    return Error{"", "", "WebGL set-up failed: " + gl.error().message()};
  }
  if (options_.partsPerDraw > 0) renderer_->setPartsPerDraw(options_.partsPerDraw);
  // Browsers keep audio suspended until the first touch or click; the page resumes it then.
  if (options_.audio) world.setAudio(SdlAudio::create());
  scene_ = std::make_unique<DrawListBuilder>();
  ui_ = std::make_unique<UiDrawList>();
  frameMs_.reserve(static_cast<size_t>(options_.frames > 0 ? options_.frames : 4096));
  workMs_.reserve(frameMs_.capacity());
  querySize();
  lastMs_ = emscripten_get_now();
  running_ = true;
  return {};
}

void WebApp::querySize() {
  window_->querySize(world_->input());
  pixW_ = window_->pixelWidth();
  pixH_ = window_->pixelHeight();
}

bool WebApp::frame() {
  if (!running_) return false;
  World& world = *world_;
  double now = emscripten_get_now();
  float dt = static_cast<float>((now - lastMs_) / 1000.0);
  lastMs_ = now;
  dt = std::clamp(dt, 0.0f, options_.maxFrameTime);
  // lastMs_ dates from the end of start(), and the browser may first call much later: an 80 ms gap
  // counts as 16.7 ms.
  if (frame_ == 0) dt = std::min(dt, 1.0f / 60.0f);
  int steps = 1;
  if (options_.fixedFrameTime > 0.0f) {
    dt = options_.fixedFrameTime;
  } else if (stepper_) {
    // The first frame takes a whole step: the scene starts and lays out before the first picture.
    steps = stepper_->take(frame_ == 0 ? stepper_->step() : dt);
    dt = stepper_->step();
  }

  bool closed = false;
  // The page's events go to the first step of the frame; with no step due they wait.
  auto pollEvents = [&] {
    WindowEvents events;
    window_->pollEvents(world.input(), events, {});
    closed = events.closed;
    focusLost_ = focusLost_ || events.focusLost;
    pixW_ = window_->pixelWidth();
    pixH_ = window_->pixelHeight();
    if (focusLost_) {
      focusLost_ = false;
      world.input().cancelTouches();
      if (onFocusLost) onFocusLost();
    }
    if (options_.script) options_.script->feed(world, world.time().unscaledTime);
    UiSystem::processInput();
  };
  auto later = [&] {
    if (options_.script) options_.script->feed(world, world.time().unscaledTime);
    UiSystem::processInput();
  };
  // With steps at 0 the world stands still and closed stays false, yet the frame is drawn and
  // counts towards options_.frames.
  for (int s = 0; s < steps; ++s) world.frame(dt, s == 0 ? std::function<void()>(pollEvents) : later);
  if (steps > 0 && afterFrame) afterFrame();

  ++frame_;
  scene_->build(world, pixW_, pixH_, world.time().time);
  ui_->build(world, pixW_, pixH_);
  renderer_->draw(scene_->list(), ui_->vertices(), ui_->batches(), pixW_, pixH_);
  drawCalls_ = renderer_->drawCalls();
  if (options_.waitForDraw) renderer_->waitUntilDrawn();
  // The browser shows the frame when this callback returns; there is no swap to wait for.
  double end = emscripten_get_now();
  workMs_.push_back(end - now);
  // The first frame has no predecessor, so frameMs_ stays one entry behind workMs_: after 10
  // frames they hold 9 and 10.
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
  // window_ doubles as the mark of a started run, so a repeated call, such as the destructor's
  // after frame() ended the run, does nothing.
  if (!window_) return;
  running_ = false;
  if (world_ && !world_->quitRequested()) world_->quit();
  // Must come before the window closes, while the GL context still exists.
  if (renderer_) renderer_->shutdown();
  if (options_.audio && world_) world_->setAudio(std::make_unique<SilentAudio>(&sdlWavSeconds));
  renderer_.reset();
  window_->close();
  window_.reset();
}

}  // namespace engine
#endif
