#pragma once
// A goal is cheered: from the frame the ball goes in, the player's units jump with their arms up
// (the figures' "Cheer" state) until the scene ends. The camera eases back from the ball to look
// at the whole goal mouth while the ball goes in, and once it has gone into the net the
// camera cuts from it to the side's most advanced unit, so the cheer is seen at every screen
// shape (the camera follows the ball into the net, far from the units). Only drawn: it changes no
// unit's movement, and "Watch again" replays the cheer and the camera's cut with the rest.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class BallCS;
class CameraFollowCS;

class CelebrationCS : public engine::Behaviour {
 public:
  engine::Ref<BallCS> cs_ball;
  engine::Ref<CameraFollowCS> cs_camera;  // may be absent
  float turnAfter = 0.7f;                 // seconds of play after the goal
  // Until then the camera eases toward the middle of the goal: GOAL_VIEW_IN behind its line at
  // 16:9 and wider, GOAL_VIEW_BACK in front of it at 9:16.
  static constexpr float GOAL_VIEW_IN = 3.0f;
  static constexpr float GOAL_VIEW_BACK = 8.0f;

  static constexpr const char* CHEER_STATE = "Cheer";

  void lateUpdate() override;
  bool celebrating() const { return _celebrating; }

 private:
  bool _ended = false;
  bool _celebrating = false;
  bool _turned = false;
  engine::Ref<engine::Transform> _goalView;
  float _since = 0.0f;
};
