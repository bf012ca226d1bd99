#pragma once
// Watches the ball against the goal and the lines of the pitch and tells the ball when a play
// ends there. Also carries the layout tool that places the pitch, its lines and the goal from the
// ball's pitch size when a level scene is set up.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

class BallCS;

class GoalPostCS : public engine::Behaviour {
 public:
  // ---- set in the scene
  engine::Ref<engine::GameObject> go_ball;
  engine::Ref<engine::Transform> tr_goalpost;
  engine::Ref<engine::Transform> tr_field;
  engine::Ref<engine::Transform> tr_bottumLine;
  engine::Ref<engine::Transform> tr_goalLine;
  engine::Ref<engine::Transform> tr_leftLine;
  engine::Ref<engine::Transform> tr_rightLine;
  engine::Ref<engine::Transform> tr_goalPostGround;
  engine::Ref<engine::Transform> tr_outsideBelow;
  const engine::Prefab* GO_goalinEffect = nullptr;  // may be absent

  static constexpr float GOALPOST_DEPTH = 4.0f;
  static constexpr float GOALPOST_HEIGHT = 4.0f;
  static constexpr float GOALPOST_HALF_WIDTH = 7.0f;

  void awake() override;
  void update() override;

  void VerifyGoalInAndLineOver();
  bool CheckGoalIn(engine::Vec3 ballPos) const;
  engine::Sequence ProcessEffectGoalIn();
  void EffectGoalIn();
  void Reset(BallCS* ball, engine::Vec3 pos);
  void DoPffPlayResetField();
  void OffPlayResetField();

 private:
  friend struct GoalPostCSTestAccess;
  engine::Vec3 _goalpostPos{0.0f};
  engine::Ref<BallCS> _ball;
};
