#include "engine/input/input.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/world.h"

namespace engine {

bool Input::shownDown(const Slot& s) {
  return s.ev.phase != PointerPhase::Ended && s.ev.phase != PointerPhase::Canceled;
}

bool Input::downAfterFrame(const Slot& s) {
  return s.next == Next::Begin || (s.next == Next::None && shownDown(s));
}

int Input::fingersDownAfterFrame() const {
  return static_cast<int>(std::count_if(touches_.begin(), touches_.end(), downAfterFrame));
}

// One event of a pointer that is listed this frame.
void Input::apply(Slot& s, PointerPhase phase, Vec2 p) {
  const bool down = shownDown(s);
  switch (phase) {
    case PointerPhase::Began:
      if (s.next == Next::Begin) {
        s.nextPosition = p;
      } else if (s.next != Next::None) {
        // Lifted and down again within the frame: it stays down.
        s.next = Next::None;
        s.ev.position = p;
      } else if (!down) {
        s.next = Next::Begin;  // ended this frame: it goes down again next frame
        s.nextPosition = p;
      } else {
        // Begins again without ending: the same pointer restarting, a new press.
        s.ev.phase = PointerPhase::Began;
        s.ev.position = p;
        s.ev.control = {};
      }
      return;
    case PointerPhase::Moved:
    case PointerPhase::Stationary:
      if (s.next == Next::Begin) {
        s.nextPosition = p;
      } else if (s.next == Next::None && down) {
        s.ev.position = p;
        // A pointer that began this frame keeps Began for its first frame.
        if (s.ev.phase != PointerPhase::Began) s.ev.phase = phase;
      }
      return;
    case PointerPhase::Ended:
      if (s.next == Next::Begin) {
        s.next = Next::None;  // down and up again within the frame: that second tap is lost
      } else if (s.next == Next::None && down) {
        if (s.ev.phase == PointerPhase::Began) {
          s.next = Next::End;  // the press is shown this frame, the release next frame
          s.nextPosition = p;
        } else {
          s.ev.phase = PointerPhase::Ended;
          s.ev.position = p;
        }
      }
      return;
    case PointerPhase::Canceled:
      // A cancelled press is void, so it is never shown first: the cancel replaces this frame's
      // phase at once, and a press still waiting is dropped.
      if (s.next == Next::Begin) {
        s.next = Next::None;
      } else if (down) {
        s.next = Next::None;
        s.ev.phase = PointerPhase::Canceled;
        s.ev.position = p;
      }
      return;
  }
}

bool Input::advance(Slot& s) {
  switch (s.next) {
    case Next::Begin:
      s.ev.phase = PointerPhase::Began;
      s.ev.control = {};
      break;
    case Next::End:
      s.ev.phase = PointerPhase::Ended;
      break;
    case Next::Cancel:
      s.ev.phase = PointerPhase::Canceled;
      break;
    case Next::None:
      if (!shownDown(s)) return false;
      s.ev.phase = PointerPhase::Stationary;
      return true;
  }
  s.ev.position = s.nextPosition;
  s.next = Next::None;
  return true;
}

void Input::beginFrame() {
  size_t kept = 0;
  for (Slot& s : touches_)
    if (advance(s)) touches_[kept++] = s;
  touches_.resize(kept);
  if (mouseListed_) mouseListed_ = advance(mouse_);
  for (ButtonState& b : keys_) b.pressed = b.released = false;
  for (ButtonState& b : pads_) b.pressed = b.released = false;
  keyOrPadThisFrame_ = false;
  heldPress_ = false;
  wheel_ = Vec2(0.0f);
  if (keyPointerEndDue_) {
    keyPointerEndDue_ = false;
    if (touchPlatform_)
      touchEvent(kKeyPointerFinger, PointerPhase::Canceled, keyPointerAt_);
    else
      mouseButton(false);
  }
  // A held key pointer follows where the game moved it last frame.
  if (keyPointerHeld_) {
    if (touchPlatform_)
      touchEvent(kKeyPointerFinger, PointerPhase::Moved, keyPointerAt_);
    else
      mouseMove(keyPointerAt_);
  }
}

void Input::press(ButtonState& b, bool down, bool repeat) {
  if (down) {
    if (!b.held || repeat) b.pressed = true;
    b.held = true;
  } else if (b.held) {
    b.held = false;
    b.released = true;
  }
}

void Input::keyPointerButton(bool down) {
  if (!keyPointerOn_ && down) return;
  keyPointerHolds_ = down ? keyPointerHolds_ + 1 : std::max(keyPointerHolds_ - 1, 0);
  const bool held = keyPointerHolds_ > 0;
  if (held == keyPointerHeld_) return;
  keyPointerHeld_ = held;
  if (touchPlatform_) {
    touchEvent(kKeyPointerFinger, held ? PointerPhase::Began : PointerPhase::Ended, keyPointerAt_);
  } else {
    mouseMove(keyPointerAt_);
    mouseButton(held);
  }
}

void Input::keyEvent(Key k, bool down, bool repeat) {
  if (k >= Key::Count) return;
  ButtonState& b = keys_[index(k)];
  const bool wasHeld = b.held;
  press(b, down, repeat);
  keyOrPadThisFrame_ = true;
  if (k == Key::Space && !repeat && wasHeld != b.held) keyPointerButton(down);
}

void Input::padButtonEvent(PadButton p, bool down) {
  if (p >= PadButton::Count) return;
  ButtonState& b = pads_[index(p)];
  const bool wasHeld = b.held;
  press(b, down, false);
  keyOrPadThisFrame_ = true;
  if (p == PadButton::A && wasHeld != b.held) keyPointerButton(down);
}

void Input::padConnected(bool on) {
  padCount_ = std::max(padCount_ + (on ? 1 : -1), 0);
  if (on) return;
  // A pulled pad lets go of everything it held, as a lifted finger would.
  for (size_t i = 0; i < std::size(pads_); ++i)
    if (pads_[i].held) padButtonEvent(static_cast<PadButton>(i), false);
  padStick_ = Vec2(0.0f);
}

void Input::padStickEvent(Vec2 v) {
  padStick_ = v;
  if (padStick() != Vec2(0.0f)) keyOrPadThisFrame_ = true;
}

Vec2 Input::padStick() const {
  const float len = std::sqrt(padStick_.x * padStick_.x + padStick_.y * padStick_.y);
  if (!(len > kStickDeadZone)) return Vec2(0.0f);
  // Rescaled so that the edge of the dead zone is 0 and the full tilt is 1.
  const float k = std::min((len - kStickDeadZone) / (1.0f - kStickDeadZone), 1.0f) / len;
  return padStick_ * k;
}

void Input::setKeyPointer(bool on, Vec2 windowPixels) {
  keyPointerAt_ = windowPixels;
  if (on == keyPointerOn_) return;
  keyPointerOn_ = on;
  if (!on && keyPointerHeld_) {
    // Switched off mid-hold (the play ended, a pause). The game does this during its frame, so
    // the end is shown next frame, where every reader sees it: a finger's press is void, the
    // mouse's is let go.
    keyPointerHeld_ = false;
    keyPointerHolds_ = 0;
    keyPointerEndDue_ = true;
  }
}

// A finger or pointer can only be on the screen: with holdOnScreen, positions beyond its edges
// (a scripted point beyond the view) are held at the edge, as a real screen would.
Vec2 Input::onScreen(Vec2 windowPixels) const {
  if (!holdOnScreen_) return windowPixels;
  float maxX = static_cast<float>(std::max(screenWidth_ - 1, 0));
  float maxY = static_cast<float>(std::max(screenHeight_ - 1, 0));
  return {std::clamp(windowPixels.x, 0.0f, maxX), std::clamp(windowPixels.y, 0.0f, maxY)};
}

Vec2 Input::toBottomLeft(Vec2 windowPixels) const {
  windowPixels = onScreen(windowPixels);
  return {windowPixels.x, static_cast<float>(screenHeight_) - windowPixels.y};
}

void Input::touchEvent(int64_t fingerId, PointerPhase phase, Vec2 windowPixels) {
  const Vec2 p = toBottomLeft(windowPixels);
  auto it =
      std::find_if(touches_.begin(), touches_.end(), [&](const Slot& s) { return s.ev.id == fingerId; });
  // Fingers beyond what a screen follows are not followed. The list also holds the fingers that
  // ended this frame, and at most as many again.
  const bool room = fingersDownAfterFrame() < kMaxTouches;
  if (it == touches_.end()) {
    if (phase != PointerPhase::Began) return;  // moves/ends of an unknown finger mean nothing
    if (!room || touches_.size() >= 2 * static_cast<size_t>(kMaxTouches)) return;
    touches_.push_back({{fingerId, PointerPhase::Began, p, {}}});
    return;
  }
  if (phase == PointerPhase::Began && !downAfterFrame(*it) && !room) return;
  apply(*it, phase, p);
}

void Input::cancelTouches() {
  for (Slot& s : touches_) apply(s, PointerPhase::Canceled, s.ev.position);
}

void Input::mouseMove(Vec2 windowPixels) {
  mouseAt_ = toBottomLeft(windowPixels);
  if (mouseListed_) apply(mouse_, PointerPhase::Moved, mouseAt_);
}

void Input::mouseButton(bool down) {
  if (down == mouseHeld_) return;
  mouseHeld_ = down;
  if (!mouseListed_) {
    if (down) {
      mouse_ = {{kMousePointerId, PointerPhase::Began, mouseAt_, {}}};
      mouseListed_ = true;
    }
    return;
  }
  apply(mouse_, down ? PointerPhase::Began : PointerPhase::Ended, mouseAt_);
}

int Input::pointerCount() const {
  if (touchPlatform_) return static_cast<int>(touches_.size());
  return mouseListed_ ? 1 : 0;
}

const PointerEvent& Input::pointer(int i) const {
  return touchPlatform_ ? touches_[static_cast<size_t>(i)].ev : mouse_.ev;
}

void Input::setPointerControl(int i, ObjectId control) {
  (touchPlatform_ ? touches_[static_cast<size_t>(i)].ev : mouse_.ev).control = control;
}

Input& Input::get() { return World::current().input(); }

}  // namespace engine
