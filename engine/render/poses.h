#pragma once
// Procedural poses for the animation states the units play. A pose is a body transform in the
// animated object's own frame, plus a swing angle for limbs (objects under it whose name holds
// "leg" or "arm"). Unknown states give the rest pose.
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

// `t` is seconds since the state started (already multiplied by the animator's speed).
Pose animationPose(std::string_view state, float t);

// A one-off move over the state's pose; `done` is set once it is over (t past its length).
// Unknown gestures are over at once.
Pose gesturePose(std::string_view gesture, float t, bool& done);

}  // namespace engine
