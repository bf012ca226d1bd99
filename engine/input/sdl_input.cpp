/*
 * Feeds SDL mouse and finger events to an Input in one shared pixel space, and returns true just
 * for events it passed on.
 */
#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cstdint>

#include "engine/input/input.h"

namespace engine {

void SdlInput::configureHints() {
  // With both hints at "0" SDL makes no mouse events from touches and no touches from the mouse,
  // so one press isn't reported twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

Vec2 SdlInput::fingerToPixels(float nx, float ny, int pixelW, int pixelH) {
  // A size of at least 1 keeps the upper bound w - 1 from dropping below 0, which std::clamp does
  // not allow.
  float w = static_cast<float>(std::max(pixelW, 1)), h = static_cast<float>(std::max(pixelH, 1));
  // NaN falls to the clamp's low end rather than poisoning the touch.
  float x = nx == nx ? nx * w : 0.0f, y = ny == ny ? ny * h : 0.0f;
  // At width 800, nx = 1.0 gives 800, which is clamped to 799.
  return {std::clamp(x, 0.0f, w - 1.0f), std::clamp(y, 0.0f, h - 1.0f)};
}

bool SdlInput::translate(const SDL_Event& e, Input& input, int windowW, int windowH, int pixelW, int pixelH) {
  // Mouse positions come in window units: 1600 pixels over an 800 unit window gives 2, so x = 100
  // becomes 200.
  float sx = windowW > 0 ? static_cast<float>(pixelW) / static_cast<float>(windowW) : 1.0f;
  float sy = windowH > 0 ? static_cast<float>(pixelH) / static_cast<float>(windowH) : 1.0f;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      input.mouseMove({static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      // The press lands where the button went down, even without a motion event before it.
      input.mouseMove({static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy});
      input.mouseButton(e.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      // Finger positions are normalised, so they scale by the pixel size and skip sx and sy.
      input.touchEvent(static_cast<int64_t>(e.tfinger.fingerId), phase,
                       fingerToPixels(e.tfinger.x, e.tfinger.y, pixelW, pixelH));
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
