// Drawing real frames in a real GL context: level 8's known clearing play at 1280x720, every frame
// built, drawn and finished (glFinish) as the window does. Reports the time per frame, the
// fragment-shader runs per frame and per pixel that the driver counts (`frag_per_pixel`; absent
// when it offers no pipeline-statistics query) and the samples drawn with. Arguments: the
// multisampling (0 auto, 1 off, 4 on). Needs a display: run under xvfb-run, or with
// SDL_VIDEODRIVER=offscreen.
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_render_fill
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/ui_draw.h"
#include "level_replay.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kLevel = 8;

void BM_RenderLevel(benchmark::State& state) {
  const int arg = static_cast<int>(state.range(0));
  const engine::MultisampleMode mode = arg == 0   ? engine::MultisampleMode::Auto
                                       : arg == 1 ? engine::MultisampleMode::Off
                                                  : engine::MultisampleMode::On;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError((std::string("no video: ") + SDL_GetError()).c_str());
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  SDL_GLContext ctx = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!ctx) {
    state.SkipWithError((std::string("no GL context: ") + SDL_GetError()).c_str());
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_GL_SetSwapInterval(0);
  int pw = kWidth, ph = kHeight;
  SDL_GL_GetDrawableSize(window, &pw, &ph);
  double fragments = 0.0, pixels = 0.0, countedFrames = 0.0;
  int samples = 1;
  {
    auto renderer = std::make_unique<engine::GlRenderer>();
    std::string error;
    if (!renderer->init(&error, mode)) {
      state.SkipWithError(error.c_str());
    } else {
      samples = renderer->samples();
      engine::DrawListBuilder scene;
      engine::UiDrawList ui;
      auto replay = std::make_unique<bench_replay::LevelReplay>(kLevel);
      replay->world().input().setScreenSize(pw, ph);
      scene.groundY = replay->ball() ? replay->ball()->fieldGroudPosY : 0.0f;
      for (auto _ : state) {
        if (!replay->frame()) {
          state.PauseTiming();
          replay = std::make_unique<bench_replay::LevelReplay>(kLevel);
          replay->world().input().setScreenSize(pw, ph);
          replay->frame();
          state.ResumeTiming();
        }
        engine::World& w = replay->world();
        scene.build(w, pw, ph, w.time().time);
        ui.build(w, pw, ph);
        renderer->draw(scene.list(), ui.vertices(), ui.batches(), pw, ph);
        glFinish();
        SDL_GL_SwapWindow(window);
      }
      renderer->shutdown();  // reads back the counts still in flight
      const engine::FragmentStats& f = renderer->fragmentStats();
      if (f.offered && f.frames > 0) {
        fragments = f.total;
        pixels = f.pixels;
        countedFrames = f.frames;
      }
    }
  }
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (countedFrames > 0) {
    state.counters["frag_per_frame"] = fragments / countedFrames;
    state.counters["frag_per_pixel"] = fragments / pixels;
  }
  state.counters["samples"] = samples;
}
BENCHMARK(BM_RenderLevel)
    ->ArgName("msaa")
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
