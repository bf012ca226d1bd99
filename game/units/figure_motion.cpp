#include "game/units/figure_motion.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

void FigureMotionCS::start() {
  if (UnitACS* unit = cs_unit.get()) _lastPos = unit->transform().position();
}

void FigureMotionCS::lateUpdate() {
  engine::Animator* anim = an_anim.get();
  UnitACS* unit = cs_unit.get();
  if (!anim || !unit) return;
  const float dt = engine::Time::deltaTime();
  const engine::Vec3 pos = unit->transform().position();
  // A cheer shows in full whether the unit still moves or not.
  if (anim->currentState() == "Cheer") {
    anim->amount = 1.0f;
    _lastPos = pos;
    return;
  }
  if (dt > 0.0f) {
    engine::Vec3 step = pos - _lastPos;
    step.y = 0.0f;
    const float speed = glm::length(step) / dt;
    const float target = std::clamp(speed / fullRunSpeed, 0.0f, 1.0f);
    // Eased so a one-frame stop does not freeze the stride.
    anim->amount += (target - anim->amount) * std::min(1.0f, 8.0f * dt);
  }
  _lastPos = pos;
  // The kick is the frame the unit leaves its aimed turn.
  const bool aiming = unit->subBehaviour() == UnitACS::BehaviourType::RotatedToKick;
  if (_wasAiming && !aiming) anim->playGesture("Kick");
  _wasAiming = aiming;
}
