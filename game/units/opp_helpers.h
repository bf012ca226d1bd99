#pragma once
// Small pieces every opponent kind shares: turning a body, the skid effect, the still test, the
// slide sound, the sliding line, the catch tests, the animation update, the walk home and the
// opponents' own lines in the events feed. Each kind keeps its named operations; where two kinds
// do the same thing to the letter, the operation's body is one call to a function here.
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/services/sound_manager.h"
#include "game/units/unit_a.h"

namespace opp {

inline void faceAlong(engine::Transform* body, engine::Vec3 dir) {
  if (body)
    body->setRotation(engine::math::lookRotation(engine::math::horizontal(dir), engine::Vec3(0, 1, 0)));
}

// Turns the body to look along dir (made flat) and returns the body's forward; without a body,
// dir made flat and of unit length.
inline engine::Vec3 lookAlong(engine::Transform* body, engine::Vec3 dir) {
  if (!body) return engine::math::normalized(engine::math::horizontal(dir));
  faceAlong(body, dir);
  return body->forward();
}

// The facing turned toward dir by at most maxRadians, its length kept; the body turns with it.
inline engine::Vec3 turnToward(engine::Transform* body, engine::Vec3 forward, engine::Vec3 dir,
                               float maxRadians) {
  forward = engine::math::rotateTowards(forward, dir, maxRadians);
  faceAlong(body, forward);
  return forward;
}

// d, the flat offset to the ball, made a unit direction once the ball is more than 1 unit away
// (nearer, it shrinks with the distance).
inline engine::Vec3 towardBall(engine::Vec3 d, float distWithBall) {
  return distWithBall > 1.0f ? d / distWithBall : d;
}

// Where a held ball sits: dist ahead of `from` along the facing, at the ball's own height.
inline engine::Vec3 letPosAhead(const BallCS* ball, engine::Vec3 from, engine::Vec3 forward, float dist) {
  engine::Vec3 p = from + forward * dist;
  if (ball) p.y = ball->cachedPosition().y;
  return p;
}

// Shown only once per slide or leap; turned along the move when it appears.
inline void showSkid(engine::GameObject* skid, engine::Vec3 dir) {
  if (!skid || skid->activeSelf()) return;
  skid->transform().setRotation(engine::math::lookRotation(dir, engine::Vec3(0, 1, 0)));
  skid->setActive(true);
}

inline void hideSkid(engine::GameObject* skid) {
  if (skid && skid->activeSelf()) skid->setActive(false);
}

inline void setShown(engine::GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) go->setActive(shown);
}

inline bool isStill(engine::Vec3 v) { return engine::math::sqrLength(v) < 1e-10f; }

inline void slideSound() {
  if (SoundManager* s = SoundManager::instance()) s->SoundSliding2();
}

// ---- the sliding line: two points just above the ground, from the slider to the slide's end

inline void resetSlidingLine(engine::LineRenderer* line, engine::Vec3 fromPos, engine::Vec3 dir, float dist) {
  if (!line) return;
  const engine::Vec3 to = fromPos + dir * dist;
  line->points[0] = engine::Vec3(fromPos.x, 0.1f, fromPos.z);
  line->points[1] = engine::Vec3(to.x, 0.1f, to.z);
  line->lineEnabled = true;
}

// Only the first point follows the slider, so the line shrinks toward its end.
inline void updateSlidingLine(engine::LineRenderer* line, engine::Vec3 fromPos) {
  if (line) line->points[0] = engine::Vec3(fromPos.x, 0.1f, fromPos.z);
}

inline void hideSlidingLine(engine::LineRenderer* line) {
  if (line) line->lineEnabled = false;
}

// ---- catch tests

// The ordinary catch test, made only when the ball is within 4 units.
inline bool whetherToCatch(const BallCS& ball, float sqrDistWithBall, engine::Vec3 catchPoint,
                           engine::Vec3 velocity, float radius) {
  if (sqrDistWithBall > UnitACS::SQR_4) return false;
  return ball.CheckHitBox(catchPoint, velocity, radius);
}

// A slide touches the ball at either of two points ahead of the sliding leg.
inline bool slidingLegTouches(const engine::Transform* leg, engine::Vec3 forward, engine::Vec3 ballPos,
                              float sqrDistWithBall) {
  if (sqrDistWithBall > UnitACS::SQR_4 || !leg) return false;
  const engine::Vec3 at = leg->position();
  const engine::Vec3 far = engine::math::horizontal(at + forward * 0.8f - ballPos);
  if (engine::math::sqrLength(far) <= UnitACS::SQR_0_7) return true;
  const engine::Vec3 near = engine::math::horizontal(at + forward * 0.2f - ballPos);
  return engine::math::sqrLength(near) <= UnitACS::SQR_0_7;
}

// ---- moves

// The keepers' own walk home at a fixed speed, turning the body the way it goes; within 1 unit of
// home the keeper stands facing down the pitch. True once home.
inline bool walkHome(engine::Transform* body, engine::Vec3 originPos, engine::Vec3 pos, engine::Vec3& forward,
                     engine::Vec3& velocity, float speed) {
  const engine::Vec3 d = engine::math::horizontal(originPos - pos);
  if (engine::math::sqrLength(d) > 1.0f) {
    forward = lookAlong(body, d);
    velocity = forward * speed;
    return false;
  }
  velocity = engine::Vec3(0.0f);
  if (forward.z > -1.0f) {
    forward = engine::Vec3(0.0f, 0.0f, -1.0f);
    faceAlong(body, forward);
  }
  return true;
}

// ---- animation

// Starts the standing or the moving state when the velocity says the other one is wrong.
inline void resetAnimation(engine::Animator* anim, UnitACS::U_AnimationType& current, engine::Vec3 velocity,
                           const std::string& stand, const std::string& move) {
  using Anim = UnitACS::U_AnimationType;
  if (isStill(velocity)) {
    if (current != Anim::Stoped) {
      if (anim) anim->play(stand);
      current = Anim::Stoped;
    }
  } else if (current != Anim::Moving) {
    if (anim) anim->play(move);
    current = Anim::Moving;
  }
}

// "opp_slide", "opp_leap", "opp_catch": who did what, for the --events feed.
inline void emit(std::string_view name, std::string_view kind, int unit) {
  if (GameEvents::listening()) GameEvents::emit(name, {{"kind", kind}, {"unit", unit}});
}

inline float now() { return engine::Time::time(); }
inline float frameTime() { return engine::Time::deltaTime(); }

}  // namespace opp
