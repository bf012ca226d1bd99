#pragma once
// Enumerations every part of a play shares.
#include <cstdint>

enum class BallStateType : int32_t {
  OutLined = 0,      // the ball crossed a line
  GoalIn = 1,        // the ball went into the goal
  PlayerKicked = 2,  // a player unit's kick is in flight or lies where it stopped
  OppKicked = 3,     // an opponent knocked the ball away
  PlayersOwned = 4,  // a player unit holds the ball
  OppOwned = 5,      // an opponent holds the ball
};

enum class UnitSideType : int32_t { None = 0, Players = 1, Oppenent = 2 };

enum class UnitCharType : int32_t {
  None = -1,
  Players = 0,
  Opp1 = 1,  // field opponent
  LineKeeperOrc = 2,
  RoundKeeperOrc = 3,
  GoalKeeper = 4,
  TypeCount = 5,
};

const char* toString(BallStateType s);
const char* toString(UnitSideType s);
