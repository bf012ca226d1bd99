#pragma once
// A short-lived effect removes its own object after F_lifeTime seconds of game time.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

class EffectDestroyCS : public engine::Behaviour {
 public:
  float F_lifeTime = 0.5f;

  void start() override { gameObject().world().remove(&gameObject(), F_lifeTime); }
};
