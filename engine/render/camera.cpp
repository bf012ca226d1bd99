/*
 * Turns a camera's transform and lens settings into matrices and screen mappings. viewWindow gives
 * the window seen at distance 1 ahead; the projection matrix, the pick ray and the point
 * projection rest on it, so what is drawn and what is picked agree. Screen y counts upward from
 * the bottom edge, and a screen size of zero or less counts as 1.
 */
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/render/render_components.h"

namespace engine {

void Camera::awake() {}
void Camera::onDestroy() {}

Camera* Camera::main() {
  World* w = World::currentOrNull();
  return w ? w->listedFirst<Camera>("MainCamera") : nullptr;
}

// The game's camera looks along its +z; OpenGL's eye looks down -z. Mirroring z turns one
// into the other and also flips handedness, which matches the game's left-handed world.
Mat4 Camera::viewMatrix() const {
  Mat4 world = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
  Mat4 flip = glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
  return flip * glm::inverse(world);
}

// With t = 0.5, holdWidthBelowAspect 1.6 and an aspect of 0.8, the half width stays 0.8 and the
// half height grows from 0.5 to 1. An extraHeightBelow of 1 then puts the centre at -0.5, a window
// from -1.5 to 0.5: the top edge stays and the extra height goes below. 0.5 shares it evenly.
Camera::ViewWindow Camera::viewWindow(float aspect) const {
  if (aspect <= 0.0f) aspect = 1.0f;
  const float t = std::tan(glm::radians(fieldOfViewDeg) * 0.5f);
  if (holdWidthBelowAspect <= 0.0f || aspect >= holdWidthBelowAspect) return {t * aspect, t, 0.0f};
  const float half = t * holdWidthBelowAspect / aspect;
  const float below = std::clamp(extraHeightBelow, 0.0f, 1.0f);
  return {t * holdWidthBelowAspect, half, (half - t) * (1.0f - 2.0f * below)};
}

Mat4 Camera::projectionMatrix(float aspect) const {
  const ViewWindow v = viewWindow(aspect);
  if (v.centreY == 0.0f && holdWidthBelowAspect <= 0.0f)
    return glm::perspective(glm::radians(fieldOfViewDeg), aspect, nearPlane, farPlane);
  const float n = nearPlane;
  return glm::frustum(-v.halfWidth * n, v.halfWidth * n, (v.centreY - v.halfHeight) * n,
                      (v.centreY + v.halfHeight) * n, n, farPlane);
}

Camera::Ray Camera::screenPointToRay(Vec2 screen, int screenW, int screenH) const {
  float w = static_cast<float>(screenW > 0 ? screenW : 1);
  float h = static_cast<float>(screenH > 0 ? screenH : 1);
  float ndcX = screen.x / w * 2.0f - 1.0f;
  float ndcY = screen.y / h * 2.0f - 1.0f;
  const ViewWindow v = viewWindow(w / h);
  // In the camera's own frame: +z ahead, +x right, +y up.
  Vec3 local(ndcX * v.halfWidth, v.centreY + ndcY * v.halfHeight, 1.0f);
  Quat r = transform().rotation();
  Vec3 dir = glm::normalize(r * local);
  // A slanted ray reaches the near plane after nearPlane / cos(angle): 60 degrees off the axis
  // with a near plane of 0.3, it starts 0.6 out.
  Vec3 origin = transform().position() + dir * (nearPlane / glm::dot(dir, r * Vec3(0, 0, 1)));
  return {origin, dir};
}

Camera::ScreenProjection Camera::screenProjection(int screenW, int screenH) const {
  const float w = static_cast<float>(screenW > 0 ? screenW : 1);
  const float h = static_cast<float>(screenH > 0 ? screenH : 1);
  const ViewWindow v = viewWindow(w / h);
  return {glm::inverse(transform().rotation()),
          transform().position(),
          w,
          h,
          v.halfWidth,
          v.halfHeight,
          v.centreY};
}

Vec3 Camera::ScreenProjection::toScreen(Vec3 world) const {
  const Vec3 local = inverseRotation * (world - position);
  // At or behind the eye the divisions below would blow up or mirror the point, so callers must
  // look at z before using x and y.
  if (local.z <= 1e-6f) return {-1.0f, -1.0f, local.z};
  const float ndcX = local.x / (local.z * halfWidth);
  const float ndcY = (local.y / local.z - centreY) / halfHeight;
  return {(ndcX + 1.0f) * 0.5f * w, (ndcY + 1.0f) * 0.5f * h, local.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world, int screenW, int screenH) const {
  return screenProjection(screenW, screenH).toScreen(world);
}

}  // namespace engine
