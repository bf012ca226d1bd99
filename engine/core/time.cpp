/*
 * Each frame's time goes into a double sum and a float clock, and the float is replaced once the
 * two part by more than kDrift; the static getters read the current World's state.
 */
#include "engine/core/time.h"

#include "engine/core/world.h"

namespace engine {

namespace {
// With an exact time of 10.0, a sum of 10.0005 stays and 10.002 becomes 10.0.
float follow(float sum, double exact) {
  const double drift = static_cast<double>(sum) - exact;
  return drift > TimeState::kDrift || drift < -TimeState::kDrift ? static_cast<float>(exact) : sum;
}
}  // namespace

void TimeState::advance(float dt) {
  unscaledDeltaTime = dt;
  exactUnscaledTime += static_cast<double>(dt);
  unscaledTime = follow(unscaledTime + dt, exactUnscaledTime);
  deltaTime = dt * timeScale;
  exactTime += static_cast<double>(deltaTime);
  time = follow(time + deltaTime, exactTime);
}

static TimeState& ts() { return World::current().time(); }

float Time::time() { return ts().time; }
float Time::unscaledTime() { return ts().unscaledTime; }
float Time::deltaTime() {
  const TimeState& t = ts();
  if (t.inFixedStep) return t.timeScale > 0.0f ? t.fixedDeltaTime : 0.0f;
  return t.deltaTime;
}
float Time::unscaledDeltaTime() { return ts().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return ts().fixedDeltaTime; }
float Time::timeScale() { return ts().timeScale; }
// A negative scale becomes 0, which pauses game time.
void Time::setTimeScale(float s) { ts().timeScale = s < 0.0f ? 0.0f : s; }
long Time::frameCount() { return ts().frameCount; }

}  // namespace engine
