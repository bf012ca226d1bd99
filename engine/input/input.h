#pragma once
// Input of the current frame: touches, the mouse and the screen size. Backends (SDL, input
// scripts) write it before the frame's callbacks; game code reads it through the statics.
#include <cstdint>
#include <vector>

#include "engine/math/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int64_t fingerId = 0;
  Vec2 position{0.0f};  // pixels, origin bottom-left
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  Input() { touches_.reserve(16); }

  // ---- backend side
  // Starts a new frame: ended/cancelled touches go, began/moved become stationary, button edges clear.
  void beginFrame();
  // A finger event in pixels from the top-left (like window coordinates).
  void touchEvent(int64_t fingerId, TouchPhase phase, Vec2 windowPixels);
  void mouseMove(Vec2 windowPixels);
  void mouseButton(bool down);
  void setScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }
  void setTouchPlatform(bool t) { touchPlatform_ = t; }
  // Hold positions to the screen. Off by default so that test scripts may name any pitch point;
  // tools that must only make plays a person could make (the level checker) turn it on.
  void setHoldOnScreen(bool h) { holdOnScreen_ = h; }

  // ---- game side
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const Touch& touch(int i) const { return touches_[static_cast<size_t>(i)]; }
  Vec2 mousePosition() const { return mouse_; }   // pixels, origin bottom-left
  bool mouseButtonDown() const { return down_; }  // went down this frame
  bool mouseButtonUp() const { return up_; }      // went up this frame
  bool mouseButtonHeld() const { return held_; }
  bool touchPlatform() const { return touchPlatform_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // The current world's input.
  static Input& get();

 private:
  Vec2 onScreen(Vec2 windowPixels) const;
  std::vector<Touch> touches_;
  Vec2 mouse_{0.0f};
  bool down_ = false, up_ = false, held_ = false;
  bool touchPlatform_ = false;
  bool holdOnScreen_ = false;
  int screenWidth_ = 1280, screenHeight_ = 720;
};

}  // namespace engine
