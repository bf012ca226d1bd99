#include "game/playscreen/play_ui.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/app/input_script.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/match/ball.h"
#include "game/match/game_events.h"
#include "game/match/play_flow.h"
#include "game/services/loading.h"
#include "game/services/sound_manager.h"
#include "game/units/unit_a.h"

using engine::Vec2;
using engine::Vec3;

namespace {
void show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->setActive(on);
}
// The followed finger is kept in 32 bits while the platform's ids are 64-bit: narrow every id the
// same way, so the one that is stored is also the one that matches.
int32_t fingerOf(const engine::PointerEvent& t) { return static_cast<int32_t>(t.id); }
}  // namespace

Vec3 PlayUiCs::MissPoint() { return {0.0f, -std::numeric_limits<float>::infinity(), 0.0f}; }

void PlayUiCs::awake() {
  _mainCam = engine::Camera::main();
  InitInputRect();
  _currentState = PlayingState::None;
  // The pause button and the gold label stay up from the first frame: a player should see where
  // the score and the pause are before the first touch, not only after it.
}

void PlayUiCs::onDestroy() { _mainCam.reset(); }

void PlayUiCs::InitInputRect() {
  // The pause area is whatever the UI layer hit-tests for the pause button at the moment of the
  // press, rather than a rectangle worked out once here: after a window resize it is still the
  // drawn button. A scene that built the button as a bare picture gets the control it needs.
  engine::RectTransform* rt = RT_pause.get();
  if (rt && !rt->gameObject().getComponent<engine::UiButton>())
    rt->gameObject().addComponent<engine::UiButton>();
}

bool PlayUiCs::IsPausePress(const engine::PointerEvent& p) const {
  const engine::RectTransform* rt = RT_pause.get();
  return rt && p.phase == engine::PointerPhase::Began && p.control.valid() &&
         p.control == rt->gameObject().id();
}

void PlayUiCs::update() {
  // A first-meeting card takes the input while it shows; the play screen waits under it.
  if (FirstMeetingCS* card = cs_firstMeeting.get(); card && card->showing()) {
    card->HandleInput();
    if (!card->showing()) _awaitRelease = true;
    UpdateGoldLabel();
    UpdateScoreLabel();
    return;
  }
  if (_awaitRelease) {
    if (engine::Input::get().pointerCount() > 0) {
      UpdateGoldLabel();
      UpdateScoreLabel();
      return;
    }
    _awaitRelease = false;
  }
  const bool touch = engine::Input::get().touchPlatform();
  if (_currentState == PlayingState::InputStarted) {
    if (touch)
      ScanTouch();
    else
      ScanMouse();
  } else if (_currentState == PlayingState::InputReady) {
    MovingHandT();
    // The pause button is up before the first touch, so Escape or Start pauses there as well.
    if (KeyPausePress())
      ActBtnPause();
    else if (touch)
      ReadyTouchUI();
    else
      ReadyMouseUI();
  }
  UpdateGoldLabel();
  UpdateScoreLabel();
}

void PlayUiCs::UpdateScoreLabel() {
  // Only on a change; the number is short enough never to take heap memory.
  const PlayFlowCS* flow = _playFlowCs.get();
  engine::UiText* t = tx_score.get();
  if (!flow || !t || flow->score() == _shownScore) return;
  _shownScore = flow->score();
  t->text = std::to_string(_shownScore);
}

void PlayUiCs::UpdateGoldLabel() {
  // Rewritten every second frame, in every state.
  const int32_t t = _outputLblTurn & 1;
  _outputLblTurn = t;
  if (t == 0) {
    _outputLblTurn = 1;
  } else {
    if (tx_goldAmount) tx_goldAmount->text = std::to_string(_goldAmount);
    _outputLblTurn = 2;
  }
}

void PlayUiCs::DoReady(PlayFlowCS* playFlowCs) {
  _currentState = PlayingState::InputReady;
  _playFlowCs = playFlowCs;
  _inputFinger = -1;
  // The orcs of this level, in the order they stand in it, for the cards of those not met yet.
  if (FirstMeetingCS* card = cs_firstMeeting.get()) {
    std::vector<UnitCharType> kinds;
    if (BallCS* ball = playFlowCs ? playFlowCs->cs_ball.get() : nullptr)
      for (int i = 0; i < ball->enemyCount(); ++i)
        if (UnitACS* u = ball->TakeEnemyUnitCs(i)) kinds.push_back(u->unitType());
    card->Begin(kinds);
  }
}

void PlayUiCs::UptodateGold(int amount, int add) {
  (void)add;  // the label shows the play's total
  _goldAmount = amount;
}

