#pragma once
// Procedural poses for the animation states an animator plays. A pose is a body transform in the
// animated object's own frame, plus a swing angle for limbs (objects under it whose name holds
// "leg" or "arm"). The states and one-off gestures are the game's: it hands in their table at
// set-up (setPoseTable). States not in the table give the rest pose.
#include <span>
#include <string_view>

#include "engine/math/math.h"

namespace engine {

struct Pose {
  Mat4 body{1.0f};
  float limbSwing = 0.0f;  // radians about the limb's own x axis; left and right, arms and legs alternate
  // Extra swing of one limb (radians, positive swings it forward), for moves that are not a gait.
  enum Limb { ArmL, ArmR, LegL, LegR, LimbCount };
  float limb[LimbCount] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// A state's pose `t` seconds after it started (t >= 0).
using PoseFunction = Pose (*)(float t);

struct PoseState {
  std::string_view name;
  PoseFunction pose;
};
// A one-off move over the state's pose, over after `length` seconds.
struct PoseGesture {
  std::string_view name;
  PoseFunction pose;
  float length;
};
struct PoseTable {
  std::span<const PoseState> states;
  std::span<const PoseGesture> gestures;
};
// The table must live as long as the run (static data); a later call replaces it.
void setPoseTable(PoseTable table);

// `t` is seconds since the state started (already multiplied by the animator's speed).
Pose animationPose(std::string_view state, float t);

// A one-off move over the state's pose; `done` is set once it is over (t past its length).
// Unknown gestures are over at once.
Pose gesturePose(std::string_view gesture, float t, bool& done);

// A gait: bob height (one bounce per step), step rate, forward lean and limb swing.
Pose gaitPose(float t, float bob, float stepsPerSecond, float leanDeg, float swing);

}  // namespace engine
