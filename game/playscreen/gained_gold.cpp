/*
 * Runs a fixed set of gold labels. DisplayGainedGold takes the first inactive label in list order,
 * sets it up with DoInit and activates it; update then moves and fades it until its time is out
 * and it deactivates itself, which is what makes it free again.
 */
#include "game/playscreen/gained_gold.h"

#include <algorithm>
#include <string>

#include "engine/core/time.h"
#include "game/services/sound_manager.h"

void GainedGoldCS::DoInit(engine::Vec3 startPos, int amount) {
  if (!_itsT) _itsT = &transform();
  _during = LIFE_TIME;
  _itsPos = startPos;
  _itsT->setPosition(_itsPos);
  _speed = START_SPEED;
  if (engine::TextMesh* t = tx_gold.get()) t->text = std::to_string(amount);
  SetAlpha(1.0f);
}

void GainedGoldCS::SetAlpha(float a) {
  _alpha = a;
  if (engine::TextMesh* t = tx_gold.get()) t->color.a = a;
  if (engine::TextMesh* t = tx_plus.get()) t->color.a = a;
  if (engine::SpriteRenderer* s = img_coin.get()) s->color.a = a;
}

void GainedGoldCS::update() {
  if (!_itsT) _itsT = &transform();
  const float dt = engine::Time::deltaTime();
  // From 16 the speed falls by 40 a second, so it reaches the floor of 6 after 0.25 s.
  _speed = std::max(_speed - SLOW_DOWN * dt, MIN_SPEED);
  // Up and toward the goal at the same rate.
  _itsPos.y += _speed * dt;
  _itsPos.z += _speed * dt;
  _itsT->setPosition(_itsPos);
  _during -= dt;
  // With more than 0.6 s left this clamps to 1; at 0.3 s it gives 0.5.
  SetAlpha(std::clamp(_during / FADE_TIME, 0.0f, 1.0f));
  if (_during < 0.0f) gameObject().setActive(false);
}

void ShowGainedGoldCS::awake() {
  _gainGoldCS.clear();
  _gainGoldCS.reserve(go_goldGain.size());
  for (const auto& g : go_goldGain) {
    engine::GameObject* o = g.get();
    // A null entry keeps both lists on the same indexes.
    _gainGoldCS.emplace_back(o ? o->getComponent<GainedGoldCS>() : nullptr);
  }
}

void ShowGainedGoldCS::DisplayGainedGold(engine::Vec3 startPos, int amount) {
  if (go_goldGain.empty()) return;
  for (size_t i = 0; i < go_goldGain.size() && i < _gainGoldCS.size(); ++i) {
    engine::GameObject* o = go_goldGain[i].get();
    GainedGoldCS* label = _gainGoldCS[i].get();
    if (!o || !label || o->activeSelf()) continue;
    label->DoInit(startPos, amount);
    o->setActive(true);
    if (SoundManager* sound = SoundManager::instance()) sound->SoundCoin();
    return;
  }
}
