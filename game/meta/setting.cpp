#include "game/meta/setting.h"

#include "game/services/sound_manager.h"

void SettingCS::onEnable() {
  if (SoundManager* sound = SoundManager::instance()) {
    if (engine::UiToggle* t = ui_soundToggle.get()) t->setIsOn(sound->IsSoundOn());
    if (engine::UiToggle* t = ui_musicToggle.get()) t->setIsOn(sound->IsMusicOn());
  }
  _protectToggleOn = false;
}

void SettingCS::BtnSoundToggle() {
  engine::UiToggle* t = ui_soundToggle.get();
  if (_protectToggleOn || !t) return;
  if (SoundManager* sound = SoundManager::instance()) sound->SetSoundOn(t->isOn());
}

void SettingCS::BtnMusicToggle() {
  engine::UiToggle* t = ui_musicToggle.get();
  if (_protectToggleOn || !t) return;
  if (SoundManager* sound = SoundManager::instance()) sound->SetMusicOn(t->isOn());
}
