#include "game/playscreen/result_dialog.h"

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/services/data_mr.h"
#include "game/services/global_mr.h"
#include "game/services/loading.h"

void ResultDialogCS::DoShowResult(int lv, PlayEndType endType, int collectedGold, int totalGold) {
  (void)totalGold;  // the dialog shows what this play gained, not the total
  if (_isShowedMenu) return;
  _currentLv = lv;
  _isShowedMenu = true;
  // The next level must exist and be open; without a progress store the button stays.
  if (DataMr* data = DataMr::instance())
    if (engine::GameObject* next = go_nextBtn.get())
      if (lv + 1 > data->openedMaxLv() || lv + 1 >= DataMr::LIMIT_LEVEL + 1) next->setActive(false);
  const TitleSprite& title = endType == PlayEndType::BallLose  ? sp_ballLosed
                             : endType == PlayEndType::OutLine ? sp_outline
                                                               : sp_goalin;
  if (engine::UiText* t = ui_titleImg.get()) {
    t->text = title.words;
    t->color = title.color;
  }
  if (engine::UiText* t = UI_lv.get()) {
    // Cleared and appended rather than assigned: g++ 12 at -O2 warns falsely on assigning here.
    _sb.clear();
    _sb += "-- Level ";
    if (lv <= 9) _sb += "0";
    _sb += std::to_string(lv);
    _sb += " --";
    t->text = _sb;
  }
  if (engine::UiText* t = UI_collectedGold.get()) {
    _sb.clear();
    _sb += '+';
    _sb += std::to_string(collectedGold);
    t->text = _sb;
  }
  _isBtned = false;
}

bool ResultDialogCS::TakeButton() {
  if (_isBtned) return false;
  _isBtned = true;
  return true;
}

void ResultDialogCS::DoBtnReplay() {
  if (!TakeButton()) return;
  engine::Time::setTimeScale(1.0f);
  LoadingCS::LoadCurrentScene();
}

void ResultDialogCS::DoBtnNext() {
  if (!TakeButton()) return;
  engine::Time::setTimeScale(1.0f);
  // A refused press frees the buttons again shortly so another one can be chosen. Without a
  // progress store nothing is tested: the loader itself keeps the trip on the last level.
  const DataMr* data = DataMr::instance();
  if (data && (_currentLv + 1 > data->openedMaxLv() || _currentLv + 1 > DataMr::LIMIT_LEVEL)) {
    invoke(0.1f, [this] { ReSetBtn(); });
    return;
  }
  LoadingCS::LoadNextScene();
}

void ResultDialogCS::DoBtnToHome() {
  if (!TakeButton()) return;
  engine::Time::setTimeScale(1.0f);
  LoadingCS::LoadHomeScene();
}

void ResultDialogCS::DoBtnRate() {
  if (!TakeButton()) return;
  if (GlobalMr* services = GlobalMr::instance()) services->GoRateUrl();
  invoke(1.0f, [this] { ReSetBtn(); });
}

void ResultDialogCS::PlayLv() {
  if (!DataMr::instance()) return;
  LoadingCS::LoadPlayScene(DataMr::TrimPlayLv(_currentLv));
}
