#pragma once
// The home screen: starts the long-lived managers and the menu music, shows the level the player
// will play (within the opened levels) and starts it with the chosen uniforms' bonuses, and
// switches between the main menu, the settings panel and the uniform locker. Buttons that start
// something lock the menu until the scene changes or a short timer frees it again.
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class UniformGroupCS;

class MainSceneCS : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<engine::UiText> ui_playLvText;  // "Level 7", under PLAY
  engine::Ref<engine::GameObject> mainGroupCanvas;
  engine::Ref<engine::GameObject> mainMenuPanel;
  engine::Ref<engine::GameObject> SettingMenuPanel;
  engine::Ref<engine::GameObject> go_uniformSettingGroup;
  // Our addition: the gold the player has, kept up with the save (the locker spends it).
  engine::Ref<engine::UiText> ui_goldText;

  void start() override;
  void update() override;

  void DoBtnPlay();
  // Steps the chosen level by one within the opened ones (the keys on the level map).
  void DoBtnChangePlayLv(int dirLv);
  // Chooses an opened level (a tap on its spot on the level map); any other is refused.
  bool DoSelectPlayLv(int lv);
  void DoBtnRank();
  void DoBtnRate();
  void DoShowSettingGroup();
  void DoShowUniformSettingGroup();
  void DoShowMainMenuGroup();
  void DoShowMainMenuFromUniform();

  void PlayLv();
  void ReSetBtn() { _isBtned = false; }
  // For a button of our own that leaves the home screen (Watch best): takes the menu's lock when
  // it is free; RefuseTrip frees it again a moment later, when the trip could not start.
  bool LockForTrip();
  void RefuseTrip();
  void ReadCurrentUniform();
  void ResetCurrentUniform();
  void ResetShowingUniform();

  int32_t playSceneLv() const { return _playSceneLv; }
  bool isReady() const { return _isReadyToGetInput; }
  bool isLocked() const { return _isBtned; }

 private:
  UniformGroupCS* Uniforms() const;
  bool Free() const { return _isReadyToGetInput && !_isBtned; }
  void ShowPlayLv();
  void ShowMainMenu(bool fromUniform);

  bool _isBtned = false;
  bool _isReadyToGetInput = false;
  int32_t _playSceneLv = 1;
  std::string _sb;
  int32_t _shownGold = -1;
  std::string _goldSb;
};
