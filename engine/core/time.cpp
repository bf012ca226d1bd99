/*
 * Static reads of the current World's clock, so a World must be current, and a scale set here
 * belongs to that World alone.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {

static TimeState& ts() { return World::current().time(); }

float Time::time() { return ts().time; }
float Time::unscaledTime() { return ts().unscaledTime; }
float Time::deltaTime() {
  const TimeState& t = ts();
  // At scale 0.5 a step still reports the full 0.02; slower time means fewer steps, not shorter
  // ones.
  if (t.inFixedStep) return t.timeScale > 0.0f ? t.fixedDeltaTime : 0.0f;
  return t.deltaTime;
}
float Time::unscaledDeltaTime() { return ts().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return ts().fixedDeltaTime; }
float Time::timeScale() { return ts().timeScale; }
void Time::setTimeScale(float s) { ts().timeScale = s < 0.0f ? 0.0f : s; }
long Time::frameCount() { return ts().frameCount; }

}  // namespace engine
