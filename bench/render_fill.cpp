// Drawing real frames in a real GL context: level 8's known clearing play at 1280x720 (or the size
// in ORC_FILL_SIZE, "1920x1080"), every frame built, drawn and finished (glFinish) as the window
// does. Reports the time per frame, the fragment-shader runs per frame and per pixel that the
// driver counts (`frag_per_pixel`; absent when it offers no pipeline-statistics query), the
// process's CPU time (every thread, the rasteriser's too) per fragment-shader run
// (`cpu_ns_per_frag`) and the samples drawn with. Arguments: the multisampling (0 auto, 1 off,
// 4 on). Its anchor, BM_FullScreenPass: one pass over the whole screen at the same size in the
// same context set-up (one triangle, a flat colour, no depth), the least a frame can cost there;
// its CPU per fragment counts one run a pixel. Needs a display: run under xvfb-run, or with
// SDL_VIDEODRIVER=offscreen.
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/bench_render_fill
//   ORC_FILL_SIZE=1920x1080 xvfb-run -a -s "-screen 0 1920x1080x24" build/release/bench/bench_render_fill
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/draw_list.h"
#include "engine/render/gl/gl_platform.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/ui/ui_draw.h"
#include "level_replay.h"
#include "short_mode.h"

namespace {

using namespace engine::glfn;  // the driver's GL functions, loaded once the window's context is current

constexpr int kLevel = 8;

// The screen's size: ORC_FILL_SIZE ("WxH") or 1280x720.
struct Size {
  int width = 1280, height = 720;
};
Size screenSize() {
  Size s;
  if (const char* v = std::getenv("ORC_FILL_SIZE")) {
    int w = 0, h = 0;
    if (std::sscanf(v, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) s = {w, h};
  }
  return s;
}

// CPU time of the whole process (every thread), in nanoseconds.
double processCpuNs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const auto ns = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_usec) * 1e3;
  };
  return ns(u.ru_utime) + ns(u.ru_stime);
}

// A window with a GL 3.3 core context, as the game's window makes it; ok() false (and the
// state told why) when there is none.
class GlWindow {
 public:
  explicit GlWindow(benchmark::State& state) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      state.SkipWithError((std::string("no video: ") + SDL_GetError()).c_str());
      return;
    }
    video_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Size size = screenSize();
    width = size.width;
    height = size.height;
    window_ = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL);
    ctx_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (!ctx_) {
      state.SkipWithError((std::string("no GL context: ") + SDL_GetError()).c_str());
      return;
    }
    const char* missing = nullptr;
    if (!engine::glfn::loadGlFunctions(SDL_GL_GetProcAddress, &missing)) {
      state.SkipWithError((std::string("the GL driver has no ") + missing).c_str());
      SDL_GL_DeleteContext(ctx_);
      ctx_ = nullptr;
      return;
    }
    SDL_GL_SetSwapInterval(0);
    SDL_GL_GetDrawableSize(window_, &width, &height);
  }
  ~GlWindow() {
    if (ctx_) SDL_GL_DeleteContext(ctx_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;
  bool ok() const { return ctx_ != nullptr; }
  void swap() { SDL_GL_SwapWindow(window_); }
  int width = 0, height = 0;

 private:
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext ctx_ = nullptr;
};

GLuint compileShader(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(s);
    return 0;
  }
  return s;
}

void BM_FullScreenPass(benchmark::State& state) {
  GlWindow win(state);
  if (!win.ok()) return;
  const char* vs =
      "#version 330 core\n"
      "void main() {\n"
      "  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
      "  gl_Position = vec4(p, 0.0, 1.0);\n"
      "}\n";
  const char* fs =
      "#version 330 core\n"
      "uniform vec4 uColor;\n"
      "out vec4 fragColor;\n"
      "void main() { fragColor = uColor; }\n";
  GLuint v = compileShader(GL_VERTEX_SHADER, vs), f = compileShader(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) {
    state.SkipWithError("the pass's shaders do not compile");
    return;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glViewport(0, 0, win.width, win.height);
  glDisable(GL_DEPTH_TEST);
  glUseProgram(program);
  glBindVertexArray(vao);
  const GLint color = glGetUniformLocation(program, "uColor");
  int frame = 0;
  const double cpu0 = processCpuNs();
  for (auto _ : state) {
    // A colour of its own each frame, so no frame can be skipped as the same as the last.
    glUniform4f(color, 0.2f, 0.5f, static_cast<float>(++frame % 256) / 255.0f, 1.0f);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glFinish();
    win.swap();
  }
  const double pixels = static_cast<double>(win.width) * static_cast<double>(win.height);
  if (frame > 0) state.counters["cpu_ns_per_frag"] = (processCpuNs() - cpu0) / (pixels * frame);
  state.counters["pixels"] = pixels;
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(program);
  glDeleteShader(v);
  glDeleteShader(f);
}

void BM_RenderLevel(benchmark::State& state) {
  const int arg = static_cast<int>(state.range(0));
  const engine::MultisampleMode mode = arg == 0   ? engine::MultisampleMode::Auto
                                       : arg == 1 ? engine::MultisampleMode::Off
                                                  : engine::MultisampleMode::On;
  GlWindow win(state);
  if (!win.ok()) return;
  const int pw = win.width, ph = win.height;
  double fragments = 0.0, pixels = 0.0, countedFrames = 0.0, cpuNs = 0.0;
  int samples = 1;
  {
    auto renderer = std::make_unique<engine::GlRenderer>();
    if (engine::Status gl = renderer->init(mode); !gl) {
      state.SkipWithError(gl.error().message().c_str());
    } else {
      samples = renderer->samples();
      engine::DrawListBuilder scene;
      engine::UiDrawList ui;
      auto replay = std::make_unique<bench_replay::LevelReplay>(kLevel);
      replay->world().input().setScreenSize(pw, ph);
      scene.groundY = replay->ball() ? replay->ball()->fieldGroudPosY : 0.0f;
      // The first frame builds the shaders, as the window's start card hides them: not timed.
      renderer->warmUp(pw, ph);
      const double cpu0 = processCpuNs();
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
        win.swap();
      }
      cpuNs = processCpuNs() - cpu0;
      renderer->shutdown();  // reads back the counts still in flight
      const engine::FragmentStats& f = renderer->fragmentStats();
      if (f.offered && f.frames > 0) {
        fragments = f.total;
        pixels = f.pixels;
        countedFrames = f.frames;
      }
    }
  }
  if (countedFrames > 0) {
    state.counters["frag_per_frame"] = fragments / countedFrames;
    state.counters["frag_per_pixel"] = fragments / pixels;
    // The counts cover the frames read back; the CPU time every frame drawn.
    const double drawn = static_cast<double>(state.iterations());
    if (drawn > 0) state.counters["cpu_ns_per_frag"] = cpuNs / (fragments / countedFrames * drawn);
  }
  state.counters["samples"] = samples;
}
// The short mode (scripts/bench --short) draws a few frames of each.
const double kMinTime = bench_short::on() ? 0.001 : 3.0;
BENCHMARK(BM_FullScreenPass)->Unit(benchmark::kMillisecond)->MinTime(kMinTime);
BENCHMARK(BM_RenderLevel)
    ->ArgName("msaa")
    ->Arg(0)
    ->Arg(1)
    ->Arg(4)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(kMinTime);

}  // namespace

BENCHMARK_MAIN();
