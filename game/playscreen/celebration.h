#pragma once
// A goal is cheered: from the frame the ball goes in, the player's units jump with their arms up
// (the figures' "Cheer" state) until the scene ends. Only drawn: it changes no unit's movement,
// and "Watch again" replays the cheer with the other animation states it recorded.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class BallCS;

class CelebrationCS : public engine::Behaviour {
 public:
  engine::Ref<BallCS> cs_ball;

  static constexpr const char* CHEER_STATE = "Cheer";

  void lateUpdate() override;
  bool celebrating() const { return _celebrating; }

 private:
  bool _ended = false;
  bool _celebrating = false;
};
