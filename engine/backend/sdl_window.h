#pragma once
// The window, its GL context and its events, through SDL: the windowed and the browser run loops
// use this and call no SDL themselves. On the desktop an OpenGL 3.3 core context in a window of
// the asked size; in the browser a WebGL 2 context on the page's canvas, at the size the page
// lays it out.
#include <functional>
#include <string>

#include "engine/core/error.h"

namespace engine {

class Input;

struct WindowRequest {
  std::string title = "orcpass";
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
};

// What one poll's events said, beside the input they fed.
struct WindowEvents {
  bool closed = false;        // closed, or the app is being ended
  bool toBackground = false;  // about to go to the background
  bool focusLost = false;     // focus gone (in the browser also a hidden tab)
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Loads SDL, starts its video and events, opens the window with its context made current and,
  // where it can, the game controllers. False with `error` set (no SDL, no video, no context).
  Status open(const WindowRequest& wanted);
  // Takes every waiting event: input goes to `input` (whose screen size follows the window),
  // window events into `events`, a dropped file's path to `onDrop`.
  void pollEvents(Input& input, WindowEvents& events, const std::function<void(const std::string&)>& onDrop);
  // Reads the size again (start, resize) and hands the pixels to `input`.
  void querySize(Input& input);
  int pixelWidth() const { return pixW_; }
  int pixelHeight() const { return pixH_; }
  // Shows the frame (the browser shows it when the frame's callback returns: nothing to do).
  void swap();
  // True once the window or its display has gone from outside (X11); close() then leaves SDL be.
  bool lost() const;
  // Closes the controllers, the context, the window and SDL's video (again: nothing).
  void close();

 private:
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  bool pads_ = false;
  int winW_ = 0, winH_ = 0, pixW_ = 0, pixH_ = 0;
};

}  // namespace engine
