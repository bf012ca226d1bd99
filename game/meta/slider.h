#pragma once
// The locker's carousel: a row of elements in a screen rectangle, the chosen one in the middle,
// grown a little and drawn on top; the row glides toward a new choice frame by frame.
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/ui/ui.h"

class SliderCS : public engine::Behaviour {
 public:
  engine::Ref<engine::RectTransform> ScrollContent;
  std::vector<engine::Ref<engine::GameObject>> SlideElements;
  engine::Vec2 Element_Size{100.0f, 100.0f};
  float Element_Margin = 50.0f;
  engine::Vec2 Element_Scale{1.1f, 1.1f};
  float Transition_In = 0.1f;
  float Transition_Out = 0.1f;

  void onEnable() override;
  void update() override;

  int32_t selectSlideIndex() const { return _selectSlideIndex; }
  void selectSlideIndex(int32_t index) { _selectSlideIndex = Clamped(index); }

  void GotoIndex(int indexNo) { selectSlideIndex(indexNo); }
  void PrevIndex() { selectSlideIndex(_selectSlideIndex - 1); }
  void NextIndex() { selectSlideIndex(_selectSlideIndex + 1); }
  // The chosen element; null when the carousel is empty or the element is gone.
  engine::GameObject* TakeCurrentElement() const;

  // Where element i rests for the current choice.
  float RestX(int i) const {
    return (Element_Size.x + Element_Margin) * static_cast<float>(i - _selectSlideIndex);
  }

 private:
  int32_t Clamped(int32_t index) const;

  int32_t _selectSlideIndex = 0;
};
