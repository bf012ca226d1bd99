#pragma once
// The round keeper: an orc that guards a circle around its home. It waits on the circle's edge
// nearest the ball, slides at a holder who keeps the ball too long within reach, and leaps toward
// the side it covers (drawn afresh each time a player unit takes the ball) when a pass goes by.
#include <string>

#include "engine/core/ref.h"
#include "engine/render/render_components.h"
#include "game/units/unit_a.h"

class RoundKeepOppCS : public UnitACS {
 public:
  // ---- set on the keeper object
  float unitRadius = 0.5f;
  float catchForwadDist = 0.2f;
  float unitLeapSpeed = 11.0f;
  float unitKeepRange = 3.4f;
  engine::Ref<engine::Transform> tr_slidingLeg;
  engine::Ref<engine::Transform> tr_unitObj;
  engine::Ref<engine::Animator> an_anim;
  engine::Ref<engine::GameObject> go_skidSpike;
  engine::Ref<engine::GameObject> go_leapLine;

  void awake() override;
  void update() override;
  void fixedUpdate() override;

 protected:
  void InitGO() override;
  void CloseGO() override {}
  engine::Vec3 GetLetPos() override;

 private:
  friend struct RoundKeepOppCSTestAccess;

  static constexpr float ACTIVE_SQR_DIST = 400.0f;
  static constexpr float SLIDING_MIN_RANGE = 0.0f;
  static constexpr float SLIDING_MAX_RANGE = 7.0f;
  static constexpr float SLIDING_ODD_DIST = 2.0f;
  static constexpr float SLIDING_DELAY_TIME = 2.0f;
  static constexpr float NOMAL_SPEED = 5.5f;
  static constexpr float ROTATE_SPEED = 10.0f;
  static constexpr float LEAP_DIST = 2.8f;
  static inline const std::string AN_STAND{"OrcUnit"};
  static inline const std::string AN_MOVE{"UnitMove"};
  static inline const std::string AN_SLIDING{"UnitSliding"};

  void Behave();
  void SlideStep(engine::Vec3 ballPos);
  void LeapStep(engine::Vec3 ballPos);
  void CheckUpLeapLine();
  void DrawCoveredSide();
  bool DecideToLeap(engine::Vec3 ballPos);
  bool CheckSlidingCatchBall(engine::Vec3 ballPos) const;
  bool WhetherToCatch(engine::Vec3 ballPos) const;
  void BlockRange(engine::Vec3 ballPos);
  bool RunForStopedBall(engine::Vec3 ballPos);
  // The keeper's own walk home at walking speed; the caller does not use the result.
  bool MoveToOriginPos();
  bool DecideToSliding(engine::Vec3 ballPos);
  void ResetSlidingLine(engine::Vec3 fromPos, engine::Vec3 dir, float dist);
  void UpdateSlidingLine(engine::Vec3 fromPos);
  void ResetAnimation();

  U_AnimationType _currentAnim = U_AnimationType::None;
  engine::Ref<engine::LineRenderer> _itsLineRenderer;
  float _leapDestDist = 0.0f;
  float _behaviourDelayTime = 0.0f;
  engine::Vec3 _leapDir{0.0f};
  engine::Vec3 _dirForBall{0.0f};
  float _distWithBall = 0.0f;
  float _catchBallDelayedTime = 0.0f;
  bool _sleepItsR = true;
  float _leapDistDir = 0.0f;
  bool _reshuffledLeapDir = false;
  engine::Vec3 _leapLinePos{0.0f};
};
