/*
 * Keeps a row of elements centred on one chosen index. Index changes pass through Clamped,
 * onEnable puts the elements straight at their resting places, and each update moves position and
 * scale part of the way toward the current choice.
 */
#include "game/meta/slider.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace {

float lerpClamped(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

int32_t SliderCS::Clamped(int32_t index) const {
  int32_t last = static_cast<int32_t>(SlideElements.size()) - 1;
  // For an empty list last is -1; raising it to 0 keeps the clamp bounds in order, and
  // TakeCurrentElement then answers null for index 0.
  return std::clamp(index, 0, std::max(last, 0));
}

engine::GameObject* SliderCS::TakeCurrentElement() const {
  if (_selectSlideIndex < 0 || static_cast<size_t>(_selectSlideIndex) >= SlideElements.size()) return nullptr;
  return SlideElements[static_cast<size_t>(_selectSlideIndex)].get();
}

void SliderCS::onEnable() {
  engine::RectTransform* content = ScrollContent.get();
  if (!content) return;
  size_t count = std::min(content->transform().children().size(), SlideElements.size());
  for (size_t i = 0; i < count; ++i) {
    engine::GameObject* e = SlideElements[i].get();
    auto* rt = e ? e->getComponent<engine::RectTransform>() : nullptr;
    if (!rt) continue;
    rt->sizeDelta = Element_Size;
    rt->anchoredPosition.x = RestX(static_cast<int>(i));
  }
}

void SliderCS::update() {
  for (size_t i = 0; i < SlideElements.size(); ++i) {
    engine::GameObject* e = SlideElements[i].get();
    auto* rt = e ? e->getComponent<engine::RectTransform>() : nullptr;
    if (!rt) continue;
    engine::Transform& t = e->transform();
    engine::Vec3 s = t.localScale();
    bool chosen = static_cast<int32_t>(i) == _selectSlideIndex;
    engine::Vec2 target = chosen ? Element_Scale : engine::Vec2(1.0f, 1.0f);
    float k = chosen ? Transition_In : Transition_Out;
    t.setLocalScale(engine::Vec3(lerpClamped(s.x, target.x, k), lerpClamped(s.y, target.y, k), 0.0f));
    // This reorders the siblings, not SlideElements, so the indices used here stay valid.
    if (chosen) t.setAsLastSibling();
    // Each update covers a fifth of the remaining distance: 150 becomes 120, then 96.
    rt->anchoredPosition.x = lerpClamped(rt->anchoredPosition.x, RestX(static_cast<int>(i)), 0.2f);
  }
}
