#pragma once
// The ball's shadow object. The renderer draws a blob shadow under the ball on its own, so the
// update hook is kept for scenes that call it and has nothing to do.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

class zzz_BallShadowCS : public engine::Behaviour {
 public:
  void awake() override;
  void onDestroy() override;
  void UpdateShadow(engine::Vec3 ballBottomPos);

 private:
  engine::Ref<engine::Transform> _itsT;
};
