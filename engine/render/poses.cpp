#include "engine/render/poses.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

namespace engine {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A gait: bob height (one bounce per step), step rate, forward lean and limb swing.
Pose gait(float t, float bob, float stepsPerSecond, float leanDeg, float swing) {
  float phase = kTau * stepsPerSecond * 0.5f * t;  // a stride is two steps
  Pose p;
  p.body = glm::translate(Mat4(1.0f), Vec3(0.0f, bob * std::abs(std::sin(phase)), 0.0f)) *
           glm::rotate(Mat4(1.0f), glm::radians(leanDeg), Vec3(1, 0, 0));
  p.limbSwing = swing * std::sin(phase);
  return p;
}
}  // namespace

Pose animationPose(std::string_view state, float t) {
  t = std::max(t, 0.0f);
  if (state == "C_Run") return gait(t, 0.12f, 4.4f, 8.0f, 0.7f);
  if (state == "UnitMove") return gait(t, 0.06f, 3.2f, 4.0f, 0.45f);
  if (state == "UnitSliding") {
    // Leans back and drops toward the ground within a fifth of a second, feet first.
    float k = std::min(t / 0.2f, 1.0f);
    Pose p;
    p.body = glm::translate(Mat4(1.0f), Vec3(0.0f, -0.05f * k, 0.25f * k)) *
             glm::rotate(Mat4(1.0f), glm::radians(-55.0f * k), Vec3(1, 0, 0));
    p.limbSwing = 0.5f * k;
    return p;
  }
  if (state == "OrcUnit") {
    // Idle: slow breathing.
    float b = std::sin(kTau * 0.7f * t);
    Pose p;
    p.body = glm::scale(Mat4(1.0f), Vec3(1.0f + 0.015f * b, 1.0f + 0.03f * b, 1.0f + 0.015f * b));
    return p;
  }
  if (state == "Idle") {
    // Standing: a slow breath and arms hanging a little apart.
    float b = std::sin(kTau * 0.5f * t);
    Pose p;
    p.body = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.012f * b, 0.0f));
    return p;
  }
  return {};
}

Pose gesturePose(std::string_view gesture, float t, bool& done) {
  t = std::max(t, 0.0f);
  Pose p;
  if (gesture == "Kick") {
    // The right leg draws back, then strikes through and comes back down; the left arm
    // swings against it for balance. 0.45 s in all.
    constexpr float kLength = 0.45f;
    done = t >= kLength;
    if (done) return p;
    float k = t / kLength;
    float leg = k < 0.35f ? -0.9f * (k / 0.35f) : -0.9f + 2.3f * std::sin((k - 0.35f) / 0.65f * 1.5708f);
    if (k > 0.75f) leg *= (1.0f - k) / 0.25f;
    p.limb[Pose::LegR] = leg;
    p.limb[Pose::ArmL] = 0.6f * leg;
    p.limb[Pose::ArmR] = -0.3f * leg;
    p.body = glm::rotate(Mat4(1.0f), glm::radians(-6.0f * std::sin(k * 3.1416f)), Vec3(1, 0, 0));
    return p;
  }
  done = true;
  return p;
}

}  // namespace engine
