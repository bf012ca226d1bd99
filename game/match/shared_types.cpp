/*
 * Turns ball states and unit sides into fixed text, with one switch per enumeration.
 */
#include "game/match/shared_types.h"

const char* toString(BallStateType s) {
  switch (s) {
    case BallStateType::OutLined:
      return "OutLined";
    case BallStateType::GoalIn:
      return "GoalIn";
    case BallStateType::PlayerKicked:
      return "PlayerKicked";
    case BallStateType::OppKicked:
      return "OppKicked";
    case BallStateType::PlayersOwned:
      return "PlayersOwned";
    case BallStateType::OppOwned:
      return "OppOwned";
  }
  // Reached when a number cast to the enumeration matches no case; without it the function would
  // end with no return value.
  return "?";
}

const char* toString(UnitSideType s) {
  switch (s) {
    case UnitSideType::None:
      return "None";
    case UnitSideType::Players:
      return "Players";
    case UnitSideType::Oppenent:
      return "Oppenent";
  }
  return "?";
}
