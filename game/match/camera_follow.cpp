#include "game/match/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/render_components.h"

using engine::Vec3;

float CameraFollowCS::Tallness(float aspect) {
  // Written as a negation so that NaN is caught along with zero, which lateUpdate passes for a
  // screen without height; both give the wide pose.
  if (!(aspect > 0.0f)) return 0.0f;
  const float s = std::clamp((WIDE_ASPECT - aspect) / (WIDE_ASPECT - TALL_ASPECT), 0.0f, 1.0f);
  // Squared: screens a little narrower than 16:9 (4:3 tablets) stay close to the wide pose.
  return s * s;
}

void CameraFollowCS::awake() {
  _itsT = &transform();
  if (engine::Transform* target = tr_target.get())
    _offsetWithPlayerPos = transform().position() - target->position();
  _offsetZ = _offsetWithPlayerPos.z;
  _startY = transform().position().y;
  _startRot = transform().rotation();
  if (const auto* cam = gameObject().getComponent<engine::Camera>()) {
    _startFovDeg = cam->fieldOfViewDeg;
    _startExtraBelow = cam->extraHeightBelow;
  }
}

void CameraFollowCS::TakeShape(float aspect) {
  engine::Transform* self = _itsT.get();
  if (!self) return;
  const float s = Tallness(aspect);
  _aspect = aspect;
  _tallness = s;
  _followX = engine::math::lerp(FOLLOW_PERCENT_X, tall.followX, s);
  _offsetZ = engine::math::lerp(_offsetWithPlayerPos.z, -tall.back, s);
  const Vec3 here = self->position();
  const float targetY = _startY - _offsetWithPlayerPos.y;
  float y = engine::math::lerp(_startY, targetY + tall.height, s);
  engine::Quat rot = _startRot;
  float fov = _startFovDeg;
  if (s > 0.0f) {
    const Vec3 f = engine::math::forwardOf(_startRot);
    const float startPitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    const float pitch = engine::math::lerp(startPitch, glm::radians(tall.pitchDeg), s);
    rot = engine::math::lookRotation(Vec3(0.0f, -std::sin(pitch), std::cos(pitch)));
  } else {
    y = _startY;
  }
  self->setPosition(Vec3(here.x, y, here.z));
  self->setRotation(rot);
  // The view the camera holds across, blended as the pose is.
  if (auto* cam = gameObject().getComponent<engine::Camera>(); cam && cam->holdWidthBelowAspect > 0.0f) {
    if (s > 0.0f && tall.widthFovDeg > 0.0f) {
      const float held = cam->holdWidthBelowAspect;
      const float startWidth = 2.0f * std::atan(std::tan(glm::radians(_startFovDeg) * 0.5f) * held);
      const float width = engine::math::lerp(startWidth, glm::radians(tall.widthFovDeg), s);
      fov = glm::degrees(2.0f * std::atan(std::tan(width * 0.5f) / held));
    }
    cam->fieldOfViewDeg = fov;
    float below = engine::math::lerp(_startExtraBelow, tall.extraHeightBelow, s);
    // Taller still than 9:16, the view keeps the top edge it has at 9:16 and the extra height goes
    // below, so a long phone sees more of the ground behind the holder rather than more sky.
    if (aspect > 0.0f && aspect < TALL_ASPECT) {
      const float t = std::tan(glm::radians(fov) * 0.5f), held = cam->holdWidthBelowAspect;
      const float tallHalf = t * held / TALL_ASPECT, half = t * held / aspect;
      const float tallTop = (tallHalf - t) * (1.0f - 2.0f * below) + tallHalf;
      below = std::clamp(0.5f * (1.0f - (tallTop - half) / (half - t)), 0.0f, 1.0f);
    }
    cam->extraHeightBelow = below;
  }
}

void CameraFollowCS::CutTo(engine::Transform* target) {
  tr_target = target;
  _cut = target != nullptr;
}

void CameraFollowCS::lateUpdate() {
  engine::Transform* self = _itsT.get();
  engine::Transform* target = tr_target.get();
  if (!self || !target) return;
  if (tall.height > 0.0f) {
    const engine::Input& in = engine::Input::get();
    const float aspect = in.screenHeight() > 0
                             ? static_cast<float>(in.screenWidth()) / static_cast<float>(in.screenHeight())
                             : 0.0f;
    if (aspect != _aspect) {
      const float before = _tallness;
      TakeShape(aspect);
      // A new pose is taken at once rather than eased into: a tall screen starts framed.
      if (_tallness != before) {
        const Vec3 p = self->position();
        self->setPosition(Vec3(p.x, p.y, target->position().z + _offsetZ));
      }
    }
  }
  // The same fraction every frame, from the fixed step: the ease does not depend on frame time.
  const float t = _cut ? 1.0f : 5.0f * engine::Time::fixedDeltaTime();
  _cut = false;
  const Vec3 here = self->position();
  const Vec3 aim = target->position();
  const float x = engine::math::lerp(here.x, centreLineX + (aim.x - centreLineX) * _followX, t);
  const float z = engine::math::lerp(here.z, aim.z + _offsetZ, t);
  self->setPosition(Vec3(x, here.y, z));
}

void CameraFollowCS::onDestroy() { _itsT.reset(); }
