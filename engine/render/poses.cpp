/*
 * Looks up a pose function by name in one shared table and calls it with the elapsed time. Until
 * setPoseTable has filled that table, every state gives the rest pose and every gesture is over at
 * once.
 */
#include "engine/render/poses.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

namespace engine {

namespace {
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

PoseTable g_table;
}  // namespace

void setPoseTable(PoseTable table) { g_table = table; }

Pose gaitPose(float t, float bob, float stepsPerSecond, float leanDeg, float swing) {
  // At 2 steps a second the phase gains pi every 0.5 s: one bounce, half a limb swing.
  float phase = kTau * stepsPerSecond * 0.5f * t;  // a stride is two steps
  Pose p;
  p.body = glm::translate(Mat4(1.0f), Vec3(0.0f, bob * std::abs(std::sin(phase)), 0.0f)) *
           glm::rotate(Mat4(1.0f), glm::radians(leanDeg), Vec3(1, 0, 0));
  p.limbSwing = swing * std::sin(phase);
  return p;
}

Pose animationPose(std::string_view state, float t) {
  t = std::max(t, 0.0f);
  for (const PoseState& s : g_table.states)
    if (s.name == state) return s.pose(t);
  return {};
}

Pose gesturePose(std::string_view gesture, float t, bool& done) {
  t = std::max(t, 0.0f);
  for (const PoseGesture& g : g_table.gestures)
    if (g.name == gesture) {
      // The length itself already counts as over.
      done = t >= g.length;
      return done ? Pose{} : g.pose(t);
    }
  done = true;
  return {};
}

}  // namespace engine
