#pragma once
// The browser run loop: the same frame as the windowed loop (SDL input, the world's frame, the
// GL renderer, SDL_mixer audio), but the browser calls frame() once per animation frame instead
// of the loop owning the thread. The canvas is SDL's Emscripten window with a WebGL 2 context.
// Browser build only.
#ifdef __EMSCRIPTEN__
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/frame_steps.h"
#include "engine/app/input_script.h"
#include "engine/core/error.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine {

class World;
class GlRenderer;
class DrawListBuilder;
class UiDrawList;
class SdlWindow;

struct WebOptions {
  int frames = 0;                 // > 0: stop after this many frames
  InputScript* script = nullptr;  // fed into the same input layer every frame
  bool audio = true;
  float maxFrameTime = 0.1f;    // a slow frame (a tab in the background) is capped
  float fixedFrameTime = 0.0f;  // > 0: every frame advances the game by exactly this much
  float stepTime = 0.0f;        // > 0: whole steps of this, the clock banked between them
  // Each frame waits until the browser has drawn it (a one-pixel read), so the time between
  // frames is what a frame costs, the GPU's part included, rather than the display's rate.
  bool waitForDraw = false;
  int partsPerDraw = 0;  // > 0: at most this many meshes in one draw call (GlRenderer::setPartsPerDraw)
};

class WebApp {
 public:
  explicit WebApp(WebOptions options = {});
  ~WebApp();
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // Makes the canvas's GL context and the renderer; an error when WebGL 2 is missing.
  Status start(World& world);
  // One frame: input, the world's frame, draw. False once the run is over (quit, frame limit).
  bool frame();
  // Ends the run: renderer and audio go, the world quits.
  void stop();

  std::function<void()> onFocusLost;
  std::function<void()> afterFrame;

  int frames() const { return frame_; }
  // Milliseconds between consecutive frames so far (what the player sees), and from the start of
  // start() to the end of the first frame.
  const std::vector<double>& frameTimes() const { return frameMs_; }
  double firstFrameMs() const { return firstFrameMs_; }
  // Milliseconds inside each frame() call (the page's own work, before the browser draws it).
  const std::vector<double>& workTimes() const { return workMs_; }
  // Draw calls per frame so far (kept when the run ends).
  const DrawCallStats& drawCalls() const { return drawCalls_; }

 private:
  void querySize();

  WebOptions options_;
  std::optional<FrameSteps> stepper_;
  World* world_ = nullptr;
  std::unique_ptr<SdlWindow> window_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<DrawListBuilder> scene_;
  std::unique_ptr<UiDrawList> ui_;
  int pixW_ = 0, pixH_ = 0;
  int frame_ = 0;
  bool running_ = false;
  bool focusLost_ = false;
  double startMs_ = 0.0, lastMs_ = 0.0, prevEndMs_ = 0.0, firstFrameMs_ = 0.0;
  std::vector<double> frameMs_;
  std::vector<double> workMs_;
  DrawCallStats drawCalls_;
};

}  // namespace engine
#endif
