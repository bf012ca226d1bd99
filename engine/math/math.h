#pragma once
// Vector and rotation helpers with the exact semantics the game relies on.
// Conventions: +z is forward, +y is up, smaller x is left (the game's world is left-handed in
// the sense that a +90 degree turn about +y takes +z forward to +x).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;  // glm order: w, x, y, z
using Mat4 = glm::mat4;

inline constexpr float kZeroLength = 1e-5f;  // shorter than this counts as the zero vector

namespace math {

inline Vec3 horizontal(Vec3 v) { return {v.x, 0.0f, v.z}; }
inline float sqrLength(Vec3 v) { return glm::dot(v, v); }
inline float length(Vec3 v) { return glm::length(v); }
inline bool isZero(Vec3 v) { return length(v) < kZeroLength; }
// Unit vector along v, or the zero vector when v is (nearly) zero.
Vec3 normalized(Vec3 v);

inline Quat identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }
// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));
// Rotation of `degrees` about each axis, applied z, then x, then y (yaw last).
Quat euler(float xDeg, float yDeg, float zDeg);
// Yaw in degrees of a rotation (angle of its forward about +y, 0 along +z, 90 along +x).
float yawDegrees(const Quat& q);
inline Vec3 forwardOf(const Quat& q) { return q * Vec3(0, 0, 1); }

// Turns `current` toward `target` by at most maxRadians, keeping the length of `current`
// (the length moves toward the target's by at most maxLengthDelta).
Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta = 0.0f);
// Linear interpolation with t clamped to [0, 1].
inline float lerp(float a, float b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
  t = glm::clamp(t, 0.0f, 1.0f);
  return a + (b - a) * t;
}
// Normalised linear interpolation of rotations, t clamped, taking the short way round.
Quat nlerp(const Quat& a, const Quat& b, float t);
Quat slerp(const Quat& a, const Quat& b, float t);
// Rotation angle between two rotations in degrees.
float angleDegrees(const Quat& a, const Quat& b);
// Angle between two vectors in degrees (0 when either is zero).
float angleDegrees(Vec3 a, Vec3 b);
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
float clamp01(float v);

}  // namespace math

// Axis-aligned screen rectangle: low edges inclusive, high edges exclusive.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

}  // namespace engine
