#pragma once
// The line keeper: an orc that guards a line across the pitch. It steps into the holder's way,
// shows the stretch it can reach with a sideways leap, leaps to intercept passes that cross its
// line there, shuffles toward where a kick lands and slides onto a ball that has come to rest.
#include <string>

#include "engine/core/ref.h"
#include "engine/render/render_components.h"
#include "game/units/unit_a.h"

class LineKeepOppCS : public UnitACS {
 public:
  // ---- set on the keeper object
  float itsRadius = 0.4f;
  float catchForwadDist = 0.2f;
  float itsLeapSpeed = 12.0f;
  float itsBlocRangeZ = 20.0f;
  engine::Ref<engine::Transform> tr_unitObj;
  engine::Ref<engine::GameObject> go_leapPivot;
  engine::Ref<engine::Animator> an_anim;
  engine::Ref<engine::GameObject> go_skidSpike;

  void awake() override;
  void update() override;
  void fixedUpdate() override;

 protected:
  void InitGO() override;
  void CloseGO() override;
  engine::Vec3 GetLetPos() override;

 private:
  friend struct LineKeepOppCSTestAccess;

  static constexpr float ACTIVE_SQR_DIST = 900.0f;
  static constexpr float ROTATE_SPEED = 10.0f;
  static constexpr float DEFAULT_LEAP_DIST = 1.6f;
  static constexpr float EXTEND_LEAP_DIST = 3.2f;
  static inline const std::string AN_STAND{"OrcUnit"};
  static inline const std::string AN_MOVE{"UnitMove"};

  void Behave();
  void SlideStep(engine::Vec3 ballPos);
  void LeapStep(engine::Vec3 ballPos);
  void RecoveryCountdown();
  bool WhetherToCatch(engine::Vec3 ballPos) const;
  bool BlockMove();
  bool CheckInActiveRange(float ballPosZ);
  void CheckUpLeapLine(engine::Vec3 ballPos);
  bool DecideToLeap(engine::Vec3 ballPos);
  bool DecideToSliding();
  void ResetSlidingLine(engine::Vec3 fromPos, engine::Vec3 dir, float dist);
  bool BehaveBlockBall(engine::Vec3 ballPos);
  void BehaveBlockElse(engine::Vec3 ballPos);
  void ResetAnimation();
  void PlaceLeapLine(engine::Vec3 scale);
  bool LeapLineShown() const;

  float _leapDestDist = 0.0f;
  engine::Vec3 _leapDir{0.0f};
  float _behaviourDelayTime = 0.0f;
  U_AnimationType _currentAnim = U_AnimationType::None;
  engine::Vec3 _dirForBall{0.0f};
  engine::Ref<engine::LineRenderer> _itsLineRenderer;
  float _distWithBall = 0.0f;
  float _leftLeapDist = 0.0f;
  float _rightLeapDist = 0.0f;
  int32_t _nearestPu = -1;
  float _catchBallDelayedTime = 0.0f;
  bool _sleepItsR = true;
  engine::Vec3 _leapPivotPos{0.0f};
  bool _isExtendLeapDist = false;
  float _leapDistDir = 0.0f;
  bool _isNearestBlockUnit = false;
};
