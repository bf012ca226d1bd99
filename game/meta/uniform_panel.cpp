/*
 * Runs one carousel panel: it tracks the chosen element, fills in the texts and buttons for it,
 * and handles buying and wearing. UniformGroupCS calls DoInit with the stored code before the
 * panel is used and SaveSelectUniform on leaving. Actions don't redraw anything themselves; they
 * clear _chaneUpdated, and the next update calls Refresh once. The slider holds the index that
 * CurrentInform reads, so _currentElementIndex is passed on to it whenever it changes. Ownership
 * comes from the element's UniformInformCS, the worn code from the group and gold from DataMr.
 */
#include "game/meta/uniform_panel.h"

#include <algorithm>
#include <charconv>

#include "engine/core/game_object.h"
#include "game/meta/slider.h"
#include "game/meta/uniform_group.h"
#include "game/meta/uniform_inform.h"
#include "game/services/data_mr.h"

namespace {

void appendInt(std::string& sb, int32_t v) {
  char buf[16];
  // The longest int32_t, -2147483648, takes 11 characters, so the buffer always suffices and ec
  // needs no check. to_chars writes no terminator, hence the append by range.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  sb.append(buf, end);
}

void show(engine::Component* c, bool on) {
  if (c && c->gameObject().activeSelf() != on) c->gameObject().setActive(on);
}

// Sets the first direct child that has a text component and leaves any others alone.
void setLabel(engine::UiButton* b, const std::string& text) {
  if (!b) return;
  for (engine::Transform* c : b->transform().children())
    if (auto* t = c->gameObject().getComponent<engine::UiText>()) {
      t->text = text;
      return;
    }
}

const engine::Vec4 kAffordable{1.0f, 0.84f, 0.2f, 1.0f};
const engine::Vec4 kTooDear{1.0f, 0.45f, 0.4f, 1.0f};

int32_t goldTotal() { return DataMr::instance() ? DataMr::instance()->goldAmount() : 0; }

}  // namespace

// Gold may have changed while the panel was away (a buy in the other panel), so it refreshes in
// the frame after it is shown.
void UniformPanelCS::onEnable() { _chaneUpdated = false; }

void UniformPanelCS::update() {
  // Gold that arrives while the panel is open (an advert's reward) shows at once, and may
  // turn the lock into a buy button.
  if (goldTotal() != _shownGold) _chaneUpdated = false;
  if (_chaneUpdated) return;
  Refresh();
  // Set even when Refresh found no element to show, so an empty carousel isn't rebuilt every
  // frame.
  _chaneUpdated = true;
}

UniformInformCS* UniformPanelCS::CurrentInform() const {
  SliderCS* slider = sliderCs.get();
  engine::GameObject* element = slider ? slider->TakeCurrentElement() : nullptr;
  return element ? element->getComponent<UniformInformCS>() : nullptr;
}

// Points the panel at the element whose code equals selectedNo and records the element count that
// GoTo clamps against. When no element matches, the index stays as it was.
void UniformPanelCS::DoInit(int selectedNo) {
  SliderCS* slider = sliderCs.get();
  _uniformCount = slider ? static_cast<int32_t>(slider->SlideElements.size()) : 0;
  if (slider) {
    for (size_t i = 0; i < slider->SlideElements.size(); ++i) {
      engine::GameObject* e = slider->SlideElements[i].get();
      UniformInformCS* inform = e ? e->getComponent<UniformInformCS>() : nullptr;
      // None is -1, so without this test a selectedNo of -1 would match an element that has no
      // code.
      if (inform && inform->uniformCode != UniformCodeNo::None &&
          static_cast<int>(inform->uniformCode) == selectedNo) {
        _currentElementIndex = static_cast<int32_t>(i);
        break;
      }
    }
    slider->GotoIndex(_currentElementIndex);
  }
  _chaneUpdated = false;
}

// Looks the code up among all elements, not just the chosen one, and ignores ownership. An unknown
// code gives 0.
int32_t UniformPanelCS::TakeCapacitySpec(UniformCodeNo selectedNo) const {
  SliderCS* slider = sliderCs.get();
  if (!slider || selectedNo == UniformCodeNo::None) return 0;
  for (const auto& ref : slider->SlideElements) {
    engine::GameObject* e = ref.get();
    UniformInformCS* inform = e ? e->getComponent<UniformInformCS>() : nullptr;
    if (inform && inform->uniformCode == selectedNo) return inform->itsCapacity;
  }
  return 0;
}

