/*
 * Turns a unit's intended movement into a flat velocity for its physics body. The steering methods
 * work from _cachedPos, which the unit must refresh beforehand, and write _moveVelocity for a
 * later fixedUpdate to pass on. MoveTo and MoveFor set a speed outright, while AcellTo and
 * AcellFor build on the _prevSpeed and _prevMoveDir left by an earlier step.
 */
#include "game/units/unit_a.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/match/ball.h"

using engine::Vec3;

// InitGO runs last so that an override finds the index, lane and ball already set. The behaviours
// are left for it to choose.
void UnitACS::DoInit(int arrayNo, BallCS* ball, PositioningType positioning) {
  wake();  // a new play: everything it rested on is reset
  _arrayNo = arrayNo;
  _isDestroyed = false;
  _moveVelocity = Vec3(0.0f);
  _positioning = positioning;
  _ball = ball;
  InitGO();
}

Vec3 UnitACS::TakeBallLetPos() { return GetLetPos(); }

void UnitACS::mainBehaviour(BehaviourType b) {
  _mainBehaviour = b;
  // Written directly, so an overridden subBehaviour setter is not called.
  _subBehaviour = b;
}

void UnitACS::subBehaviour(BehaviourType b) { _subBehaviour = b; }

void UnitACS::fixedUpdate() {
  _moveVelocity.y = 0.0f;
  if (_itsR) _itsR->setVelocity(Vec3(_moveVelocity.x, 0.0f, _moveVelocity.z));
}

void UnitACS::HandOffVelocitySleeping(bool& sleepItsR) {
  _moveVelocity.y = 0.0f;
  if (_moveVelocity.x != 0.0f || _moveVelocity.z != 0.0f) {
    if (_itsR) _itsR->setVelocity(Vec3(_moveVelocity.x, 0.0f, _moveVelocity.z));
    sleepItsR = false;
  } else if (!sleepItsR) {
    // A standing unit writes its zero velocity once and then leaves the body to physics.
    if (_itsR) _itsR->setVelocity(Vec3(0.0f));
    sleepItsR = true;
  }
}

void UnitACS::RestUntilBallReaches(float wakeZ, bool idle) {
  if (!idle || _isDestroyed) return;
  BallCS* ball = _ball.get();
  if (!ball || !ball->isPlayStarted() || ball->isPlayEnded() || ball->cachedPosition().z >= wakeZ) return;
  if (_moveVelocity != Vec3(0.0f)) return;
  engine::RigidBody* body = _itsR.get();
  if (!body || !body->sleeping()) return;
  // The ball must know the unit before it rests, since the ball is what wakes it at wakeZ.
  ball->ListResting(*this, wakeZ);
  rest();
}

// For a unit-length facing, z reaches -1 only when it points straight down the pitch; (0.1, 0,
// -0.995) fails.
bool UnitACS::StandsAtHome() const {
  return engine::math::sqrLength(engine::math::horizontal(_originPos - _cachedPos)) <= 1.0f &&
         _cachedForward.z <= -1.0f;
}

void UnitACS::KillObj() {
  if (_isDestroyed) return;
  // Set before CloseGO, so a nested call returns at once.
  _isDestroyed = true;
  CloseGO();
  gameObject().setActive(false);
  mainBehaviour(BehaviourType::None);
  subBehaviour(BehaviourType::None);
}

namespace {
// Steps 4 to 7 shared by AcellTo and AcellFor: keep what fits the push, add the push, cap.
void accelerate(Vec3 d, float a, float keepPenalty, float maxSpeed, float& prevSpeed, Vec3& prevMoveDir,
                Vec3& moveVelocity) {
  // At 60 frames a second a is about 0.47. Pushing straight ahead with a penalty of 1, speed 5
  // becomes 5.47; pushing straight back, it drops to 3.6.
  float s = prevSpeed + a * (glm::dot(prevMoveDir, d) - keepPenalty);
  // Without this floor a strong turn would add speed against the old direction.
  if (s < 0.0f) s = 0.0f;
  moveVelocity = prevMoveDir * s + d * a;
  prevSpeed = glm::length(moveVelocity);
  if (prevSpeed > 0.0f) {
    prevMoveDir = moveVelocity / prevSpeed;
    if (prevSpeed > maxSpeed) {
      prevSpeed = maxSpeed;
      moveVelocity = prevMoveDir * maxSpeed;
    }
  } else {
    prevMoveDir = Vec3(0.0f);
  }
}
}  // namespace

