/*
 * Only local values are stored; world values are worked out on each call through the parent chain,
 * and the world setters convert back to local. With nothing cached, a parent's move needs no
 * update of its children. setParent changes the parent pointer and the parents' child lists
 * together, so walks up and down agree.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {

Vec3 Transform::parentedPosition() const { return parent_->transformPoint(localPosition_); }

void Transform::setPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
  watchable_.changed();
}

Quat Transform::parentedRotation() const { return parent_->rotation() * localRotation_; }

void Transform::setRotation(Quat q) {
  // Solves parent * local = q for local; normalizing restores unit length after rounding in the
  // inverse and product.
  localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
  watchable_.changed();
}

Vec3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  // Multiplied axis by axis with rotation left out: (2, 1, 1) over (3, 1, 1) gives (6, 1, 1).
  return parent_->lossyScale() * localScale_;
}

void Transform::lookAt(Vec3 worldPoint) { setRotation(math::lookRotation(worldPoint - position())); }

Mat4 Transform::localToWorld() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}

Vec3 Transform::transformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  // Only worth working out when it is kept (an object being removed leaves its parent this way).
  Vec3 wp{0.0f};
  Quat wr{1.0f, 0.0f, 0.0f, 0.0f};
  if (worldPositionStays) {
    // Read before the link changes, as both go through parent_.
    wp = position();
    wr = rotation();
  }
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  // Under a hidden parent this object reads as hidden from now on (and shown under a shown one).
  owner_->refreshActive();
  watchable_.changed();
  if (worldPositionStays) {
    setPosition(wp);
    setRotation(wr);
  }
}

void Transform::setAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  auto it = std::find(s.begin(), s.end(), this);
  // The others keep their order: moving a in a, b, c gives b, c, a.
  if (it != s.end()) std::rotate(it, it + 1, s.end());
}

Transform* Transform::find(std::string_view childName) const {
  for (Transform* c : children_)
    if (c->gameObject().name() == childName) return c;
  return nullptr;
}

}  // namespace engine
