#pragma once
// The windowed run loop: an SDL2 window with an OpenGL 3.3 core context, real frame time,
// SDL input (mouse or touch), SDL_mixer audio, and the render and UI backends drawing the
// world after every frame. `orcpass` without `--headless` runs through it.
#include <functional>
#include <optional>
#include <string>

#include "engine/app/input_script.h"
#include "engine/render/gl/gl_renderer.h"

namespace engine {

class World;

// run()'s exit code when an output file (the screenshot) could not be written.
inline constexpr int kExitOutputFailed = 3;

// What the window shows before the world's first frame, while the renderer builds its shaders:
// a background and one line of text (the game's loading screen).
struct StartCard {
  Vec4 background{0.0f, 0.0f, 0.0f, 1.0f};
  std::string text;
  int fontSize = 40;  // reference units, as a UiText's
  bool bold = false;
};

struct WindowOptions {
  std::string title = "orcpass";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  int frames = 0;                 // > 0: stop after this many frames
  InputScript* script = nullptr;  // fed into the same input layer every frame (unscaled time since start)
  std::string screenshot;         // non-empty: the last frame is written here as PNG
  // Only the last frame is drawn (and written): the frames before it are stepped and their draw
  // lists built as usual, but not rasterised. For a picture of one moment (the look book), where
  // drawing every frame before it in software GL was most of the run's time.
  bool drawLastFrameOnly = false;
  bool stats = false;  // print median / p99 frame time and time to first frame at exit
  bool audio = true;   // false: keep the silent backend (e.g. `--mute`)
  MultisampleMode multisample = MultisampleMode::Auto;
  int partsPerDraw = 0;       // > 0: at most this many meshes in one draw call (GlRenderer::setPartsPerDraw)
  float maxFrameTime = 0.1f;  // a slow frame is capped so the fixed steps cannot spiral
  // > 0: every frame advances the game by exactly this much, whatever the clock says, so a
  // scripted windowed run plays the same as a headless one (recordings, replays, tests).
  float fixedFrameTime = 0.0f;
  // > 0 (and no fixed frame time): the game advances in whole steps of this, the clock's time
  // banked between them (FrameSteps), so a play is the same at any display rate.
  float stepTime = 0.0f;
  // Shown first, when set: the shaders compile behind it rather than before anything shows.
  std::optional<StartCard> startCard;
};

// Frame-time figures of one run (milliseconds).
struct FrameStats {
  int frames = 0;
  double medianMs = 0.0;
  double p99Ms = 0.0;
  double firstFrameMs = 0.0;       // from the start of run() (window creation) to the first swap
  double firstWorldFrameMs = 0.0;  // to the swap of the world's first frame (after the start card)
  int samples = 1;                 // multisampling the frames were drawn with
  FragmentStats fragments;         // fragment-shader runs, where the driver counts them
  DrawCallStats drawCalls;         // the world's frames' draw calls (the start card's not)
};

class WindowApp {
 public:
  explicit WindowApp(WindowOptions options = {});
  ~WindowApp();
  WindowApp(const WindowApp&) = delete;
  WindowApp& operator=(const WindowApp&) = delete;

  // Opens the window and runs until the world quits, the window closes or the frame limit is
  // reached. Returns the process exit code: 0, or 1 when no window or GL context could be made
  // (or the screenshot could not be written).
  int run(World& world);

  // The game pauses a running play here.
  std::function<void()> onFocusLost;
  // The app is about to go to the background (a phone may end it there without another word):
  // the game pauses and stores what it must now.
  std::function<void()> onWillEnterBackground;
  // A file dropped on the window, by its path.
  std::function<void(const std::string& path)> onDropFile;
  // Called after every frame, before drawing (event feeds, checks).
  std::function<void()> afterFrame;

  const FrameStats& stats() const { return stats_; }
  const WindowOptions& options() const { return options_; }

 private:
  WindowOptions options_;
  FrameStats stats_;
};

}  // namespace engine
