#pragma once
// A diagnostic frame-rate label: every half second the text control on the same object shows
// the average frame rate of the frames since, as "59.94 FPS".
#include <cstdint>

#include "engine/core/behaviour.h"

class FPSCounterScript : public engine::Behaviour {
 public:
  int32_t frames = 0;  // frames counted since the label was last written

  void start() override;
  void update() override;

 private:
  float updateInterval = 0.5f;
  float accum = 0.0f;  // sum of the counted frames' rates
  float timeleft = 0.0f;
};
