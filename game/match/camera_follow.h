#pragma once
// The following camera: after every frame's updates it eases toward its target, keeping its own
// height and its start distance along z, and follows only a quarter of the target's sideways
// position so the pitch stays in view.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

class CameraFollowCS : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> tr_target;  // set in the scene; normally the ball

  void awake() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  friend struct CameraFollowCSTestAccess;
  static constexpr float FOLLOW_PERCENT_X = 0.25f;
  engine::Ref<engine::Transform> _itsT;
  engine::Vec3 _offsetWithPlayerPos{0.0f};
};
