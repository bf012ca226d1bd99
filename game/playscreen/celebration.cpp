#include "game/playscreen/celebration.h"

#include "engine/core/time.h"
#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/match/camera_follow.h"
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
  PlayerUnitCS* ahead = nullptr;
  for (int i = 0; i < BallCS::P_U_COUNT; ++i)
    if (auto* unit = dynamic_cast<PlayerUnitCS*>(ball->TakePlayerUnitCs(i))) {
      if (engine::Animator* anim = unit->ani_anim.get()) anim->play(CHEER_STATE);
      if (!ahead || unit->transform().position().z > ahead->transform().position().z) ahead = unit;
    }
  _since += engine::Time::deltaTime();
  // The most advanced unit is the scorer or near him, and keeps the goal in sight behind him.
  if (!_turned && _since >= turnAfter && ahead) {
    _turned = true;
    if (CameraFollowCS* cam = cs_camera.get()) cam->CutTo(&ahead->transform());
  }
}
