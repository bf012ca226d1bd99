#pragma once
// The result dialog that ends every play: the title for how the play ended (with the reason for a
// lost one), the level line, the score and the gold gained, and the replay / next / home buttons.
// Filled once per play; its buttons stay locked until then and lock again while one press is
// being handled, so a double tap loads once. It pops in over a fraction of a second.
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/ui.h"
#include "game/match/play_flow_ui.h"
#include "game/playscreen/watch_again.h"

class PlayFlowCS;

class ResultDialogCS : public engine::Behaviour {
 public:
  using PlayEndType = ::PlayEndType;  // the play flow names it too

  // The panel's designed size, and the width of a button of its row (reference units).
  static constexpr float kBoxWidth = 520.0f;
  static constexpr float kBoxHeight = 540.0f;
  static constexpr float kButtonWidth = 148.0f;
  static constexpr float kButtonGap = 14.0f;
  // The entrance: seconds of unscaled time, and the size it grows from.
  static constexpr float kPopSeconds = 0.3f;
  static constexpr float kPopFrom = 0.8f;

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
  // Our additions: the one-line reason under the title, the play's score (read from the play
  // flow), the button row that is centred again when next is hidden, and the panel's fit.
  engine::Ref<engine::UiText> ui_reason;
  engine::Ref<engine::UiText> ui_score;
  engine::Ref<PlayFlowCS> playFlow;
  engine::Ref<engine::GameObject> go_buttonRow;
  engine::Ref<engine::FitToScreen> fit_box;
  engine::Ref<WatchAgainCS> cs_watchAgain;  // the slow-motion replay behind "Watch again"
  engine::Ref<engine::GameObject> go_coin;  // beside the gold; hidden when a play keeps none
  // What was played when it is not simply "Level N" (set by the scene: a level of the editor).
  std::string playedText;
  static constexpr const char* kGoldNotKept = "gold not kept";

  static const char* ReasonFor(PlayEndType endType);

  void onEnable() override;
  void update() override;

  void DoShowResult(int lv, PlayEndType endType, int collectedGold, int totalGold);
  void DoBtnReplay();
  void DoBtnNext();
  void DoBtnToHome();
  void DoBtnRate();
  // Shows the end of the play again in slow motion; the replay gives the buttons back when it
  // returns to the dialog.
  void DoBtnWatchAgain();
  // Not bound in our scenes: plays the dialog's level again through the loading scene.
  void PlayLv();
  void ReSetBtn() { _isBtned = false; }
  // Spreads the shown buttons of the row evenly about its middle.
  void LayoutButtonRow();

  bool buttonsLocked() const { return _isBtned; }
  int currentLv() const { return _currentLv; }
  // 0 when it starts to show, 1 once it stands still.
  float entrance() const { return _entrance; }

 private:
  // The shared guard of every button: false when a press is already being handled.
  bool TakeButton();

  int32_t _currentLv = 1;
  bool _isShowedMenu = false;
  bool _isBtned = true;
  bool _isRateBtned = false;  // the store page was asked for less than a second ago
  float _entrance = 1.0f;
  std::string _sb;  // reused for every text
};
