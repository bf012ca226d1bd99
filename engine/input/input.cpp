#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {

void Input::beginFrame() {
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
  down_ = false;
  up_ = false;
}

// A finger or pointer can only be on the screen: with holdOnScreen, positions beyond its edges
// (a scripted point beyond the view) are held at the edge, as a real screen would.
Vec2 Input::onScreen(Vec2 windowPixels) const {
  if (!holdOnScreen_) return windowPixels;
  float maxX = static_cast<float>(std::max(screenWidth_ - 1, 0));
  float maxY = static_cast<float>(std::max(screenHeight_ - 1, 0));
  return {std::clamp(windowPixels.x, 0.0f, maxX), std::clamp(windowPixels.y, 0.0f, maxY)};
}

void Input::touchEvent(int64_t fingerId, TouchPhase phase, Vec2 windowPixels) {
  windowPixels = onScreen(windowPixels);
  Vec2 p(windowPixels.x, static_cast<float>(screenHeight_) - windowPixels.y);
  auto it =
      std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (phase == TouchPhase::Began) {
    if (it != touches_.end()) {
      // A finger that begins again without ending: treat as the same touch restarting.
      it->phase = TouchPhase::Began;
      it->position = p;
      return;
    }
    touches_.push_back({fingerId, p, TouchPhase::Began});
    return;
  }
  if (it == touches_.end()) return;  // moves/ends of an unknown finger mean nothing
  it->position = p;
  // A touch that began this frame keeps Began for its first frame unless it already ended.
  if (phase == TouchPhase::Moved || phase == TouchPhase::Stationary) {
    if (it->phase != TouchPhase::Began) it->phase = phase;
  } else {
    it->phase = phase;
  }
}

void Input::mouseMove(Vec2 windowPixels) {
  windowPixels = onScreen(windowPixels);
  mouse_ = Vec2(windowPixels.x, static_cast<float>(screenHeight_) - windowPixels.y);
}

void Input::mouseButton(bool down) {
  if (down && !held_) down_ = true;
  if (!down && held_) up_ = true;
  held_ = down;
}

Input& Input::get() { return World::current().input(); }

}  // namespace engine
