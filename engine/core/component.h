#pragma once
#include <cstdint>
#include <type_traits>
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
  // The class it was made as (null if it was not attached by addComponent).
  const std::type_info* exactType() const { return type_; }

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
  // Its own class, set when it is attached: a look-up of that class (or of a final one) needs no
  // dynamic_cast, which walks the class tree and compares type names on every miss.
  const std::type_info* type_ = nullptr;
  uint8_t drawKind_ = 0;
};

// The component as a T, as dynamic_cast would answer, without its walk of the class tree for a
// component made as exactly a T or, when T is final, for one made as anything else.
template <class T>
T* componentAs(Component* c) {
  if (!c) return nullptr;
  const std::type_info* type = c->exactType();
  if (type == &typeid(T)) return static_cast<T*>(c);
  // Type records are one per program; should a shared library bring its own, the names match.
  if constexpr (std::is_final_v<T>)
    if (type && *type != typeid(T)) return nullptr;
  return dynamic_cast<T*>(c);
}

}  // namespace engine