// When moving straight at the target, speed changes by a * (2 * |d| - 1.2), so the unit gains
// speed beyond 0.6 units and brakes inside that.
void UnitACS::AcellTo(Vec3 destPos) {
  const float a = 28.0f * engine::Time::deltaTime();
  Vec3 d = engine::math::horizontal(destPos - _cachedPos);
  const float len = glm::length(d);
  if (len > 1.0f) d /= len;  // nearer than 1 the push weakens with the distance
  accelerate(d, a, 1.2f, _maxSpeed, _prevSpeed, _prevMoveDir, _moveVelocity);
}

// dir is used as given, so it should be flat and of unit length.
void UnitACS::AcellFor(Vec3 dir) {
  const float a = 28.0f * engine::Time::deltaTime();
  accelerate(dir, a, 1.0f, _maxSpeed, _prevSpeed, _prevMoveDir, _moveVelocity);
}

void UnitACS::MoveTo(Vec3 destPos, float speed) {
  Vec3 d = engine::math::horizontal(destPos - _cachedPos);
  const float len = glm::length(d);
  // At speed 5.5, a target 0.2 away gives 1.1. Skipping the division also covers a distance of 0.
  if (len > 0.26f) d /= len;  // the last 0.26 units slow down in proportion
  _moveVelocity = d * speed;
}

void UnitACS::MoveFor(Vec3 dir, float speed) {
  _moveVelocity = dir * speed;
  // Recorded so that a following AcellFor or AcellTo carries on from this motion.
  _prevMoveDir = dir;
  _prevSpeed = speed;
}

void UnitACS::StopMove() {
  _moveVelocity = Vec3(0.0f);
  _prevSpeed = 0.0f;
  _prevMoveDir = Vec3(0.0f);
}

// Home is a circle of radius 1, so the unit stops at its edge, not at the exact point.
bool UnitACS::MoveToOriginPos(engine::Transform* unitBody) {
  const Vec3 d = engine::math::horizontal(_originPos - _cachedPos);
  if (engine::math::sqrLength(d) > 1.0f) {
    const engine::Quat look = engine::math::lookRotation(d, Vec3(0, 1, 0));
    if (unitBody) {
      unitBody->setRotation(look);
      _cachedForward = unitBody->forward();
    } else {
      _cachedForward = engine::math::forwardOf(look);
    }
    AcellFor(_cachedForward);
    _prevSpeed = _maxSpeed;  // from the next frame on it runs home at full speed
    return false;
  }
  StopMove();
  if (_cachedForward.z > -1.0f) {
    _cachedForward = Vec3(0.0f, 0.0f, -1.0f);
    if (unitBody) unitBody->setRotation(engine::math::lookRotation(_cachedForward, Vec3(0, 1, 0)));
  }
  return false;
}

// A ball at x = 2, z = 10 going along (0.6, 0, 0.8) crosses z = 18 at x = 2 + 0.6 * 8 / 0.8 = 8.
// If it falls short, starts past the line or does not move up the pitch, isValid stays false and
// xz holds the ball's own x.
UnitACS::booleanFloat UnitACS::FindUpDirPassPosX(Vec3 ballPos, float ballDestPosZ, Vec3 dir,
                                                 float linePosZ) const {
  booleanFloat result(ballPos.x);
  if (ballPos.z < linePosZ && ballDestPosZ >= linePosZ && dir.z > 0.001f) {
    result.xz = ballPos.x + dir.x * std::abs(linePosZ - ballPos.z) / dir.z;
    result.isValid = true;
  }
  return result;
}

Vec3 UnitACS::CatchPointAt(float forwardDist, float y) const {
  Vec3 p = _cachedPos + _cachedForward * forwardDist;
  p.y = y;
  return p;
}
