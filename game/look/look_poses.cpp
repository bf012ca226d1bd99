#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

#include "game/look/look_data.h"

using engine::Mat4;
using engine::Pose;
using engine::Vec3;

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

Pose run(float t) { return engine::gaitPose(t, 0.12f, 4.4f, 8.0f, 0.7f); }
Pose move(float t) { return engine::gaitPose(t, 0.06f, 3.2f, 4.0f, 0.45f); }

Pose sliding(float t) {
  // Leans back and drops toward the ground within a fifth of a second, feet first.
  float k = std::min(t / 0.2f, 1.0f);
  Pose p;
  p.body = glm::translate(Mat4(1.0f), Vec3(0.0f, -0.05f * k, 0.25f * k)) *
           glm::rotate(Mat4(1.0f), glm::radians(-55.0f * k), Vec3(1, 0, 0));
  p.limbSwing = 0.5f * k;
  return p;
}

Pose orcIdle(float t) {
  // Idle: slow breathing.
  float b = std::sin(kTau * 0.7f * t);
  Pose p;
  p.body = glm::scale(Mat4(1.0f), Vec3(1.0f + 0.015f * b, 1.0f + 0.03f * b, 1.0f + 0.015f * b));
  return p;
}

Pose standing(float t) {
  // Standing: a slow breath and arms hanging a little apart.
  float b = std::sin(kTau * 0.5f * t);
  Pose p;
  p.body = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.012f * b, 0.0f));
  return p;
}

Pose cheer(float t) {
  // Jumps on the spot, arms up and waving, knees tucked at the top of each jump.
  constexpr float kJump = 0.6f;  // seconds a jump
  const float up = std::abs(std::sin(std::numbers::pi_v<float> * t / kJump));
  Pose p;
  p.body = glm::translate(Mat4(1.0f), Vec3(0.0f, 0.45f * up, 0.0f));
  const float wave = 0.25f * std::sin(kTau * 2.0f * t);
  p.limb[Pose::ArmL] = 2.7f + wave;
  p.limb[Pose::ArmR] = 2.7f - wave;
  p.limb[Pose::LegL] = 0.35f * up;
  p.limb[Pose::LegR] = 0.35f * up;
  return p;
}

// The right leg draws back, then strikes through and comes back down; the left arm swings
// against it for balance. 0.45 s in all.
constexpr float kKickLength = 0.45f;
Pose kick(float t) {
  Pose p;
  float k = t / kKickLength;
  float leg = k < 0.35f ? -0.9f * (k / 0.35f) : -0.9f + 2.3f * std::sin((k - 0.35f) / 0.65f * 1.5708f);
  if (k > 0.75f) leg *= (1.0f - k) / 0.25f;
  p.limb[Pose::LegR] = leg;
  p.limb[Pose::ArmL] = 0.6f * leg;
  p.limb[Pose::ArmR] = -0.3f * leg;
  p.body = glm::rotate(Mat4(1.0f), glm::radians(-6.0f * std::sin(k * 3.1416f)), Vec3(1, 0, 0));
  return p;
}

constexpr engine::PoseState kStates[] = {
    {"C_Run", &run},       {"UnitMove", &move}, {"UnitSliding", &sliding},
    {"OrcUnit", &orcIdle}, {"Idle", &standing}, {"Cheer", &cheer},
};
constexpr engine::PoseGesture kGestures[] = {{"Kick", &kick, kKickLength}};

}  // namespace

engine::PoseTable lookPoses() { return {kStates, kGestures}; }

void installLookData() {
  engine::setPoseTable(lookPoses());
  engine::addPictureRecipes(lookPictures());
}
