#pragma once
// The engine's clock. Game time is scaled (time scale 0 pauses); unscaled time is what the run
// loop fed in. Inside a physics step deltaTime() is the fixed step.
namespace engine {

struct TimeState {
  // The clocks themselves: sums of every frame's time in double, exact for a run of any length
  // (a float sum stops gaining a 1/60 s frame at about 2^19 s, six days).
  double exactTime = 0.0;          // game time, seconds
  double exactUnscaledTime = 0.0;  // simulated wall time, seconds
  // What everything reads: the float sums the clock always was, so a recorded play gives the same
  // values bit for bit, brought back to the exact clock whenever they drift more than kDrift from
  // it. Past 2^14 s (4.5 hours) a float's step is coarser than that: they are then the float
  // nearest the exact time, every frame.
  static constexpr double kDrift = 1e-3;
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

  // One frame of `dt` wall seconds at the current time scale.
  void advance(float dt);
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
