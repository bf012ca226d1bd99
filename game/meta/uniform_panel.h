#pragma once
// One carousel panel of the locker (tops or bottoms): the uniform it points at, its price and
// bonus, and the buy button. The texts are rebuilt once in the frame after something changed.
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "game/meta/uniform_types.h"

class SliderCS;
class UniformGroupCS;
class UniformInformCS;

class UniformPanelCS : public engine::Behaviour {
 public:
  engine::Ref<engine::UiText> totalCoins;
  engine::Ref<engine::UiText> priceText;
  engine::Ref<engine::UiText> capacitySpec;
  engine::Ref<engine::UiImage> priceImg;
  engine::Ref<engine::UiButton> unlockButton;
  engine::Ref<engine::UiButton> lockButton;
  engine::Ref<SliderCS> sliderCs;
  engine::Ref<UniformGroupCS> uniformGroup;
  // Our additions: the shown uniform's name and description, and the button that puts on an
  // owned uniform (its label says when it is already worn). Each carousel element may carry a
  // child "Badge" with a text child, marked WORN or OWNED.
  engine::Ref<engine::UiText> itemName;
  engine::Ref<engine::UiText> itemDescription;
  engine::Ref<engine::UiButton> wearButton;
  static constexpr const char* kBadge = "Badge";

  void onEnable() override;
  void update() override;

  void DoInit(int selectedNo);
  int32_t TakeCapacitySpec(UniformCodeNo selectedNo) const;
  void BtnUnlockAndSelect();
  void SaveSelectUniform();
  void BtnLeftScroll();
  void BtnRightScroll();
  // A tap on a carousel element: the carousel goes to it.
  void BtnSelectElement(int indexNo);
  // The code worn from this panel (the stored top or bottom).
  int32_t WornCode() const;

  int32_t currentElementIndex() const { return _currentElementIndex; }
  bool isUpToDate() const { return _chaneUpdated; }

 private:
  UniformInformCS* CurrentInform() const;
  void Refresh();
  void Scroll(int step);
  void GoTo(int32_t index);
  void RefreshBadges(int32_t worn);

  int32_t _uniformCount = 0;
  int32_t _currentElementIndex = 0;
  bool _chaneUpdated = false;
  int32_t _shownGold = -1;  // the total the texts were built with
  std::string _sb;
};
