/*
 * Recolours a button's or toggle's picture and the alpha of every label below it from the
 * control's flags. lateUpdate derives a state, compares it with the cached state_ and calls paint
 * only on a difference. A colour assigned while the state stands still therefore shows after the
 * next state change or enable.
 */
#include "engine/ui/button_look.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {
enum State { kNormal, kPressed, kDisabled, kOn, kOnPressed };

void fadeLabels(GameObject& g, float alpha) {
  for (Transform* c : g.transform().children()) {
    if (auto* t = c->gameObject().getComponent<UiText>()) t->color.a = alpha;
    fadeLabels(c->gameObject(), alpha);
  }
}
}  // namespace

Vec4 ButtonLook::disabledOf(Vec4 c) {
  // Weighted brightness squeezed into a middle band: white gives 0.7, 0.7, 0.74 and black 0.2,
  // 0.2, 0.24, with alpha kept.
  const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {0.5f * grey + 0.2f, 0.5f * grey + 0.2f, 0.5f * grey + 0.24f, c.a};
}

void ButtonLook::onEnable() {
  // -1 equals no State, which forces a repaint on every enable.
  state_ = -1;
  lateUpdate();
}

void ButtonLook::lateUpdate() {
  int s = kNormal;
  if (auto* b = gameObject().getComponent<UiButton>()) {
    s = !b->interactable ? kDisabled : b->pressed ? kPressed : kNormal;
  } else if (auto* t = gameObject().getComponent<UiToggle>()) {
    const bool lit = useOn && t->isOn();
    s = !t->interactable ? kDisabled
        : lit            ? (t->pressed ? kOnPressed : kOn)
                         : (t->pressed ? kPressed : kNormal);
  }
  if (s != state_) paint(s);
}

void ButtonLook::paint(int s) {
  state_ = s;
  const Vec4 base = (s == kOn || s == kOnPressed) ? on : normal;
  Vec4 c = base;
  if (s == kPressed || s == kOnPressed) c = Vec4(base.r * 0.72f, base.g * 0.72f, base.b * 0.72f, base.a);
  if (s == kDisabled) c = disabledOf(normal);
  if (auto* img = gameObject().getComponent<UiImage>()) img->color = c;
  fadeLabels(gameObject(), s == kDisabled ? 0.6f : 1.0f);
}

}  // namespace engine
