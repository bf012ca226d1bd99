#include "engine/app/window_app.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/app/frame_steps.h"
#include "engine/app/quit_signal.h"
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

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0, Clock::time_point t1) {
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

// Nearest-rank percentile: the rank is p times the count, rounded up, and the index is one less.
// With 5 values and p 0.5, 2.5 rounds up to rank 3, so index 2, the middle one; with 10 values and
// p 0.99 it is index 9, the largest. The vector is taken by value because sorting must not reorder
// the caller's copy. An empty list gives 0.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  size_t i = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::min(i == 0 ? 0 : i - 1, v.size() - 1)];
}

}  // namespace

WindowApp::WindowApp(WindowOptions options) : options_(std::move(options)) {}
WindowApp::~WindowApp() = default;

int WindowApp::run(World& world) {
  const Clock::time_point start = Clock::now();
  stats_ = {};
  SdlWindow window;
  {
    WindowRequest wanted;
    wanted.title = options_.title;
    wanted.width = options_.width;
    wanted.height = options_.height;
    wanted.fullscreen = options_.fullscreen;
    wanted.resizable = options_.resizable;
    wanted.vsync = options_.vsync;
    if (Status opened = window.open(wanted); !opened) {
      std::fprintf(stderr, "orcpass: %s\n", opened.error().message().c_str());
      return 1;
    }
  }
  const double windowMs = msSince(start, Clock::now());
  double rendererMs = 0.0, audioMs = 0.0, warmMs = 0.0;

  int exitCode = 0;
  {
    GlRenderer renderer;
    if (Status gl = renderer.init(options_.multisample); !gl) {
      std::fprintf(stderr, "orcpass: OpenGL set-up failed: %s\n", gl.error().message().c_str());
      exitCode = 1;
    }
    if (exitCode == 0 && options_.partsPerDraw > 0) renderer.setPartsPerDraw(options_.partsPerDraw);
    rendererMs = msSince(start, Clock::now()) - windowMs;
    window.querySize(world.input());  // the drawable's size, which the card is drawn at
    // The start card first: it needs one shader variant, the world's frames all the others,
    // which compile behind it.
    if (exitCode == 0 && options_.startCard && window.pixelWidth() > 0 && window.pixelHeight() > 0) {
      const int pixW = window.pixelWidth(), pixH = window.pixelHeight();
      DrawList card;
      card.screenBackground = options_.startCard->background;
      UiDrawList words;
      UiText line;
      line.text = options_.startCard->text;
      line.fontSize = options_.startCard->fontSize;
      line.bold = options_.startCard->bold;
      // As a control 400 x 80 units in the middle of the screen would show it.
      const float k = Canvas::scaleFor(pixW);
      const Rect middle{0.5f * static_cast<float>(pixW) - 200.0f * k,
                        0.5f * static_cast<float>(pixH) - 40.0f * k, 400.0f * k, 80.0f * k};
      words.addText(middle, line, k, UiSystem::textScale());
      renderer.draw(card, words.vertices(), words.batches(), pixW, pixH);
      window.swap();
      stats_.firstFrameMs = msSince(start, Clock::now());
    }
    const Clock::time_point audioStart = Clock::now();
    if (options_.audio && exitCode == 0) world.setAudio(SdlAudio::create());
    audioMs = msSince(audioStart, Clock::now());

    const Clock::time_point warmStart = Clock::now();
    if (exitCode == 0) renderer.warmUp(window.pixelWidth(), window.pixelHeight());
    warmMs = msSince(warmStart, Clock::now());
    renderer.clearDrawCalls();  // the world's frames only

    DrawListBuilder scene;
    UiDrawList ui;
    std::vector<double> frameMs;  // time between consecutive swaps: what the player sees
    frameMs.reserve(static_cast<size_t>(options_.frames > 0 ? options_.frames : 4096));
    bool closed = false;
    std::optional<FrameSteps> stepper;
    if (options_.stepTime > 0.0f)
      stepper.emplace(options_.stepTime, stepsIn(options_.maxFrameTime, options_.stepTime));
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
      int steps = 1;
      if (options_.fixedFrameTime > 0.0f) {
        dt = options_.fixedFrameTime;
      } else if (world.time().forcedFrameTime > 0.0f) {
        dt = world.time().forcedFrameTime;
      } else if (stepper) {
        // The first frame takes a whole step, as a frame of the clock did: the scene starts and
        // lays out before anything is drawn, so a press that comes while the first picture is
        // still being made lands on the screen the player sees.
        steps = stepper->take(frame == 0 ? stepper->step() : dt);
        dt = stepper->step();
      }

      // The window's events go to the first step of the frame; a frame with no step due leaves
      // them queued for the next.
      auto pollEvents = [&] {
        WindowEvents events;
        window.pollEvents(world.input(), events, onDropFile);
        closed = closed || events.closed;
        if (quitSignalled()) closed = true;
        if (events.toBackground) {
          world.input().cancelTouches();
          if (onWillEnterBackground) onWillEnterBackground();
        }
        if (events.focusLost) {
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
      // The first frame leaves them queued too: the scene starts and lays its controls out in it,
      // so a press made while the window was still getting ready (a loaded machine compiles its
      // shaders for seconds) is hit-tested against the screen the player sees, not before it.
      for (int s = 0; s < steps; ++s)
        world.frame(dt, s == 0 && frame > 0 ? std::function<void()>(pollEvents) : later);
      if (steps > 0 && afterFrame) afterFrame();
      if (window.lost()) break;  // nothing left to draw on: quit as after a close

      ++frame;
      const int pixW = window.pixelWidth(), pixH = window.pixelHeight();
      bool lastFrame = closed || world.quitRequested() || (options_.frames > 0 && frame >= options_.frames);
      scene.build(world, pixW, pixH, world.time().time);
      ui.build(world, pixW, pixH);
      if (lastFrame || !options_.drawLastFrameOnly) {
        renderer.draw(scene.list(), ui.vertices(), ui.batches(), pixW, pixH);
        if (lastFrame && !options_.screenshot.empty() &&
            !renderer.writeScreenshot(options_.screenshot, pixW, pixH))
          exitCode = kExitOutputFailed;
        window.swap();
      }

      Clock::time_point end = Clock::now();
      if (frame == 1) {
        stats_.firstWorldFrameMs = msSince(start, end);
        if (!options_.startCard) stats_.firstFrameMs = stats_.firstWorldFrameMs;
      } else {
        frameMs.push_back(msSince(prevEnd, end));
      }
      prevEnd = end;
      if (lastFrame) break;
    }
    stats_.frames = frame;
    stats_.medianMs = percentile(frameMs, 0.5);
    stats_.p99Ms = percentile(frameMs, 0.99);
    stats_.samples = renderer.samples();
    stats_.drawCalls = renderer.drawCalls();
    if (!window.lost()) renderer.shutdown();  // also reads back the last frames' counts
    stats_.fragments = renderer.fragmentStats();
    if (!world.quitRequested()) world.quit();
    // The mixer goes with the window; anything the world still plays after this is silent.
    if (options_.audio) world.setAudio(std::make_unique<SilentAudio>(&sdlWavSeconds));
  }
  window.close();
  if (options_.stats) {
    std::printf("frames %d, frame time median %.2f ms, p99 %.2f ms, start to first frame %.1f ms\n",
                stats_.frames, stats_.medianMs, stats_.p99Ms, stats_.firstFrameMs);
    std::printf(
        "start-up: window and GL context %.1f ms, renderer %.1f ms, first frame %.1f ms; audio %.1f ms, "
        "shaders %.1f ms; the world's first frame at %.1f ms\n",
        windowMs, rendererMs, stats_.firstFrameMs - windowMs - rendererMs, audioMs, warmMs,
        stats_.firstWorldFrameMs);
    const DrawCallStats& calls = stats_.drawCalls;
    if (calls.frames > 0)
      std::printf("draw calls per frame: mean %.1f, max %d, last %d\n", calls.total / calls.frames, calls.max,
                  calls.last);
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
