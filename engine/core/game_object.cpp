#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)), transform_(*this) {
  components_.reserve(4);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (!t->gameObject().active_) return false;
  return true;
}

bool GameObject::keptAcrossLoads() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().keep_;
}

void GameObject::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) world_->registerBehaviour(b);
}

void GameObject::setActive(bool active) {
  if (active == active_) return;
  bool was = activeInHierarchy();
  active_ = active;
  propagateActive(was);
  // Behaviours of an object shown for the first time wake now.
  if (active && activeInHierarchy()) world_->flushAwake();
}

// Sends onEnable/onDisable to every woken behaviour whose shown state changed.
void GameObject::propagateActive(bool wasActive) {
  bool now = activeInHierarchy();
  if (now == wasActive) return;
  for (auto& c : components_) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (!b || !b->awoken_ || !b->enabled_) continue;
    if (now)
      b->onEnable();
    else
      b->onDisable();
  }
  for (Transform* child : transform_.children()) {
    GameObject& g = child->gameObject();
    if (g.active_) g.propagateActive(wasActive);
  }
}

}  // namespace engine