void PlayUiCs::DoEndPlayUi() {
  _currentState = PlayingState::End;
  show(go_pauseBtn, false);
  show(go_starLbl, false);                          // the banner and the dialog say how the stars went
  if (tx_goldAmount) tx_goldAmount->fontSize = 42;  // the label stays up, larger
}

void PlayUiCs::ShowPlayResult(int lv, ResultDialogCS::PlayEndType playEnd, int gainedGold, int totalGold) {
  (void)totalGold;  // the dialog shows no total
  if (engine::GameObject* group = go_resultGroup.get())
    if (ResultDialogCS* dialog = group->getComponent<ResultDialogCS>())
      dialog->DoShowResult(lv, playEnd, gainedGold, 0);
  show(go_resultGroup, true);
}

void PlayUiCs::StartPlay() {
  if (_currentState != PlayingState::InputReady) return;
  show(go_tipMsg, false);
  show(go_pauseBtn, true);
  show(go_goldLbl, true);
  show(go_starLbl, true);
  _currentState = PlayingState::InputStarted;
  if (PlayFlowCS* flow = _playFlowCs.get())
    if (BallCS* ball = flow->cs_ball.get()) ball->isPlayStarted(true);
  GameEvents::emit("play_started");
}

void PlayUiCs::ReadyTouchUI() {
  const engine::Input& in = engine::Input::get();
  for (int i = 0; i < in.pointerCount(); ++i) {
    const engine::PointerEvent& t = in.pointer(i);
    if (t.phase != engine::PointerPhase::Began) continue;
    // A touch on the drawn pause button pauses; it never starts (or kicks in) the play.
    if (IsPausePress(t)) {
      ActBtnPause();
      _inputFinger = -1;
      return;
    }
    _inputFinger = fingerOf(t);
    StartPlay();
  }
}

void PlayUiCs::ReadyMouseUI() {
  const engine::PointerEvent* m = buttonPointer();
  if (m && m->phase == engine::PointerPhase::Began && IsPausePress(*m)) {
    ActBtnPause();  // the drawn pause button pauses; it never starts the play
    return;
  }
  if (m && m->phase == engine::PointerPhase::Began) {
    StartPlay();
    _mouseBtnPressed = true;
  }
  if (m && m->phase == engine::PointerPhase::Ended) _mouseBtnPressed = false;
}

bool PlayUiCs::KeyPausePress() {
  const engine::Input& in = engine::Input::get();
  return in.keyPressed(engine::Key::Escape) || in.padPressed(engine::PadButton::Start);
}

void PlayUiCs::ScanTouch() {
  const engine::Input& in = engine::Input::get();
  Vec3 destPos = MissPoint();
  bool isKick = false;
  bool valid = true;
  // Escape or Start pauses as a press on the pause button does, the followed finger dropped.
  if (KeyPausePress()) {
    ActBtnPause();
    _inputFinger = -1;
    if (PlayFlowCS* flow = _playFlowCs.get()) flow->DoDictate(false, destPos, false);
    return;
  }
  for (int i = 0; i < in.pointerCount(); ++i) {
    const engine::PointerEvent& t = in.pointer(i);
    const Vec2 p = t.position;
    if (t.phase == engine::PointerPhase::Began) {
      if (IsPausePress(t) && _currentState == PlayingState::InputStarted) {
        ActBtnPause();
        _inputFinger = -1;
        valid = false;
        break;
      }
      if (_inputFinger == -1) _inputFinger = fingerOf(t);
    }
    if (fingerOf(t) == _inputFinger) {
      destPos = GetScreenRayHitPos(Vec3(p.x, p.y, 0.0f));
      if (t.phase == engine::PointerPhase::Ended) {
        _inputFinger = -1;
        isKick = true;
      }
      if (t.phase == engine::PointerPhase::Canceled) {
        _inputFinger = -1;
        destPos.y = -std::numeric_limits<float>::infinity();
      }
    }
  }
  if (PlayFlowCS* flow = _playFlowCs.get())
    flow->DoDictate(valid && destPos.y >= groundPosY - 1.0f, destPos, isKick);
}

