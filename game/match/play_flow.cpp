#include "game/match/play_flow.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/storage/storage.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/match/kick_line_mark.h"
#include "game/services/data_mr.h"
#include "game/services/global_mr.h"
#include "game/services/sound_manager.h"
#include "game/units/unit_a.h"

using engine::Vec3;

namespace {
const char* endName(PlayEndType e) {
  switch (e) {
    case PlayEndType::Goalin:
      return "Goalin";
    case PlayEndType::OutLine:
      return "OutLine";
    case PlayEndType::BallLose:
      return "BallLose";
  }
  return "Goalin";
}
}  // namespace

void PlayFlowCS::start() {
  if (SoundManager* sound = SoundManager::instance()) sound->Init();
  _score = lvNum * 1000 - 1000;
  // A daily level may be started straight from its date: sign in now, so its score reaches the
  // day's board when the play ends (the home screen signs in for the other levels).
  if (!dailyDate.empty())
    if (GlobalMr* services = GlobalMr::instance()) services->InitGameSevice();
  if (engine::GameObject* marks = go_kickDirLine.get()) {
    _kickLineMarkCS = marks->getComponent<KickLineMarkCS>();
    if (_kickLineMarkCS) _kickLineMarkCS->DoInit(cs_ball.get());
  }
  if (BallCS* ball = cs_ball.get()) ball->DoInit(this, leftUnitPos.get(), rightUnitPos.get());
  if (SoundManager* sound = SoundManager::instance()) sound->PlayLvLoop();
  if (PlayFlowUi* ui = cs_playUiCs.get()) ui->DoReady(this);
  _isStarted = true;
}

void PlayFlowCS::onDestroy() { _kickLineMarkCS.reset(); }

void PlayFlowCS::SetPlayReady() {
  if (BallCS* ball = cs_ball.get()) ball->isPlayStarted(true);
}

void PlayFlowCS::DoDictate(bool isValidPoint, Vec3 destPos, bool isKick) {
  BallCS* ball = cs_ball.get();
  if (!_isStarted || !ball) return;
  const BallStateType state = ball->currState();
  if (state != BallStateType::PlayerKicked && state != BallStateType::PlayersOwned) return;

  const Vec3 from = ball->TakeBallOwnedPlayerUnitPos();
  Vec3 d = destPos - from;
  d.y = 0.0f;
  const float kickDist = engine::math::length(d);
  // Very short offsets stay as they are: normalising them would only amplify noise.
  const Vec3 dir = kickDist > 0.1f ? d / kickDist : d;

  bool ordered = false;
  if (isValidPoint && state == BallStateType::PlayersOwned) {
    ball->DoOrderPlayerUnit(dir, kickDist, destPos, isKick);
    ordered = true;
  }
  const UnitACS::BehaviourType b = ball->TakeBallOwnedPlayerUnitBehaviour();
  if (KickLineMarkCS* marks = _kickLineMarkCS.get())
    marks->SetValues(destPos, dir, ordered && b == UnitACS::BehaviourType::BallOwned);
}

void PlayFlowCS::GainGoldByPass(Vec3 pos) {
  _score += 1;
  _receivedPasses += 1;
  const BallCS* ball = cs_ball.get();
  const int from = ball ? ball->prevOwnedUnitIndex() : -1;
  const int unit = ball ? ball->ownedUnitIndex() : -1;
  GameEvents::emit("pass_received", {{"unit", unit}, {"from", from}, {"score", _score}});

  if (lvNum < 2) return;                     // level 1 pays no gold
  if (_gainGoldCount >= lvNum + 10) return;  // a play pays for at most lvNum + 10 passes
  _gainGoldCount += 1;
  const int amount = (lvNum + 2) / 3;
  _gainedGold += amount;
  if (PlayFlowUi* ui = cs_playUiCs.get()) ui->UptodateGold(_gainedGold, amount);
  if (PlayFlowGoldLabels* labels = cs_showGainedGold.get()) labels->DisplayGainedGold(pos, amount);
  GameEvents::emit("gold", {{"amount", amount}, {"gained", _gainedGold}});
}

void PlayFlowCS::FinishPlay() {
  if (_isFinished) return;
  if (PlayFlowUi* ui = cs_playUiCs.get()) ui->DoEndPlayUi();
  startSequence(ProcessEndGamePlay());
  HideUnitKickSign();
  _isFinished = true;
}

engine::Sequence PlayFlowCS::ProcessEndGamePlay() {
  co_await engine::NextFrame{};
  co_await engine::WaitSeconds{0.4f};
  if (SoundManager* sound = SoundManager::instance()) sound->StopLoopPlay();
  co_await engine::WaitSeconds{0.7f};

  // The state is read now, not when the play ended: a later take still decides the result (unless
  // the app was closed or sent away meanwhile, which stored the play as it stood then).
  StoreDecidedResult();
  const BallStateType state = _storedState;
  const int totalGold = _totalGold;

  PlayEndType end = PlayEndType::Goalin;
  if (state == BallStateType::OppOwned)
    end = PlayEndType::BallLose;
  else if (state == BallStateType::OutLined)
    end = PlayEndType::OutLine;

  GameEvents::emit("result", {{"level", lvNum},
                              {"end", std::string_view(endName(end))},
                              {"gained_gold", _gainedGold},
                              {"score", _score}});
  if (PlayFlowUi* ui = cs_playUiCs.get()) ui->ShowPlayResult(lvNum, end, _gainedGold, totalGold);
}

void PlayFlowCS::StoreDecidedResult() {
  const BallCS* ball = cs_ball.get();
  // Decided once the ball has seen the end, even in the frame before it tells the flow.
  const bool decided = _isFinished || (_isStarted && ball && ball->isPlayStarted() && ball->isPlayEnded());
  if (!decided || _isResultStored) return;
  _isResultStored = true;
  // A ball that is gone cannot have scored: the play clears nothing and ends as a lost ball.
  _storedState = ball ? ball->currState() : BallStateType::OppOwned;
  _totalGold = _gainedGold;
  // Without the progress store nothing is saved or posted, and this play's gold stands as the total.
  const bool goal = _storedState == BallStateType::GoalIn;
  _stars = starsForPlay(goal, _receivedPasses, starPasses);
  if (StoresNothing()) return;
  if (DataMr* data = DataMr::instance()) {
    // The result and the score on the device's board go to the file in one write.
    const engine::Storage::Batch together(gameObject().world().storage());
    if (!dailyDate.empty()) {
      // A daily level opens no level and keeps its score on its day's board.
      data->SaveDailyResult(_gainedGold);
      _totalGold = data->goldAmount();
      if (GlobalMr* services = GlobalMr::instance()) services->PostDailyScore(dailyDate, _score);
      return;
    }
    data->SavePlayEnd(goal, lvNum, _score, _gainedGold, _stars);
    _totalGold = data->goldAmount();
    if (GlobalMr* services = GlobalMr::instance()) services->PostScore(_score);
  }
}

void PlayFlowCS::onApplicationQuit() { StoreDecidedResult(); }

void PlayFlowCS::HideUnitKickSign() {
  if (KickLineMarkCS* marks = _kickLineMarkCS.get()) marks->HideGO();
}
