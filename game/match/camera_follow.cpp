#include "game/match/camera_follow.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"

using engine::Vec3;

void CameraFollowCS::awake() {
  _itsT = &transform();
  if (engine::Transform* target = tr_target.get())
    _offsetWithPlayerPos = transform().position() - target->position();
}

void CameraFollowCS::lateUpdate() {
  engine::Transform* self = _itsT.get();
  engine::Transform* target = tr_target.get();
  if (!self || !target) return;
  // The same fraction every frame, from the fixed step: the ease does not depend on frame time.
  const float t = 5.0f * engine::Time::fixedDeltaTime();
  const Vec3 here = self->position();
  const Vec3 aim = target->position();
  const float x = engine::math::lerp(here.x, aim.x * FOLLOW_PERCENT_X, t);
  const float z = engine::math::lerp(here.z, aim.z + _offsetWithPlayerPos.z, t);
  self->setPosition(Vec3(x, here.y, z));
}

void CameraFollowCS::onDestroy() { _itsT.reset(); }
