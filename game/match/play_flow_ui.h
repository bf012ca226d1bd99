#pragma once
// What the play flow tells the screen during a play. The play screen (game/playscreen) implements
// these, so the flow drives it without knowing it: the match folder never includes the screens.
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/math/math.h"

class PlayFlowCS;

// How a play ended, as the result dialog shows it (also reached as ResultDialogCS::PlayEndType).
enum class PlayEndType : int32_t { Goalin = 0, OutLine = 1, BallLose = 2 };

// The play screen's side: input is ready, the gold so far, the end of the play and its result.
class PlayFlowUi : public engine::Behaviour {
 public:
  virtual void DoReady(PlayFlowCS* playFlowCs) = 0;
  virtual void UptodateGold(int amount, int add) = 0;
  virtual void DoEndPlayUi() = 0;
  virtual void ShowPlayResult(int lv, PlayEndType playEnd, int gainedGold, int totalGold) = 0;
};

// The floating gold labels' side: one label for a paid pass received at startPos.
class PlayFlowGoldLabels : public engine::Behaviour {
 public:
  virtual void DisplayGainedGold(engine::Vec3 startPos, int amount) = 0;
};
