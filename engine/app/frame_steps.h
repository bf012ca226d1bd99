#pragma once
// Game time in whole steps. The clock's time is banked and the game advances by whole steps of
// one size, none to a few each display frame, so the same input at the same step gives the same
// play whatever the display's rate and however its frames stutter: a play a person made can be
// kept as its input and played back exactly, headless or on another screen.
#include <algorithm>
#include <cmath>

namespace engine {

// Whole steps in `seconds` (at least one): a slow frame may take as many steps as the loop's cap
// on a frame's time allows, so the game keeps the pace it kept before it went in steps.
inline int stepsIn(float seconds, float step) {
  return step > 0.0f ? std::max(1, static_cast<int>(std::ceil(seconds / step - 1e-3f))) : 1;
}

class FrameSteps {
 public:
  explicit FrameSteps(float step, int maxSteps = 4) : step_(step), max_(maxSteps) {}

  // Steps due once `dt` more seconds have passed. Past `maxSteps` the backlog is dropped: a
  // stall slows the game down rather than making it race to catch up.
  int take(float dt) {
    bank_ += static_cast<double>(std::max(dt, 0.0f));
    const double step = static_cast<double>(step_);
    // A hair under a whole step counts: the clock of a display at exactly the step's rate reads
    // a little short or long from frame to frame.
    int n = static_cast<int>(std::floor(bank_ / step + 0.05));
    n = std::clamp(n, 0, max_);
    bank_ = n == max_ ? 0.0 : std::max(0.0, bank_ - n * step);
    return n;
  }
  float step() const { return step_; }

 private:
  float step_;
  int max_;
  double bank_ = 0.0;
};

}  // namespace engine
