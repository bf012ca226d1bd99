#pragma once
#include "engine/core/transform.h"

namespace engine {

class GameObject;

// Anything attached to a scene object. The object owns its components.
class Component {
 public:
  virtual ~Component() = default;
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
};

}  // namespace engine
