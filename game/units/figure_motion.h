#pragma once
// Drives a player figure's animation from what its unit does, for the eye only: the run eases
// down to a stand when the unit stops, and a kick swings the right leg. It reads the unit and
// never writes to it, so the play is the same with or without it.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/render_components.h"
#include "game/units/unit_a.h"

class FigureMotionCS : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> an_anim;
  engine::Ref<UnitACS> cs_unit;
  // The speed at which the run shows in full.
  float fullRunSpeed = 6.0f;

  void start() override;
  void lateUpdate() override;

 private:
  engine::Vec3 _lastPos{0.0f};
  bool _wasAiming = false;
};
