#pragma once
// The ball into the net, slowed for the eye: at the goal the drawn ball hangs a moment at the
// line (a hit-stop under the banner's pop), then goes on into the net at a fraction of its speed
// and catches up with the real ball before the result dialog opens. Only the drawing lags: the
// ball's mesh is drawn at an offset from where the play has it, the net takes the drawn ball and
// springs on the same slowed clock, and the play's steps, events and timings are untouched. It
// runs on game time step by step, so it looks the same headless, in a window and in the page.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"

class BallCS;
class GoalNetCS;

class GoalSlowMotionCS : public engine::Behaviour {
 public:
  static constexpr float HOLD_SECONDS = 0.08f;  // the drawn ball stands still at the line
  static constexpr float SLOW_SECONDS = 0.5f;   // then moves at SLOW_RATE of the play's speed
  static constexpr float SLOW_RATE = 0.35f;
  static constexpr float CATCH_UP_RATE = 3.0f;  // and afterwards faster, until it is back
  static constexpr int MAX_SAMPLES = 240;       // the ball's path since the goal, one per frame

  // Set in the scene.
  engine::Ref<BallCS> cs_ball;
  engine::Ref<engine::MeshRenderer> mesh_ball;     // the ball's drawn sphere
  engine::Ref<engine::TrailRenderer> trail_ball;   // put away: its points would run ahead
  engine::Ref<GoalNetCS> cs_net;                   // may be absent
  engine::Ref<engine::GameObject> go_resultGroup;  // once it shows, the drawing is back

  // The drawn ball's time behind the goal for `t` seconds of play since it (what the eye sees).
  static float ShownTime(float t);

  void awake() override;
  void update() override;

  bool slowing() const { return _active; }
  // Seconds of play since the goal that the drawn ball shows now.
  float shownTime() const { return _shown; }

 private:
  void Finish();
  engine::Vec3 PathAt(float t) const;

  bool _started = false;
  bool _active = false;
  float _since = 0.0f;
  float _shown = 0.0f;
  int _count = 0;
  engine::Vec3 _offsetAtStart{0.0f};
  float _times[MAX_SAMPLES] = {};
  engine::Vec3 _path[MAX_SAMPLES];
};
