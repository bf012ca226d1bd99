#pragma once
// The goalkeeper: keeps to an arc in front of the goal between the ball and the goal's middle,
// runs at a ball that comes into the arc, dives at shots within its reach and otherwise shuffles
// to where a shot will cross its line. Anything that touches its catch point is caught.
#include <string>

#include "engine/core/ref.h"
#include "engine/render/render_components.h"
#include "game/units/unit_a.h"

class GoalKeeperCS : public UnitACS {
 public:
  // ---- set on the goalkeeper object
  float unitRadius = 0.5f;
  float itsMoveSpeed = 7.0f;
  float catchForwadDist = 0.2f;
  engine::Ref<engine::Transform> tr_unitObj;
  engine::Ref<engine::Animator> an_anim;
  engine::Ref<engine::GameObject> go_leapLine;
  engine::Ref<engine::GameObject> go_skidSpike;

  void awake() override;
  void update() override;
  void fixedUpdate() override;

 protected:
  void InitGO() override;
  void CloseGO() override {}
  engine::Vec3 GetLetPos() override;

 private:
  friend struct GoalKeeperCSTestAccess;

  static constexpr float ACTIVE_SQR_DIST = 1600.0f;
  static constexpr float LEAP_SPEED = 14.0f;
  static constexpr float LEAP_DIST = 3.4f;
  static constexpr float ROTATE_SPEED = 10.0f;
  static constexpr float BLOCK_POINT_OFFSET_Z = 3.4f;
  static inline const std::string AN_STAND{"OrcUnit"};
  static inline const std::string AN_MOVE{"UnitMove"};

  void Behave();
  void LeapStep(engine::Vec3 ballPos);
  bool WhetherToCatch(engine::Vec3 ballPos) const;
  void CheckUpLeapLine(engine::Vec3 ballPos);
  bool DecideToLeap(engine::Vec3 ballPos);
  bool BlockShootBall(engine::Vec3 ballPos);
  // The goalkeeper's own walk home; true once it stands at home facing down the pitch.
  bool MoveToOriginPos();
  void BlockGoalPost(engine::Vec3 ballPos);
  void ResetAnimation();
  void Catch();

  U_AnimationType _currentAnim = U_AnimationType::None;
  engine::Vec3 _dirForBall{0.0f};
  float _distWithBall = 0.0f;
  float _leapDestDist = 0.0f;
  engine::Vec3 _leapDir{0.0f};
  float _behaviourDelayTime = 0.0f;
  engine::Vec3 _blockPoint{0.0f};
  float _blockRadius = 0.0f;
  bool _sleepItsR = true;
  engine::Vec3 _leapLinePos{0.0f};
};
