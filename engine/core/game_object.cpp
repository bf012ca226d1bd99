#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

GameObject::GameObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)), transform_(*this) {
  components_.reserve(4);
}

GameObject::~GameObject() = default;

void GameObject::refreshActive() {
  const Transform* p = transform_.parent();
  const bool now = active_ && (!p || p->gameObject().activeInHierarchy_);
  // Below an object whose flag did not change nothing changes either.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!destroying_) world_->activeChanged(*this);
  for (Transform* child : transform_.children()) child->gameObject().refreshActive();
}

bool GameObject::keptAcrossLoads() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  return t->gameObject().keep_;
}

void GameObject::attach(std::unique_ptr<Component> c, uint8_t phases) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) world_->registerBehaviour(b, phases);
}

void GameObject::setActive(bool active) {
  if (active == active_) return;
  bool was = activeInHierarchy();
  active_ = active;
  // Every flag below is right before any behaviour hears of the change.
  refreshActive();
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
