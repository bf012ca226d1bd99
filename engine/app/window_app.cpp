#include "engine/app/window_app.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/app/quit_signal.h"
#include "engine/backend/lost_window.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_input.h"
#include "engine/backend/sdl_library.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_draw.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0, Clock::time_point t1) {
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::min(i == 0 ? 0 : i - 1, v.size() - 1)];
}

SDL_Window* openWindow(const WindowOptions& o, SDL_GLContext& ctx) {
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  sdl().GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  sdl().GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  sdl().GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  sdl().GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_Window* w = sdl().CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     std::max(o.width, 1), std::max(o.height, 1), flags);
  if (!w) return nullptr;
  ctx = sdl().GL_CreateContext(w);
  if (!ctx) {
    sdl().DestroyWindow(w);
    return nullptr;
  }
  return w;
}

}  // namespace

WindowApp::WindowApp(WindowOptions options) : options_(std::move(options)) {}
WindowApp::~WindowApp() = default;

int WindowApp::run(World& world) {
  const Clock::time_point start = Clock::now();
  stats_ = {};
  if (!openSdl()) {
    std::fprintf(stderr, "orcpass: cannot start the video system: SDL2 could not be loaded\n");
    return 1;
  }
  SdlInput::configureHints();
  if (sdl().InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "orcpass: cannot start the video system: %s\n", sdl().GetError());
    return 1;
  }
  SDL_GLContext ctx = nullptr;
  SDL_Window* window = openWindow(options_, ctx);
  if (!window) {
    std::fprintf(stderr, "orcpass: cannot open an OpenGL 3.3 window: %s\n", sdl().GetError());
    sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return 1;
  }
  // Pads are welcome but not needed: without the subsystem the game plays by mouse and keys.
  const bool pads = sdl().InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  sdl().GL_MakeCurrent(window, ctx);
  sdl().GL_SetSwapInterval(options_.vsync ? 1 : 0);
  watchForLostWindow(window);
  const double windowMs = msSince(start, Clock::now());
  double rendererMs = 0.0, audioMs = 0.0;

  int exitCode = 0;
  {
    GlRenderer renderer;
    std::string error;
    if (!renderer.init(&error, options_.multisample)) {
      std::fprintf(stderr, "orcpass: OpenGL set-up failed: %s\n", error.c_str());
      exitCode = 1;
    }
    rendererMs = msSince(start, Clock::now()) - windowMs;
    if (options_.audio && exitCode == 0) world.setAudio(SdlAudio::create());
    audioMs = msSince(start, Clock::now()) - windowMs - rendererMs;

    int winW = 0, winH = 0, pixW = 0, pixH = 0;
    auto querySize = [&] {
      sdl().GetWindowSize(window, &winW, &winH);
      sdl().GL_GetDrawableSize(window, &pixW, &pixH);
      world.input().setScreenSize(pixW, pixH);
    };
    querySize();

    DrawListBuilder scene;
    UiDrawList ui;
    std::vector<double> frameMs;  // time between consecutive swaps: what the player sees
    frameMs.reserve(static_cast<size_t>(options_.frames > 0 ? options_.frames : 4096));
    bool closed = false;
    bool focusLost = false;
    bool toBackground = false;
    Clock::time_point last = Clock::now();
    Clock::time_point prevEnd = last;
    int frame = 0;

    while (exitCode == 0 && !closed && !world.quitRequested()) {
      Clock::time_point now = Clock::now();
      float dt = static_cast<float>(std::chrono::duration<double>(now - last).count());
      last = now;
      // A slow frame (start-up, a stall) is capped so the fixed steps cannot spiral.
      dt = std::clamp(dt, 0.0f, options_.maxFrameTime);
      if (frame == 0) dt = std::min(dt, 1.0f / 60.0f);
      if (options_.fixedFrameTime > 0.0f)
        dt = options_.fixedFrameTime;
      else if (world.time().forcedFrameTime > 0.0f)
        dt = world.time().forcedFrameTime;

      world.frame(dt, [&] {
        SDL_Event e;
        while (sdl().PollEvent(&e)) {
          if (e.type == SDL_QUIT || e.type == SDL_APP_TERMINATING) {
            closed = true;
          } else if (e.type == SDL_APP_WILLENTERBACKGROUND) {
            toBackground = true;
          } else if (e.type == SDL_DROPFILE) {
            if (e.drop.file) {
              const std::string path = e.drop.file;
              sdl().free(e.drop.file);
              if (onDropFile) onDropFile(path);
            }
          } else if (e.type == SDL_WINDOWEVENT) {
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
              querySize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focusLost = true;
          } else {
            SdlInput::translate(e, world.input(), winW, winH, pixW, pixH);
          }
        }
        if (quitSignalled()) closed = true;
        if (toBackground) {
          toBackground = false;
          world.input().cancelTouches();
          if (onWillEnterBackground) onWillEnterBackground();
        }
        if (focusLost) {
          focusLost = false;
          world.input().cancelTouches();
          if (onFocusLost) onFocusLost();
        }
        if (options_.script) options_.script->feed(world, world.time().unscaledTime);
        UiSystem::processInput();
      });
      if (afterFrame) afterFrame();
      if (windowLost()) break;  // nothing left to draw on: quit as after a close

      ++frame;
      bool lastFrame = closed || world.quitRequested() || (options_.frames > 0 && frame >= options_.frames);
      scene.build(world, pixW, pixH, world.time().time);
      ui.build(world, pixW, pixH);
      renderer.draw(scene.list(), ui.vertices(), ui.batches(), pixW, pixH);
      if (lastFrame && !options_.screenshot.empty() &&
          !renderer.writeScreenshot(options_.screenshot, pixW, pixH))
        exitCode = kExitOutputFailed;
      sdl().GL_SwapWindow(window);

      Clock::time_point end = Clock::now();
      if (frame == 1)
        stats_.firstFrameMs = msSince(start, end);
      else
        frameMs.push_back(msSince(prevEnd, end));
      prevEnd = end;
      if (lastFrame) break;
    }
    stats_.frames = frame;
    stats_.medianMs = percentile(frameMs, 0.5);
    stats_.p99Ms = percentile(frameMs, 0.99);
    stats_.samples = renderer.samples();
    if (!windowLost()) renderer.shutdown();  // also reads back the last frames' counts
    stats_.fragments = renderer.fragmentStats();
    if (!world.quitRequested()) world.quit();
    // The mixer goes with the window; anything the world still plays after this is silent.
    if (options_.audio) world.setAudio(std::make_unique<SilentAudio>(&sdlWavSeconds));
  }
  // With the window or display gone, SDL's teardown would talk to a dead server: leave it to
  // the process exit.
  if (!windowLost()) {
    SdlInput::closeControllers();
    if (pads) sdl().QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    sdl().GL_DeleteContext(ctx);
    sdl().DestroyWindow(window);
    sdl().QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdl().Quit();  // also ends SDL's D-Bus connection
  }
  if (options_.stats) {
    std::printf("frames %d, frame time median %.2f ms, p99 %.2f ms, start to first frame %.1f ms\n",
                stats_.frames, stats_.medianMs, stats_.p99Ms, stats_.firstFrameMs);
    std::printf(
        "start-up: window and GL context %.1f ms, renderer %.1f ms, audio %.1f ms, first frame %.1f ms\n",
        windowMs, rendererMs, audioMs, stats_.firstFrameMs - windowMs - rendererMs - audioMs);
    const FragmentStats& f = stats_.fragments;
    if (f.frames > 0 && f.pixels > 0.0)
      std::printf("fragment shader runs per frame: mean %.0f (%.2f per pixel), max %.0f; %d sample%s\n",
                  f.total / f.frames, f.total / f.pixels, f.max, stats_.samples,
                  stats_.samples > 1 ? "s" : "");
    else
      std::printf("fragment shader runs: not counted by this driver; %d sample%s\n", stats_.samples,
                  stats_.samples > 1 ? "s" : "");
  }
  return exitCode;
}

}  // namespace engine
