#pragma once
// Placement of a scene object: local position, rotation and scale under an optional parent.
#include <string_view>
#include <vector>

#include "engine/core/change_watch.h"
#include "engine/math/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Inline for objects without a parent: the physics world reads every body's placement each step.
  Vec3 position() const { return parent_ ? parentedPosition() : localPosition_; }
  void setPosition(Vec3 worldPos);
  Quat rotation() const { return parent_ ? parentedRotation() : localRotation_; }
  void setRotation(Quat worldRot);
  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    watchable_.changed();
  }
  Quat localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q;
    watchable_.changed();
  }
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    watchable_.changed();
  }
  Vec3 lossyScale() const;

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  void lookAt(Vec3 worldPoint);

  // World matrix (translation * rotation * scale, up the parent chain).
  Mat4 localToWorld() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

  Transform* parent() const { return parent_; }
  // Keeps the world placement when worldPositionStays (scale is kept local).
  void setParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  // Moves this one to the end of its parent's children (drawn last, so on top of its siblings).
  void setAsLastSibling();
  Transform* find(std::string_view childName) const;  // direct child by name

  // A watch of this placement hears of every set of it (local or world, and a new parent), not
  // of its parents' moves.
  ChangeHooks& changeHooks() { return watchable_.changeHooks(); }

 private:
  Vec3 parentedPosition() const;
  Quat parentedRotation() const;

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  Watchable watchable_;
};

}  // namespace engine
