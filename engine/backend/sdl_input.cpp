/*
 * Turns SDL events into calls on Input, scaling mouse and touch positions to drawable pixels.
 * While devices are held, translate() swallows their events and reports only fresh presses through
 * heldDevicePress(), but controllers being added or removed still reach the normal switch. Open
 * controllers live in the process-wide g_pads, which translate() fills and closeControllers()
 * empties; button and stick events count only from pads in that list. The result tells the caller
 * whether the event was taken.
 */
#include "engine/backend/sdl_input.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/backend/sdl_library.h"
#include "engine/input/input.h"

namespace engine {

namespace {
// The controllers open now, by joystick instance id. A handful at most.
std::vector<SDL_GameController*> g_pads;

// Button, axis and removal events carry an instance id, so the match is made on that. With no pad
// open the loop never touches the SDL table.
SDL_GameController* padOf(SDL_JoystickID id) {
  for (SDL_GameController* c : g_pads)
    if (sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(c)) == id) return c;
  return nullptr;
}

// On false, out is left unset, so callers must test the result before reading it. Main and keypad
// Enter give the same key.
bool keyOf(SDL_Keycode k, Key& out) {
  switch (k) {
    case SDLK_LEFT:
      out = Key::Left;
      return true;
    case SDLK_RIGHT:
      out = Key::Right;
      return true;
    case SDLK_UP:
      out = Key::Up;
      return true;
    case SDLK_DOWN:
      out = Key::Down;
      return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      out = Key::Enter;
      return true;
    case SDLK_ESCAPE:
      out = Key::Escape;
      return true;
    case SDLK_SPACE:
      out = Key::Space;
      return true;
    case SDLK_TAB:
      out = Key::Tab;
      return true;
    default:
      return false;
  }
}

bool padButtonOf(Uint8 b, PadButton& out) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
      out = PadButton::A;
      return true;
    case SDL_CONTROLLER_BUTTON_B:
      out = PadButton::B;
      return true;
    case SDL_CONTROLLER_BUTTON_START:
      out = PadButton::Start;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      out = PadButton::DpadLeft;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      out = PadButton::DpadRight;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      out = PadButton::DpadUp;
      return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      out = PadButton::DpadDown;
      return true;
    default:
      return false;
  }
}

// The clamp matters at one end only: -32768 / 32767 is slightly below -1.
float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }
}  // namespace

// Must run while SDL's controller subsystem is still up, as the pointers are of no use after it
// ends. Input is not told that the pads went.
void SdlInput::closeControllers() {
  for (SDL_GameController* c : g_pads) sdl().GameControllerClose(c);
  g_pads.clear();
}

// Otherwise SDL may make mouse events out of touches and touches out of mouse events, and one
// press would arrive twice. translate() also drops mouse events made from touches, but its finger
// cases have no matching check and rely on the second hint.
void SdlInput::configureHints() {
  if (!openSdl()) return;
  sdl().SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  sdl().SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

Vec2 SdlInput::fingerToPixels(float nx, float ny, int pixelW, int pixelH) {
  float w = static_cast<float>(std::max(pixelW, 1)), h = static_cast<float>(std::max(pixelH, 1));
  // NaN falls to the clamp's low end rather than poisoning the touch.
  float x = nx == nx ? nx * w : 0.0f, y = ny == ny ? ny * h : 0.0f;
  return {std::clamp(x, 0.0f, w - 1.0f), std::clamp(y, 0.0f, h - 1.0f)};
}

bool SdlInput::translate(const SDL_Event& e, Input& input, int windowW, int windowH, int pixelW, int pixelH) {
  // Mouse events come in window units, which differ from pixels on high-density displays: a window
  // 800 wide with 1600 pixels scales x = 100 to 200. A window size of zero falls back to 1 instead
  // of dividing by it.
  float sx = windowW > 0 ? static_cast<float>(pixelW) / static_cast<float>(windowW) : 1.0f;
  float sy = windowH > 0 ? static_cast<float>(pixelH) / static_cast<float>(windowH) : 1.0f;
  if (input.devicesHeld()) {
    switch (e.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
        input.heldDevicePress();
        return true;
      case SDL_FINGERDOWN:
      case SDL_CONTROLLERBUTTONDOWN:
        input.heldDevicePress();
        return true;
      case SDL_KEYDOWN:
        // Auto-repeat is left out, so a key kept down counts as one press. Unmapped keys are
        // swallowed as well, without being reported.
        if (Key k; keyOf(e.key.keysym.sym, k) && e.key.repeat == 0) input.heldDevicePress();
        return true;
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONUP:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
      case SDL_KEYUP:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
      case SDL_MOUSEWHEEL:
        return true;
      default:
        break;  // pads plugged in or pulled out are still followed
    }
  }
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
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // "Flipped" wheels (natural scrolling) report turned notches: put them the usual way round.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      input.wheelEvent({flip * e.wheel.preciseX, flip * e.wheel.preciseY});  // touchpads turn by fractions
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                         : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                  : TouchPhase::Moved;
      input.touchEvent(static_cast<int64_t>(e.tfinger.fingerId), phase,
                       fingerToPixels(e.tfinger.x, e.tfinger.y, pixelW, pixelH));
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      Key k;
      // An unmapped key returns false here, unlike in the held branch above, so the caller can
      // tell it was not used.
      if (!keyOf(e.key.keysym.sym, k)) return false;
      input.keyEvent(k, e.type == SDL_KEYDOWN, e.key.repeat != 0);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // The device index of an added pad; it is known by its instance id from now on.
      if (!openSdl() || !sdl().IsGameController(e.cdevice.which)) return false;
      SDL_GameController* c = sdl().GameControllerOpen(e.cdevice.which);
      if (!c) return false;
      // Opening a controller that is already open returns the same one with its reference count
      // raised, so the close below drops only that extra reference and the pad in g_pads stays
      // usable.
      if (padOf(sdl().JoystickInstanceID(sdl().GameControllerGetJoystick(c)))) {
        sdl().GameControllerClose(c);  // already open (SDL reports pads present at start too)
        return false;
      }
      g_pads.push_back(c);
      input.padConnected(true);
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* c = padOf(e.cdevice.which);
      if (!c) return false;
      // The find cannot miss, since padOf() took c from this list. The entry goes before the
      // close, so g_pads never holds a closed controller.
      g_pads.erase(std::find(g_pads.begin(), g_pads.end(), c));
      sdl().GameControllerClose(c);
      input.padConnected(false);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      PadButton b;
      if (!padOf(e.cbutton.which) || !padButtonOf(e.cbutton.button, b)) return false;
      input.padButtonEvent(b, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      SDL_GameController* c = padOf(e.caxis.which);
      if (!c || (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY))
        return false;
      // An event reports one axis, but Input takes the whole stick, so both are read afresh from
      // the controller. SDL's y grows downwards; negated, a stick pushed fully up (-32768) gives
      // +1.
      input.padStickEvent({axisValue(sdl().GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)),
                           -axisValue(sdl().GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY))});
      return true;
    }
    default:
      return false;
  }
}

}  // namespace engine
