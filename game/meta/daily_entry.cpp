#include "game/meta/daily_entry.h"

#include "game/services/sound_manager.h"

void DailyEntryCS::start() { Show(isReady && isReady()); }

void DailyEntryCS::update() {
  // Polled: the proof finishes on its own thread, and a flag read a frame late costs nothing.
  const bool ready = isReady && isReady();
  if (static_cast<int>(ready) != _shown) Show(ready);
}

void DailyEntryCS::Show(bool ready) {
  _shown = ready ? 1 : 0;
  if (engine::UiText* t = ui_status.get())
    t->text = ready && dayText ? dayText() : std::string(CHECKING_TEXT);
  if (engine::UiButton* b = ui_button.get()) b->interactable = ready;
}

void DailyEntryCS::DoBtnDaily() {
  if (_isBtned || !isReady || !isReady()) return;
  _isBtned = true;  // one trip; the scene change ends it
  if (SoundManager* sound = SoundManager::instance()) sound->SoundButtonTap();
  if (startDaily) startDaily();
}
