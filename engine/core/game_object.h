#pragma once
// A scene object: name, tag, shown/hidden, placement and components. Owned by the World.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/object_id.h"
#include "engine/core/transform.h"

namespace engine {

class World;

class GameObject {
 public:
  GameObject(World& world, ObjectId id, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  ObjectId id() const { return id_; }
  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  // Shown/hidden. A hidden object (or one under a hidden parent) gets no callbacks.
  void setActive(bool active);
  bool activeSelf() const { return active_; }
  // Kept up to date on show, hide and re-parent, so asking costs nothing.
  bool activeInHierarchy() const { return activeInHierarchy_; }

  // Components are set up first and woken (awake, then onEnable) when the object's set-up ends:
  // after a scene builder or a template's build, or World::flushAwake().
  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    if constexpr (requires { T::kDrawKind; }) ref.drawKind_ = T::kDrawKind;
    ref.type_ = &typeid(T);
    attach(std::move(c), phasesOf<T>());
    return ref;
  }
  // The first component that is a T. Asked every frame by marks and controls, so the common
  // cases skip dynamic_cast (which walks the class tree and compares type names): a component
  // of exactly class T is told by its type record, and for a final T (nothing derives from it)
  // no other component can be one.
  template <class T>
  T* getComponent() const {
    if constexpr (std::is_final_v<T>) {
      for (auto& c : components_)
        if (c->type_ == &typeid(T)) return static_cast<T*>(c.get());
      // Type records are one per program; should a shared library bring its own, the names
      // still match.
      for (auto& c : components_)
        if (!c->type_ || *c->type_ == typeid(T)) {
          if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
      return nullptr;
    } else {
      for (auto& c : components_) {
        if (c->type_ == &typeid(T)) return static_cast<T*>(c.get());
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
      }
      return nullptr;
    }
  }
  // This object first, then its children depth first (hidden ones too when includeHidden).
  template <class T>
  T* getComponentInChildren(bool includeHidden = false) const {
    if (!includeHidden && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->gameObject().getComponentInChildren<T>(includeHidden)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Survives scene loads (applies to the root object and everything under it).
  void keepAcrossLoads() { keep_ = true; }
  bool keptAcrossLoads() const;
  bool removalPending() const { return removePending_; }
  int restingBehaviours() const { return resting_; }

 private:
  friend class World;
  friend class Transform;
  void attach(std::unique_ptr<Component> c, uint8_t phases);
  void propagateActive(bool wasActive);
  // Recomputes the cached shown-in-hierarchy flag here and below after a show, hide or re-parent.
  void refreshActive();

  World* world_;
  ObjectId id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool activeInHierarchy_ = true;
  bool keep_ = false;
  bool removePending_ = false;
  bool destroying_ = false;
  uint16_t resting_ = 0;     // how many of its behaviours rest
  uint32_t orderIndex_ = 0;  // place in the world's creation-order list
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
