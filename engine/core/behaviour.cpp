/*
 * Forwards a behaviour's requests to its object's world, naming the object by id for sequences and
 * delayed calls, and turns changes of the enabled flag into onEnable or onDisable.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

void Behaviour::setEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  // The flag is already stored, so nothing is lost by returning: propagateActive reads it when the
  // object is next shown.
  if (!awoken_ || !gameObject().activeInHierarchy()) return;
  if (e)
    onEnable();
  else
    onDisable();
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::startSequence(Sequence seq) {
  gameObject().world().startSequence(gameObject().id(), std::move(seq));
}

void Behaviour::invoke(float seconds, std::function<void()> fn) {
  gameObject().world().invoke(gameObject().id(), seconds, std::move(fn));
}

void Behaviour::stopAllSequences() { gameObject().world().stopSequences(gameObject().id()); }

void Behaviour::rest() {
  World& w = gameObject().world();
  if (!resting_ && w.restingAllowed()) w.setResting(this, true);
}

void Behaviour::wake() {
  if (resting_) gameObject().world().setResting(this, false);
}

void Sequence::promise_type::unhandled_exception() noexcept { std::terminate(); }

}  // namespace engine
