#pragma once
#include <cstdint>
#include <typeinfo>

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
  // What the draw backends make of it (0: nothing), from its class's `kDrawKind`, set when it
  // is attached: the scene walk of every frame switches on it instead of trying one
  // dynamic_cast after another on every component.
  uint8_t drawKind() const { return drawKind_; }

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
  // Its own class, set when it is attached: a look-up of that class (or of a final one) needs no
  // dynamic_cast, which walks the class tree and compares type names on every miss.
  const std::type_info* type_ = nullptr;
  uint8_t drawKind_ = 0;
};

}  // namespace engine