void UniformPanelCS::Refresh() {
  const int32_t gold = goldTotal();
  // Recorded before the early return below; otherwise update would see a difference every frame
  // while no element is chosen.
  _shownGold = gold;
  if (engine::UiText* t = totalCoins.get()) {
    _sb.clear();
    appendInt(_sb, gold);
    t->text = _sb;
  }
  UniformInformCS* inform = CurrentInform();
  if (!inform) return;
  const bool unlocked = inform->IsUnlocked();

  if (engine::UiText* t = itemName.get()) t->text = inform->displayName;
  if (engine::UiText* t = itemDescription.get()) t->text = inform->description;
  if (engine::UiText* t = capacitySpec.get()) {
    _sb.clear();
    // Turning faster reads as running faster to the player, and it is added to the run speed.
    // In words rather than the field's name ("RunSpeed").
    if (inform->capacityKind == ItemCapacityKind::RunSpeed ||
        inform->capacityKind == ItemCapacityKind::RotateSpeed)
      _sb.append("Run speed");
    if (inform->capacityKind != ItemCapacityKind::None) {
      _sb.append(" +");
      appendInt(_sb, inform->itsCapacity);
    }
    t->text = _sb;
  }

  show(priceText.get(), !unlocked);
  show(priceImg.get(), !unlocked);
  if (!unlocked) {
    if (engine::UiText* t = priceText.get()) {
      _sb.clear();
      appendInt(_sb, inform->price);
      t->text = _sb;
      // The comparison matches the one for the two buttons below: with a price of 50, gold of 50
      // shows the affordable colour and the unlock button, while 49 shows the other colour, the
      // lock and "Need 1 more".
      t->color = gold >= inform->price ? kAffordable : kTooDear;
    }
  }

  show(unlockButton.get(), !unlocked && gold >= inform->price);
  show(lockButton.get(), !unlocked && gold < inform->price);
  if (!unlocked && gold < inform->price) {
    _sb.assign("Need ");
    appendInt(_sb, inform->price - gold);
    _sb.append(" more");
    setLabel(lockButton.get(), _sb);
  }
  // Owned: put it on, or say it is on already.
  const int32_t worn = WornCode();
  // The stored choice falls back to the first uniform of its kind even if that one isn't owned, so
  // a matching code alone doesn't prove it is worn.
  const bool wearing = unlocked && static_cast<int32_t>(inform->uniformCode) == worn;
  show(wearButton.get(), unlocked);
  if (engine::UiButton* b = wearButton.get()) {
    b->interactable = !wearing;
    setLabel(b, wearing ? "Wearing" : "Wear");
  }
  RefreshBadges(worn);

  // Dresses the showing material in the chosen uniform, owned or not; the stored choice is
  // untouched.
  if (UniformGroupCS* group = uniformGroup.get()) group->ChangeShowingUniform(inform->uniformCode);
}

// Buys the chosen uniform if it isn't owned yet, then wears it. An owned one skips the purchase,
// so no gold is spent twice. Every way out clears _chaneUpdated, so a refused purchase also
// redraws the panel.
void UniformPanelCS::BtnUnlockAndSelect() {
  UniformInformCS* inform = CurrentInform();
  if (!inform || inform->uniformCode == UniformCodeNo::None) {
    _chaneUpdated = false;
    return;
  }
  if (!inform->IsUnlocked()) {
    if (!DataMr::instance() || goldTotal() < inform->price) {
      _chaneUpdated = false;
      return;
    }
    // The unlock key is stored before the gold is spent.
    if (!inform->Unlock()) {
      _chaneUpdated = false;
      return;
    }
    DataMr::instance()->SpendGold(inform->price);
  }
  // Hidden at once, since the full redraw waits for the next update.
  show(unlockButton.get(), false);
  if (UniformGroupCS* group = uniformGroup.get()) group->SaveSelectedUniformNo(inform->uniformCode);
  _chaneUpdated = false;
}

// Leaving the carousel on an uniform that isn't owned keeps the earlier stored choice.
void UniformPanelCS::SaveSelectUniform() {
  UniformInformCS* inform = CurrentInform();
  UniformGroupCS* group = uniformGroup.get();
  if (inform && group && inform->IsUnlocked()) group->SaveSelectedUniformNo(inform->uniformCode);
}

void UniformPanelCS::Scroll(int step) { GoTo(_currentElementIndex + step); }

void UniformPanelCS::GoTo(int32_t index) {
  SliderCS* slider = sliderCs.get();
  if (!slider) return;
  // The ends don't wrap: with seven elements, a step right from index 6 asks for 7 and stays at 6.
  // The inner max keeps the bounds valid when the count is 0.
  _currentElementIndex = std::clamp(index, 0, std::max(_uniformCount - 1, 0));
  slider->GotoIndex(_currentElementIndex);
  _chaneUpdated = false;
}

void UniformPanelCS::BtnSelectElement(int indexNo) { GoTo(indexNo); }

// The chosen element's code decides which stored choice is read, so the same class serves tops and
// bottoms.
int32_t UniformPanelCS::WornCode() const {
  UniformGroupCS* group = uniformGroup.get();
  UniformInformCS* inform = CurrentInform();
  if (!group || !inform) return static_cast<int32_t>(UniformCodeNo::None);
  return static_cast<int32_t>(inform->uniformCode) >= 100 ? group->TakeSelectedBottumUniformNo()
                                                          : group->TakeSelectedTopUniformNo();
}

// Goes over every element, because wearing one uniform also changes the badge of the one worn
// before. The worn code is passed in, so the stored choice is read once per refresh.
void UniformPanelCS::RefreshBadges(int32_t worn) {
  SliderCS* slider = sliderCs.get();
  if (!slider) return;
  for (const auto& ref : slider->SlideElements) {
    engine::GameObject* e = ref.get();
    UniformInformCS* inform = e ? e->getComponent<UniformInformCS>() : nullptr;
    engine::Transform* badge = e ? e->transform().find(kBadge) : nullptr;
    if (!inform || !badge) continue;
    const bool owned = inform->IsUnlocked();
    const bool isWorn = owned && static_cast<int32_t>(inform->uniformCode) == worn;
    if (badge->gameObject().activeSelf() != owned) badge->gameObject().setActive(owned);
    for (engine::Transform* c : badge->children())
      if (auto* t = c->gameObject().getComponent<engine::UiText>()) t->text = isWorn ? "WORN" : "OWNED";
    if (auto* img = badge->gameObject().getComponent<engine::UiImage>())
      img->color = isWorn ? engine::Vec4(0.2f, 0.72f, 0.32f, 1.0f) : engine::Vec4(0.25f, 0.3f, 0.45f, 1.0f);
  }
}

void UniformPanelCS::BtnLeftScroll() { Scroll(-1); }
void UniformPanelCS::BtnRightScroll() { Scroll(1); }
