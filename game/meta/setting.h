#pragma once
// The settings panel of the home screen: the sound and music switches, and the colour-safe and
// larger-text switches (game/services/access_options.h). The switches are set
// from the sound manager each time the panel is shown; the change events that this causes on
// the first showing are kept from reaching the sound manager.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class SettingCS : public engine::Behaviour {
 public:
  engine::Ref<engine::UiToggle> ui_musicToggle;
  engine::Ref<engine::UiToggle> ui_soundToggle;
  engine::Ref<engine::UiToggle> ui_colourSafeToggle;
  engine::Ref<engine::UiToggle> ui_largeTextToggle;

  void onEnable() override;
  void BtnSoundToggle();
  void BtnMusicToggle();
  void BtnColourSafeToggle();
  void BtnLargeTextToggle();
  bool protectToggleOn() const { return _protectToggleOn; }

 private:
  bool _protectToggleOn = true;
};
