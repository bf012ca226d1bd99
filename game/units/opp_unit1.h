#pragma once
// The field opponent: an orc that wakes up when the ball comes near, marks the holder and slides
// in to knock the ball away, then chases the loose ball and takes it.
#include <string>

#include "engine/core/ref.h"
#include "engine/render/render_components.h"
#include "game/units/unit_a.h"

class OppUnit1CS : public UnitACS {
 public:
  // ---- set on the opponent object
  float unitRadius = 0.5f;
  float catchForwadDist = 0.2f;
  float unitLeapSpeed = 12.0f;
  engine::Ref<engine::Transform> tr_slidingLeg;
  engine::Ref<engine::Transform> tr_unitObj;
  engine::Ref<engine::Animator> an_anim;
  engine::Ref<engine::GameObject> go_skidSpike;

  static constexpr float ACTIVE_SQR_DIST = 400.0f;
  static constexpr float SLIDING_MIN_RANGE = 4.0f;
  static constexpr float SLIDING_MAX_RANGE = 11.0f;
  static constexpr float SLIDING_DELAY_TIME = 0.8f;
  static constexpr float SLIDING_ODD_DIST = 2.0f;
  static constexpr float NEAR_MARKING_DIST = 5.0f;
  static constexpr float ROTATE_SPEED = 10.0f;
  static inline const std::string AN_STAND{"OrcUnit"};
  static inline const std::string AN_MOVE{"UnitMove"};
  static inline const std::string AN_SLIDING{"UnitSliding"};

  void awake() override;
  void update() override;
  void fixedUpdate() override;

 protected:
  void InitGO() override;
  void CloseGO() override {}
  engine::Vec3 GetLetPos() override;

 private:
  friend struct OppUnit1CSTestAccess;

  void Behave();
  void StartSliding();
  void Marking(engine::Vec3 ballPos);
  bool DecideToSliding(engine::Vec3 ballPos);
  bool DecideToDashForStopedBall(engine::Vec3 ballPos);
  // The owner would see the slide coming from behind: it faces along our line to the ball.
  bool OwnerHasBackToUs(int ownerIndex) const;
  void AimAt(engine::Vec3 ballPos);
  bool CheckSlidingCatchBall(engine::Vec3 ballPos) const;
  bool WhetherToCatch(engine::Vec3 ballPos) const;
  bool CheckInActiveRange(float ballPosZ);
  void ResetSlidingLine(engine::Vec3 fromPos, engine::Vec3 dir, float dist);
  void UpdateSlidingLine(engine::Vec3 fromPos);
  void HideSlidingLine();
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
};
