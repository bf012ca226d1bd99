#include "game/playscreen/result_dialog.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/match/play_flow.h"
#include "game/services/data_mr.h"
#include "game/services/global_mr.h"
#include "game/services/loading.h"

const char* ResultDialogCS::ReasonFor(PlayEndType endType) {
  switch (endType) {
    case PlayEndType::OutLine:
      return "The ball went over the line";
    case PlayEndType::BallLose:
      return "An orc took the ball";
    case PlayEndType::Goalin:
      break;
  }
  return "Level cleared";
}

void ResultDialogCS::onEnable() {
  _entrance = 0.0f;
  update();
}

void ResultDialogCS::update() {
  if (_entrance >= 1.0f) return;
  // Unscaled: the dialog pops in whatever the time scale the play ended on.
  _entrance = std::min(1.0f, _entrance + engine::Time::unscaledDeltaTime() / kPopSeconds);
  const float u = 1.0f - _entrance;
  if (engine::FitToScreen* fit = fit_box.get()) fit->animation = 1.0f - (1.0f - kPopFrom) * u * u * u;
}

void ResultDialogCS::LayoutButtonRow() {
  engine::GameObject* row = go_buttonRow.get();
  if (!row) return;
  engine::FitToScreen* fit = fit_box.get();
  if (fit) fit->restoreDesign();
  int shown = 0;
  for (engine::Transform* c : row->transform().children())
    if (c->gameObject().activeSelf()) ++shown;
  float x = -0.5f * (static_cast<float>(shown) * kButtonWidth +
                     static_cast<float>(std::max(shown - 1, 0)) * kButtonGap) +
            0.5f * kButtonWidth;
  for (engine::Transform* c : row->transform().children()) {
    if (!c->gameObject().activeSelf()) continue;
    if (auto* rt = c->gameObject().getComponent<engine::RectTransform>()) rt->anchoredPosition.x = x;
    x += kButtonWidth + kButtonGap;
  }
  if (fit) fit->takeDesign();
}

void ResultDialogCS::DoShowResult(int lv, PlayEndType endType, int collectedGold, int totalGold) {
  (void)totalGold;  // the dialog shows what this play gained, not the total
  if (_isShowedMenu) return;
  _currentLv = lv;
  _isShowedMenu = true;
  const PlayFlowCS* flow = playFlow.get();
  const bool daily = flow && !flow->dailyDate.empty();
  const bool goldKept = !(flow && flow->StoresNothing());
  // The next level must exist and be open; without a progress store the button stays. A daily
  // level or one of the editor has no next: its number is only borrowed from a shipped level.
  if (engine::GameObject* next = go_nextBtn.get()) {
    if (daily || !goldKept) next->setActive(false);
    if (DataMr* data = DataMr::instance())
      if (lv + 1 > data->openedMaxLv() || lv + 1 >= DataMr::LIMIT_LEVEL + 1) next->setActive(false);
  }
  // Sizes and places below are changed in designed units; the panel's fit zooms them after.
  engine::FitToScreen* fit = fit_box.get();
  if (fit) fit->restoreDesign();
  const TitleSprite& title = endType == PlayEndType::BallLose  ? sp_ballLosed
                             : endType == PlayEndType::OutLine ? sp_outline
                                                               : sp_goalin;
  if (engine::UiText* t = ui_titleImg.get()) {
    t->text = title.words;
    t->color = title.color;
  }
  if (engine::UiText* t = ui_reason.get()) t->text = ReasonFor(endType);
  if (engine::UiText* t = UI_lv.get()) {
    // Plain words read better than the old "-- Level 01 --" frame.
    // Cleared and appended rather than assigned: g++ 12 at -O2 warns falsely on assigning here.
    _sb.clear();
    if (!playedText.empty()) {
      _sb += playedText;
    } else if (daily) {
      _sb += "Daily level, ";
      _sb += flow->dailyDate;
    } else {
      _sb += "Level ";
      _sb += std::to_string(lv);
    }
    // A level's name can be long: a smaller size keeps a longer line within the panel.
    if (_sb.size() > 24) t->fontSize = _sb.size() > 34 ? 18 : 22;
    t->text = _sb;
  }
  if (engine::UiText* t = ui_score.get())
    if (PlayFlowCS* flow = playFlow.get()) {
      _sb.clear();
      _sb += std::to_string(flow->score());
      t->text = _sb;
    }
  if (engine::UiText* t = UI_collectedGold.get()) {
    _sb.clear();
    if (goldKept) {
      _sb += '+';
      _sb += std::to_string(collectedGold);
    } else {
      // Gold earned in a level of the editor is not stored: say so rather than show a sum.
      _sb += kGoldNotKept;
      t->fontSize = 20;
      if (auto* rt = t->gameObject().getComponent<engine::RectTransform>()) {
        rt->anchoredPosition.x -= 70.0f;
        rt->sizeDelta.x += 80.0f;
      }
      if (engine::GameObject* coin = go_coin.get()) coin->setActive(false);
    }
    t->text = _sb;
  }
  if (fit) fit->takeDesign();
  LayoutButtonRow();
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
  const PlayFlowCS* flow = playFlow.get();
  const bool noNext = flow && (!flow->dailyDate.empty() || flow->StoresNothing());
  if (noNext || (data && (_currentLv + 1 > data->openedMaxLv() || _currentLv + 1 > DataMr::LIMIT_LEVEL))) {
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
  // The store page opens beside the game, so the other buttons stay free: a tap on Replay or
  // Home right after it is taken. Only a second rate press within the second is held back; the
  // notice of the first is still on screen then.
  if (_isBtned || _isRateBtned) return;
  _isRateBtned = true;
  if (GlobalMr* services = GlobalMr::instance()) services->GoRateUrl();
  invoke(1.0f, [this] { _isRateBtned = false; });
}

void ResultDialogCS::DoBtnWatchAgain() {
  if (!TakeButton()) return;
  WatchAgainCS* replay = cs_watchAgain.get();
  if (!replay || !replay->DoWatchAgain()) invoke(0.1f, [this] { ReSetBtn(); });
}

void ResultDialogCS::PlayLv() {
  if (!DataMr::instance()) return;
  LoadingCS::LoadPlayScene(DataMr::TrimPlayLv(_currentLv));
}
