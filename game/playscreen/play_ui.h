#pragma once
// The play screen: turns the frame's pointers (fingers on touch platforms, the left mouse button
// elsewhere) into points on the pitch and hands them to the play flow once a frame; owns the
// pause, the help hand shown until the first touch, the gold label and the opening of the result
// group at the end of the play.
#include <cstdint>
#include <limits>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"
#include "engine/ui/ui.h"
#include "game/match/play_flow_ui.h"
#include "game/playscreen/first_meeting.h"
#include "game/playscreen/result_dialog.h"

class PlayFlowCS;

enum class PlayingState : int32_t { None = 0, Paused = 1, InputReady = 2, InputStarted = 3, End = 4 };

class PlayUiCs : public PlayFlowUi {
 public:
  enum class HelpHandStateType : int32_t { Reading = 0, Showing = 1, Hideing = 2 };

  // Set in the scene.
  engine::Ref<engine::GameObject> go_resultGroup;
  engine::Ref<engine::GameObject> go_pauseBtn;
  engine::Ref<engine::GameObject> go_goldLbl;
  engine::Ref<engine::GameObject> go_starLbl;  // the next star, shown while the play runs
  engine::Ref<engine::GameObject> go_pausePanel;
  engine::Ref<engine::GameObject> go_tipMsg;
  // The pause button's rectangle: a press that the UI layer gives to this control pauses, so the
  // area that pauses is the drawn button at any window size.
  engine::Ref<engine::RectTransform> RT_pause;
  engine::Ref<engine::RectTransform> rect_hand;
  engine::Ref<engine::UiText> tx_goldAmount;
  engine::Ref<engine::UiText> tx_score;         // the play's score beside the gold, when set
  engine::Ref<FirstMeetingCS> cs_firstMeeting;  // the first-meeting cards, when the scene has them
  float groundPosY = 0.0f;

  void awake() override;
  void update() override;
  void onDestroy() override;

  // ---- called by the play flow
  void DoReady(PlayFlowCS* playFlowCs) override;
  void UptodateGold(int amount, int add) override;
  void DoEndPlayUi() override;
  void ShowPlayResult(int lv, ResultDialogCS::PlayEndType playEnd, int gainedGold, int totalGold) override;

  // ---- buttons and input
  virtual void StartPlay();
  virtual void ActBtnPause();
  virtual void DoResumeLv();   // resume button of the pause panel
  virtual void DoBtnToHome();  // home button of the pause panel
  // Screen point (pixels, origin bottom-left) to the point on the pitch plane, or the miss point.
  engine::Vec3 GetScreenRayHitPos(engine::Vec3 screenPos) const;

  PlayingState currentState() const { return _currentState; }
  // A screen point whose ray does not come down onto the pitch.
  static engine::Vec3 MissPoint();

 private:
  void InitInputRect();
  bool IsPausePress(const engine::PointerEvent& p) const;
  static bool KeyPausePress();
  static const engine::PointerEvent* buttonPointer();
  void ReadyTouchUI();
  void ReadyMouseUI();
  void ScanTouch();
  void ScanMouse();
  void MovingHandT();
  void UpdateGoldLabel();
  void UpdateScoreLabel();
  engine::Sequence ProcessRevertPlay();

  engine::Ref<engine::Camera> _mainCam;
  engine::Ref<PlayFlowCS> _playFlowCs;
  int32_t _goldAmount = 0;
  int32_t _shownScore = std::numeric_limits<int32_t>::min();  // none shown yet
  PlayingState _currentState = PlayingState::None;
  PlayingState _pausedFrom = PlayingState::InputStarted;  // the state a resume returns to
  int32_t _outputLblTurn = 0;
  engine::Vec2 _handPos{0.0f};
  float _handDuring = -1.0f;
  float _handPosX = 0.0f;
  HelpHandStateType _helpHandState = HelpHandStateType::Reading;
  bool _mouseBtnPressed = false;
  // A first-meeting card was put away: the press that did it is not the play's first touch, so
  // nothing starts until every pointer is up.
  bool _awaitRelease = false;
  int32_t _inputFinger = -1;

  friend struct PlayUiCsTestAccess;
};