void PlayUiCs::ScanMouse() {
  const engine::PointerEvent* m = buttonPointer();
  const bool wentDown = m && m->phase == engine::PointerPhase::Began;
  const bool wentUp = m && m->phase == engine::PointerPhase::Ended;
  Vec3 destPos = MissPoint();
  bool isKick = false;
  bool valid = true;
  if (wentUp) {
    if (_mouseBtnPressed) {
      destPos = GetScreenRayHitPos(Vec3(m->position, 0.0f));
      isKick = true;
    }
    _mouseBtnPressed = false;
  }
  if (KeyPausePress()) {
    ActBtnPause();
    valid = false;
    isKick = false;  // the pause takes the frame, as a press on the pause button does
    _mouseBtnPressed = false;
  } else if (m && (wentDown || _mouseBtnPressed)) {
    // Only a press that begins on the pause button pauses; a drag onto it does not.
    const bool pauseHit =
        wentDown && !_mouseBtnPressed && IsPausePress(*m) && _currentState == PlayingState::InputStarted;
    destPos = GetScreenRayHitPos(Vec3(m->position, 0.0f));
    _mouseBtnPressed = true;
    if (pauseHit) {
      ActBtnPause();
      valid = false;
    }
  }
  if (PlayFlowCS* flow = _playFlowCs.get())
    flow->DoDictate(valid && destPos.y >= groundPosY - 1.0f, destPos, isKick);
}

const engine::PointerEvent* PlayUiCs::buttonPointer() {
  // Off touch platforms the only pointer is the left mouse button, listed while it is held and
  // in the frame it goes up.
  const engine::Input& in = engine::Input::get();
  return in.pointerCount() > 0 ? &in.pointer(0) : nullptr;
}

Vec3 PlayUiCs::GetScreenRayHitPos(Vec3 screenPos) const {
  Vec3 result = MissPoint();
  const engine::Camera* cam = _mainCam.get();
  if (!cam) return result;
  const engine::Input& in = engine::Input::get();
  const engine::Camera::Ray ray =
      cam->screenPointToRay(Vec2(screenPos.x, screenPos.y), in.screenWidth(), in.screenHeight());
  const float h = groundPosY - ray.origin.y;
  // Only a ray that starts above the pitch and points down meets it.
  if (h < 0.0f && ray.direction.y < 0.0f) {
    result = ray.origin + ray.direction * (h / ray.direction.y);
    // On the grid a recorded play keeps its points on (PlayRecordCS): its replay, whose pixels
    // come from those points through another screen, then plays on the very same points.
    result.x = engine::scriptPointRound(result.x);
    result.z = engine::scriptPointRound(result.z);
  }
  return result;
}

void PlayUiCs::ActBtnPause() {
  // A pause before the first touch resumes to waiting for it, not to a running play.
  _pausedFrom =
      _currentState == PlayingState::InputReady ? PlayingState::InputReady : PlayingState::InputStarted;
  _currentState = PlayingState::Paused;
  show(go_pauseBtn, false);
  if (SoundManager* sound = SoundManager::instance()) sound->StopLoopPlay();
  engine::Time::setTimeScale(0.0f);
  show(go_pausePanel, true);
  GameEvents::emit("paused");
}

void PlayUiCs::DoResumeLv() {
  if (_currentState != PlayingState::Paused) return;
  _currentState = PlayingState::None;
  show(go_pausePanel, false);
  engine::Time::setTimeScale(1.0f);
  // The pause stopped the level music; the play goes on, so the music comes back with it.
  if (SoundManager* sound = SoundManager::instance()) sound->PlayLvLoop();
  _mouseBtnPressed = false;
  startSequence(ProcessRevertPlay());
  GameEvents::emit("resumed");
}

engine::Sequence PlayUiCs::ProcessRevertPlay() {
  // The press on the resume button must not reach the play: skip one frame of input.
  co_await engine::NextFrame{};
  _currentState = _pausedFrom;
  show(go_pauseBtn, true);
}

void PlayUiCs::DoBtnToHome() {
  show(go_pausePanel, false);
  // No garbage collector to ask here; the scene switch frees the level.
  engine::Time::setTimeScale(1.0f);
  LoadingCS::LoadHomeScene();
}

void PlayUiCs::MovingHandT() {
  engine::RectTransform* hand = rect_hand.get();
  if (!hand) return;
  if (_helpHandState == HelpHandStateType::Reading) {
    _handPosX = (_handPosX > 0.0f) ? -100.0f : 100.0f;
    _handPos = Vec2(_handPosX, hand->anchoredPosition.y);
    hand->anchoredPosition = _handPos;
    _handDuring = 0.4f;
    hand->transform().setLocalScale(Vec3(1.0f));
    _helpHandState = HelpHandStateType::Showing;
    return;
  }
  _handDuring -= engine::Time::deltaTime();
  if (_handDuring < 0.0f) {
    if (_helpHandState == HelpHandStateType::Showing) {
      _handDuring = 0.2f;
      hand->transform().setLocalScale(Vec3(0.0f));
      _helpHandState = HelpHandStateType::Hideing;
    } else {
      _helpHandState = HelpHandStateType::Reading;
    }
  }
  hand->anchoredPosition = _handPos;
}
