#pragma once
// The engine's clock. Game time is scaled (time scale 0 pauses); unscaled time is what the run
// loop fed in. Inside a physics step deltaTime() is the fixed step.
namespace engine {

struct TimeState {
  float time = 0.0f;          // game time, seconds
  float unscaledTime = 0.0f;  // simulated wall time, seconds
  float deltaTime = 0.0f;     // scaled frame time (0 while paused)
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float fixedAccumulator = 0.0f;
  int maxFixedStepsPerFrame = 8;  // a slow frame cannot make the physics spiral
  long frameCount = 0;
  bool inFixedStep = false;
  // > 0: the windowed loop advances every frame by exactly this, whatever its clock says, while a
  // scene needs the same frames as a headless run (a recorded play shown again).
  float forcedFrameTime = 0.0f;
};

class Time {
 public:
  static float time();
  static float unscaledTime();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  static void setTimeScale(float s);
  static long frameCount();
};

}  // namespace engine
