#include "game/playscreen/fps_counter.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui.h"

void FPSCounterScript::start() { timeleft = updateInterval; }

void FPSCounterScript::update() {
  const float dt = engine::Time::deltaTime();
  // A paused frame has no scaled time: its rate would be 0 / 0, and the pause would never end
  // the interval anyway. Such frames are left out.
  if (dt <= 0.0f) return;
  timeleft -= dt;
  accum += engine::Time::timeScale() / dt;
  frames += 1;
  if (timeleft > 0.0f) return;
  if (engine::UiText* text = gameObject().getComponent<engine::UiText>()) {
    char line[32];
    std::snprintf(line, sizeof line, "%.2f FPS", static_cast<double>(accum / static_cast<float>(frames)));
    text->text = line;
  }
  timeleft = updateInterval;
  accum = 0.0f;
  frames = 0;
}
