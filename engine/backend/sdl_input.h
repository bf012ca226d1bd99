#pragma once
// SDL events into the engine's input layer. Mouse events (window pixels, top-left) drive the
// mouse pointer; finger events drive the finger pointers. Touch-to-mouse mirroring is switched off and
// mirrored events are dropped as well, so one touch is never read twice; mouse-to-touch stays off.
// Keys and game controllers (SDL's game controller API, plugged in and out while the game runs)
// feed the input layer's keys, pad buttons and stick.
#include <SDL.h>

#include "engine/math/math.h"

namespace engine {

class Input;

class SdlInput {
 public:
  // Sets the SDL hints; call before SDL_Init.
  static void configureHints();

  // Feeds one event into `input`. The window is `windowW` x `windowH` in SDL's window units and
  // the drawable (the input layer's pixels) is `pixelW` x `pixelH`; they differ on high-DPI
  // screens. Returns true when the event was pointer input that reached the input layer.
  static bool translate(const SDL_Event& e, Input& input, int windowW, int windowH, int pixelW, int pixelH);

  // Closes every game controller that translate() opened (before SDL_Quit).
  static void closeControllers();

  // A finger's normalised position in pixels from the top-left, kept inside the window
  // (SDL's x and y can leave 0..1 while a finger drags off the window).
  static Vec2 fingerToPixels(float nx, float ny, int pixelW, int pixelH);
};

}  // namespace engine
