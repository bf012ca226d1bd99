#include "game/playscreen/celebration.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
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
    // While the ball goes in, the camera eases to the middle of the goal, so the whole mouth is
    // seen with the ball going in.
    CameraFollowCS* cam = cs_camera.get();
    if (_celebrating && cam) {
      if (!_goalView) _goalView = &gameObject().world().createObject("GoalView", &transform()).transform();
      // Where a ball in the net lies on a wide screen; a tall screen's camera is close and steep
      // and would look down on the net over the crossbar from there, so it backs off as the
      // screen narrows, to GOAL_VIEW_BACK in front of the line at 9:16.
      const engine::Input& in = engine::Input::get();
      const float aspect = in.screenHeight() > 0
                               ? static_cast<float>(in.screenWidth()) / static_cast<float>(in.screenHeight())
                               : 0.0f;
      const float tall = CameraFollowCS::Tallness(aspect);
      const float back = GOAL_VIEW_BACK * tall - GOAL_VIEW_IN * (1.0f - tall);
      const float mid = 0.5f * (ball->goalpostLeftPosX() + ball->goalpostRightPosX());
      _goalView->setPosition(engine::Vec3(mid, ball->transform().position().y, ball->fieldEndPosZ() - back));
      cam->tr_target = _goalView;
    }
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
