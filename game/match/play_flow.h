#pragma once
// Conducts one play of one level: starts it, turns the player's point into an order for the
// holder and into aim-mark values, pays for passes, and runs the end sequence once the ball
// says the play is over.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/match/play_flow_ui.h"
#include "game/match/shared_types.h"
#include "game/services/level_stars.h"

class BallCS;
class KickLineMarkCS;

class PlayFlowCS : public engine::Behaviour {
 public:
  // ---- set in the scene
  int32_t lvNum = 1;
  engine::Ref<engine::Transform> leftUnitPos;   // fixed spot of player unit 1, may be absent
  engine::Ref<engine::Transform> rightUnitPos;  // fixed spot of player unit 2, may be absent
  engine::Ref<PlayFlowUi> cs_playUiCs;          // the play screen (PlayUiCs)
  engine::Ref<BallCS> cs_ball;
  engine::Ref<engine::GameObject> go_kickDirLine;  // carries the KickLineMarkCS, may be absent
  // The floating gold labels (ShowGainedGoldCS), may be absent.
  engine::Ref<PlayFlowGoldLabels> cs_showGainedGold;
  std::optional<StarThresholds> starPasses;  // the level's star thresholds, when it has them
  std::string dailyDate;                     // "YYYY-MM-DD" for a daily level, else ""
  // A level the player made: its play stores nothing (no level opens, no gold, no score posted),
  // or a level built to be easy would pay without end.
  bool customLevel = false;
  // A kept play shown again (Watch best): it stores nothing either, since it is only a replay.
  bool watchedReplay = false;
  bool StoresNothing() const { return customLevel || watchedReplay; }

  // ---- engine callbacks
  void start() override;  // the start sequence
  void onDestroy() override;
  void onApplicationQuit() override;  // a decided play is stored before the app goes

  // ---- operations
  void SetPlayReady();
  virtual void DoDictate(bool isValidPoint, engine::Vec3 destPos,
                         bool isKick);  // virtual so play-screen tests can record it
  void GainGoldByPass(engine::Vec3 pos);
  void FinishPlay();
  engine::Sequence ProcessEndGamePlay();
  void HideUnitKickSign();
  // Stores the result of a play whose end is decided, once: at the end of the end sequence, or
  // sooner when the app closes or goes to the background during it. Nothing before the end.
  void StoreDecidedResult();

  // Read-only views for the play screen and scenario checks.
  int32_t score() const { return _score; }
  int32_t gainedGold() const { return _gainedGold; }
  bool isStarted() const { return _isStarted; }
  bool isFinished() const { return _isFinished; }
  bool isResultStored() const { return _isResultStored; }
  int32_t receivedPasses() const { return _receivedPasses; }
  // The stars this play earned, once its result is stored (0 before, and for a lost play).
  int32_t stars() const { return _stars; }

 private:
  friend struct PlayFlowCSTestAccess;

  int32_t _score = 0;
  int32_t _gainedGold = 0;
  int32_t _receivedPasses = 0;
  int32_t _stars = 0;
  engine::Ref<KickLineMarkCS> _kickLineMarkCS;
  bool _isStarted = false;
  bool _isFinished = false;
  int32_t _gainGoldCount = 0;
  bool _isResultStored = false;
  BallStateType _storedState = BallStateType::GoalIn;
  int32_t _totalGold = 0;
};
