/*
 * Copies stored options into the switches when the panel is enabled, and passes later switch
 * changes back to the sound manager or the access options.
 */
#include "game/meta/setting.h"

#include "game/services/access_options.h"
#include "game/services/sound_manager.h"

void SettingCS::onEnable() {
  if (SoundManager* sound = SoundManager::instance()) {
    if (engine::UiToggle* t = ui_soundToggle.get()) t->setIsOn(sound->IsSoundOn());
    if (engine::UiToggle* t = ui_musicToggle.get()) t->setIsOn(sound->IsMusicOn());
  }
  if (engine::UiToggle* t = ui_colourSafeToggle.get()) t->setIsOn(access_options::IsColourSafe());
  if (engine::UiToggle* t = ui_largeTextToggle.get()) t->setIsOn(access_options::IsLargeText());
  // Cleared last, so change events raised by the assignments above are ignored on the first
  // showing. Nothing sets it again; on later showings such an event writes back the value just
  // read.
  _protectToggleOn = false;
}

void SettingCS::BtnColourSafeToggle() {
  engine::UiToggle* t = ui_colourSafeToggle.get();
  if (_protectToggleOn || !t) return;
  access_options::SetColourSafe(t->isOn());
}

void SettingCS::BtnLargeTextToggle() {
  engine::UiToggle* t = ui_largeTextToggle.get();
  if (_protectToggleOn || !t) return;
  access_options::SetLargeText(t->isOn());
}

void SettingCS::BtnSoundToggle() {
  engine::UiToggle* t = ui_soundToggle.get();
  if (_protectToggleOn || !t) return;
  // The switch's own state is passed on rather than flipping the stored one, so a repeated event
  // does no harm.
  if (SoundManager* sound = SoundManager::instance()) sound->SetSoundOn(t->isOn());
}

void SettingCS::BtnMusicToggle() {
  engine::UiToggle* t = ui_musicToggle.get();
  if (_protectToggleOn || !t) return;
  if (SoundManager* sound = SoundManager::instance()) sound->SetMusicOn(t->isOn());
}
