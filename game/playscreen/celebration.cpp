#include "game/playscreen/celebration.h"

#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/units/player_unit.h"

void CelebrationCS::lateUpdate() {
  const BallCS* ball = cs_ball.get();
  if (!ball) return;
  // The end as it happened: a unit taking the ball afterwards does not undo the goal's cheer.
  if (!_ended && ball->isPlayEnded()) {
    _ended = true;
    _celebrating = ball->currState() == BallStateType::GoalIn;
  }
  if (!_celebrating) return;
  for (int i = 0; i < BallCS::P_U_COUNT; ++i)
    if (auto* unit = dynamic_cast<PlayerUnitCS*>(ball->TakePlayerUnitCs(i)))
      if (engine::Animator* anim = unit->ani_anim.get()) anim->play(CHEER_STATE);
}
