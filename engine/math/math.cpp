/*
 * Turns directions and angles into rotations, blends rotations, and steps values toward a target
 * by a bounded amount. The functions keep no state. Near-zero lengths mostly get a fixed fallback
 * before a division, and cosines are limited before acos, since rounding can carry them past 1 and
 * give NaN.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

Vec3 normalized(Vec3 v) {
  float len = length(v);
  if (len < kZeroLength) return Vec3(0.0f);
  return v / len;
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = normalized(forward);
  if (isZero(f)) return identity();
  // The order matters: up +y and forward +z give right +x. Swapped, the columns would form a
  // mirrored basis, which no quaternion can represent.
  Vec3 r = glm::cross(up, f);
  if (length(r) < kZeroLength) {
    // Looking straight along up: pick any right that is perpendicular.
    r = glm::cross(Vec3(0, 0, 1), f);
    if (length(r) < kZeroLength) r = Vec3(1, 0, 0);
  }
  r = glm::normalize(r);
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quat euler(float xDeg, float yDeg, float zDeg) {
  Quat qx = glm::angleAxis(glm::radians(xDeg), Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(glm::radians(yDeg), Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(glm::radians(zDeg), Vec3(0, 0, 1));
  return qy * qx * qz;
}

float yawDegrees(const Quat& q) {
  Vec3 f = forwardOf(q);
  float deg = glm::degrees(std::atan2(f.x, f.z));
  if (deg < 0) deg += 360.0f;
  return deg;
}

Vec3 rotateTowards(Vec3 current, Vec3 target, float maxRadians, float maxLengthDelta) {
  float lc = length(current);
  float lt = length(target);
  // A zero vector has no direction to turn, so this moves in a straight line; with maxLengthDelta
  // 0, current stays put.
  if (lc < kZeroLength || lt < kZeroLength) return moveTowards(current, target, maxLengthDelta);
  Vec3 a = current / lc;
  Vec3 b = target / lt;
  float dot = std::clamp(glm::dot(a, b), -1.0f, 1.0f);
  float angle = std::acos(dot);
  float newLen = moveTowards(lc, lt, maxLengthDelta);
  if (angle <= maxRadians || angle < 1e-6f) return b * newLen;
  // Axis of the turn; for opposite vectors pick one perpendicular to a (prefer about +y).
  Vec3 axis = glm::cross(a, b);
  if (length(axis) < 1e-6f) {
    // Turn about the up axis where possible so horizontal vectors stay horizontal.
    axis = Vec3(0, 1, 0) - a * a.y;
    if (length(axis) < 1e-6f) axis = glm::cross(a, Vec3(1, 0, 0));
  }
  axis = glm::normalize(axis);
  Vec3 turned = glm::angleAxis(maxRadians, axis) * a;
  // From (0,0,2) toward (3,0,0) with 30 degrees and a length delta of 0.5, the result is about
  // (1.25, 0, 2.17), length 2.5.
  return glm::normalize(turned) * newLen;
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
  t = clamp01(t);
  // q and -q are the same rotation; flipping b's sign avoids the long way round.
  Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
  Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
  float len = std::sqrt(glm::dot(r, r));
  if (len < 1e-12f) return identity();
  return Quat(r.w / len, r.x / len, r.y / len, r.z / len);
}

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

float angleDegrees(const Quat& a, const Quat& b) {
  float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  // The dot product gives the cosine of half the angle, hence the doubling. Near 1, a single
  // rounding step would already read as about 0.04 degrees, so it counts as 0.
  return d > 1.0f - 1e-7f ? 0.0f : glm::degrees(std::acos(d) * 2.0f);
}

float angleDegrees(Vec3 a, Vec3 b) {
  float la = length(a), lb = length(b);
  if (la < kZeroLength || lb < kZeroLength) return 0.0f;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}

float moveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
  Vec3 d = target - current;
  float len = length(d);
  // The zero check matters when maxDelta is negative, where d / len would otherwise be 0 / 0.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine::math
