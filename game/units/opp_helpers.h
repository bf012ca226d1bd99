#pragma once
// Small pieces every opponent kind shares: turning a body, the skid effect, the still test, the
// slide sound and the opponents' own lines in the events feed.
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/math/math.h"
#include "game/match/game_events.h"
#include "game/meta/sound_manager.h"

namespace opp {

inline void faceAlong(engine::Transform* body, engine::Vec3 dir) {
  if (body)
    body->setRotation(engine::math::lookRotation(engine::math::horizontal(dir), engine::Vec3(0, 1, 0)));
}

// Shown only once per slide or leap; turned along the move when it appears.
inline void showSkid(engine::GameObject* skid, engine::Vec3 dir) {
  if (!skid || skid->activeSelf()) return;
  skid->transform().setRotation(engine::math::lookRotation(dir, engine::Vec3(0, 1, 0)));
  skid->setActive(true);
}

inline void hideSkid(engine::GameObject* skid) {
  if (skid && skid->activeSelf()) skid->setActive(false);
}

inline void setShown(engine::GameObject* go, bool shown) {
  if (go && go->activeSelf() != shown) go->setActive(shown);
}

inline bool isStill(engine::Vec3 v) { return engine::math::sqrLength(v) < 1e-10f; }

inline void slideSound() {
  if (SoundManager* s = SoundManager::instance()) s->SoundSliding2();
}

// "opp_slide", "opp_leap", "opp_catch": who did what, for the --events feed.
inline void emit(std::string_view name, std::string_view kind, int unit) {
  if (GameEvents::listening()) GameEvents::emit(name, {{"kind", kind}, {"unit", unit}});
}

inline float now() { return engine::Time::time(); }
inline float frameTime() { return engine::Time::deltaTime(); }

}  // namespace opp
