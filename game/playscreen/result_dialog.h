#pragma once
// The result dialog that ends every play: the title for how the play ended, the level line, the
// gold gained, and the replay / next / home buttons. Filled once per play; its buttons stay
// locked until then and lock again while one press is being handled, so a double tap loads once.
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "game/match/play_flow_ui.h"

class ResultDialogCS : public engine::Behaviour {
 public:
  using PlayEndType = ::PlayEndType;  // the play flow names it too

  // A title "picture": the lettering drawn by the text renderer, and its colour.
  struct TitleSprite {
    std::string words;
    engine::Vec4 color{1.0f};
  };

  // Set in the scene.
  engine::Ref<engine::UiText> UI_lv;
  engine::Ref<engine::UiText> UI_collectedGold;
  engine::Ref<engine::UiText> ui_titleImg;
  TitleSprite sp_goalin{"GOAL!", {1.0f, 0.84f, 0.2f, 1.0f}};
  TitleSprite sp_outline{"OUT!", {0.95f, 0.95f, 0.95f, 1.0f}};
  TitleSprite sp_ballLosed{"BALL LOST!", {1.0f, 0.45f, 0.35f, 1.0f}};
  engine::Ref<engine::GameObject> go_nextBtn;

  void DoShowResult(int lv, PlayEndType endType, int collectedGold, int totalGold);
  void DoBtnReplay();
  void DoBtnNext();
  void DoBtnToHome();
  void DoBtnRate();
  // Not bound in our scenes: plays the dialog's level again through the loading scene.
  void PlayLv();
  void ReSetBtn() { _isBtned = false; }

  bool buttonsLocked() const { return _isBtned; }
  int currentLv() const { return _currentLv; }

 private:
  // The shared guard of every button: false when a press is already being handled.
  bool TakeButton();

  int32_t _currentLv = 1;
  bool _isShowedMenu = false;
  bool _isBtned = true;
  std::string _sb;  // reused for every text
};
