#include "game/playscreen/goal_slow_motion.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/match/ball.h"
#include "game/match/goal_net.h"

using engine::Vec3;

float GoalSlowMotionCS::ShownTime(float t) {
  if (t <= HOLD_SECONDS) return 0.0f;
  const float slowEnd = HOLD_SECONDS + SLOW_SECONDS;
  if (t <= slowEnd) return (t - HOLD_SECONDS) * SLOW_RATE;
  // Then faster than the play until it is back with it.
  return std::min(t, SLOW_SECONDS * SLOW_RATE + (t - slowEnd) * CATCH_UP_RATE);
}

void GoalSlowMotionCS::awake() {
  if (engine::MeshRenderer* m = mesh_ball.get()) _offsetAtStart = m->offset;
}

Vec3 GoalSlowMotionCS::PathAt(float t) const {
  if (_count == 0) return Vec3(0.0f);
  if (t <= _times[0]) return _path[0];
  for (int i = 1; i < _count; ++i)
    if (t <= _times[i]) {
      const float span = _times[i] - _times[i - 1];
      const float k = span > 0.0f ? (t - _times[i - 1]) / span : 1.0f;
      return engine::math::lerp(_path[i - 1], _path[i], k);
    }
  return _path[_count - 1];
}

void GoalSlowMotionCS::update() {
  BallCS* ball = cs_ball.get();
  if (!ball) return;
  if (!_started) {
    if (!ball->isPlayEnded()) return;
    _started = true;
    if (ball->currState() != BallStateType::GoalIn) return;
    _active = true;
    _since = 0.0f;
    if (engine::TrailRenderer* trail = trail_ball.get()) trail->setEnabled(false);
  }
  if (!_active) return;
  const engine::GameObject* result = go_resultGroup.get();
  if (result && result->activeInHierarchy()) {
    Finish();
    return;
  }
  const float dt = engine::Time::deltaTime();
  if (_count > 0) _since += dt;
  const Vec3 real = ball->transform().position();
  // A frame of a stopped clock (a pause) adds nothing to the path.
  if (_count == 0 || (dt > 0.0f && _count < MAX_SAMPLES)) {
    _times[_count] = _since;
    _path[_count] = real;
    ++_count;
  }
  const float before = _shown;
  _shown = ShownTime(_since);
  // Back with the play once past the hit-stop (at the goal itself the two agree too).
  if ((_since > HOLD_SECONDS && _shown >= _since) || _count >= MAX_SAMPLES) {
    Finish();
    return;
  }
  // The drawn sphere's offset in the ball's own frame: the body may turn.
  const Vec3 world = PathAt(_shown) - real;
  if (engine::MeshRenderer* m = mesh_ball.get())
    m->offset = _offsetAtStart + glm::inverse(ball->transform().rotation()) * world;
  if (GoalNetCS* net = cs_net.get()) {
    net->shownBallOffset = world;
    net->shownRate = dt > 0.0f ? (_shown - before) / dt : 0.0f;
  }
}

void GoalSlowMotionCS::Finish() {
  _active = false;
  _shown = _since;
  if (engine::MeshRenderer* m = mesh_ball.get()) m->offset = _offsetAtStart;
  if (GoalNetCS* net = cs_net.get()) {
    net->shownBallOffset = Vec3(0.0f);
    net->shownRate = 1.0f;
  }
}
