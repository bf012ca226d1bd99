#pragma once
// Non-owning reference to a scene object or one of its components that never dangles:
// once the object is removed the reference reads as missing (nullptr).
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

inline ObjectId objectIdOf(const GameObject& g) { return g.id(); }
inline ObjectId objectIdOf(const Component& c) { return c.gameObject().id(); }
inline ObjectId objectIdOf(const Transform& t) { return t.gameObject().id(); }

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) id_ = objectIdOf(*p);
  }
  Ref(T& p) : Ref(&p) {}

  T* get() const { return (ptr_ && World::isAlive(id_)) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    id_ = {};
  }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_{};
};

}  // namespace engine
