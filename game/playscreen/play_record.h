#pragma once
// What the player did in a play, kept as input-script lines so the play can be shared and played
// back: presses on the pitch as pitch points (the same play on any screen shape), every frame's
// move of a held press (the holder turns after it), keys and pad buttons, each at its time from the
// play's first frame. The play itself acts on pitch points rounded as script lines write them
// (PlayUiCs), so the lines hold exactly the points it played on. Where game time goes in whole steps (the
// browser, headless and scripted runs), those lines, the level, the play's seed and its bonuses
// make the very same play again.
//
// A play that cannot be played back that way is marked: one whose frames were not whole steps of
// 1/60 s (a run given another --frame-time), one paused (its resume is a press on a
// control), one with a press on another control or off the pitch.
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
}

class PlayRecordCS : public engine::Behaviour {
 public:
  float groundY = 0.0f;  // the plane pitch points lie on, as scripts read them
  engine::Ref<engine::Camera> cam;

  void update() override;

  // Stops keeping lines (the play has ended).
  void Stop() { _stopped = true; }
  // Marks the play as one that cannot be played back from its lines.
  void MarkUnshareable() { _shareable = false; }
  bool shareable() const { return _shareable; }
  const std::string& scriptText() const { return _lines; }

 private:
  void add(double at, double step, const std::string& what);
  bool pitchPoint(engine::Vec2 pixel, engine::Vec2& out) const;

  std::string _lines;
  bool _started = false;
  bool _stopped = false;
  bool _shareable = true;
  double _t0 = 0.0;
  engine::Vec2 _lastPoint{0.0f};  // the held press's point last kept
  int64_t _finger = -1;           // the press being followed
  engine::Vec2 _stick{0.0f};
};
