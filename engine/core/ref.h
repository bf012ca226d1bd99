#pragma once
// Non-owning reference to a scene object or one of its components that never dangles:
// once the object is removed the reference reads as missing (nullptr). It belongs to the world
// its object was made in and resolves only while that world is the current one: in any other
// world the same id could name an unrelated object. Resolving is O(1).
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

inline ObjectId objectIdOf(const GameObject& g) { return g.id(); }
inline ObjectId objectIdOf(const Component& c) { return c.gameObject().id(); }
inline ObjectId objectIdOf(const Transform& t) { return t.gameObject().id(); }
inline World& worldOf(const GameObject& g) { return g.world(); }
inline World& worldOf(const Component& c) { return c.gameObject().world(); }
inline World& worldOf(const Transform& t) { return t.gameObject().world(); }

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) {
      id_ = objectIdOf(*p);
      world_ = worldOf(*p).serial();
    }
  }
  Ref(T& p) : Ref(&p) {}

  T* get() const {
    if (!ptr_) return nullptr;
    const World* w = World::currentOrNull();
    return w && w->serial() == world_ && w->isAlive(id_) ? ptr_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    id_ = {};
    world_ = 0;
  }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_{};
  uint32_t world_ = 0;  // serial of the world that made the object; 0 for none
};

}  // namespace engine
