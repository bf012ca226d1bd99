#pragma once
// Base of every unit on the pitch: identity in the ball's lists, cached position and facing,
// the velocity asked of the physics engine, the lane, the main/sub behaviour pair, the home
// position and a small steering model (smooth acceleration with a speed cap).
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/physics/rigid_body.h"
#include "game/match/shared_types.h"

class BallCS;

class UnitACS : public engine::Behaviour {
 public:
  enum class BehaviourType : int32_t {
    Reseting = -1,
    None = 0,
    _ownedBall = 1,
    _followBall = 2,
    _delay = 3,
    KickState = 16,
    RotatedToKick = 17,
    Default = 32,
    Blocking = 33,
    BallOwned = 64,
    InControlling = 65,
    Leaping = 128,
    Sliding = 256,
    ReadyRecieve = 512,
    Received = 1024,
    RunForBall = 4096,
    RunToStop = 8192,
    Homing = 9002,
    Stoped = 9003,
    Sticked = 9004,
  };

  enum class PositioningType : int32_t { None = -9, Left = -1, Middle = 0, Right = 1 };

  enum class U_AnimationType : int32_t {
    None = 0,
    Default = 1,
    Moving = 2,
    Rushing = 3,
    Sliding = 4,
    Stoped = 5,
    Kick = 6,
    Leaping = 7,
  };

  // An optional float: where a kicked ball crosses a line, when it does.
  struct booleanFloat {
    bool isValid = false;
    float xz = 0.0f;
    explicit booleanFloat(float f) : isValid(false), xz(f) {}
  };

  static constexpr float NOMAL_UNIT_RADIUS = 0.4f;
  static constexpr float ACTIVE_RANGE_Z = 24.0f;
  static constexpr float RECOVERY_TIME_TO_RE_KICK = 0.1f;
  static constexpr float SQR_4 = 16.0f;
  static constexpr float SQR_0_6 = 0.36f;
  static constexpr float SQR_0_7 = 0.49f;
  static constexpr float SQR_0_8 = 0.64f;

  UnitACS() = default;
  ~UnitACS() override = default;

  // The ball links the unit at the start of a level, then runs InitGO.
  virtual void DoInit(int arrayNo, BallCS* ball, PositioningType positioning);
  // Where the ball sits while this unit owns it.
  virtual engine::Vec3 TakeBallLetPos();

  // ---- properties: read as methods of the same name, set through an overload of that name
  // (`unit->mainBehaviour(BehaviourType::Default)`). A kind that overrides a setter adds
  // `using UnitACS::mainBehaviour;` so the getter stays visible.
  UnitCharType unitType() const { return _unitType; }
  BehaviourType mainBehaviour() const { return _mainBehaviour; }
  // Setting the main behaviour always restarts the step inside it.
  virtual void mainBehaviour(BehaviourType b);
  BehaviourType subBehaviour() const { return _subBehaviour; }
  virtual void subBehaviour(BehaviourType b);
  PositioningType unitPositioning() const { return _positioning; }
  virtual void unitPositioning(PositioningType p) { _positioning = p; }
  engine::Vec3 unitPos() const { return _cachedPos; }
  engine::Vec3 unitVelocity() const { return _moveVelocity; }
  engine::Vec3 unitRight() const { return {_cachedForward.z, 0.0f, -_cachedForward.x}; }
  engine::Vec3 unitForward() const { return _cachedForward; }
  float sqrDistWithBall() const { return _sqrDistWithBall; }

  // The plain velocity hand-off: every physics step the asked velocity reaches the body flat.
  void fixedUpdate() override;

 protected:
  // ---- what each kind of unit supplies
  virtual void InitGO() = 0;
  virtual void CloseGO() = 0;
  virtual engine::Vec3 GetLetPos() = 0;

  // Takes the unit out of play for good (hides it, behaviours None); runs CloseGO once.
  virtual void KillObj();

  // ---- steering
  virtual void AcellTo(engine::Vec3 destPos);
  virtual void AcellFor(engine::Vec3 dir);
  virtual void MoveTo(engine::Vec3 destPos, float speed);
  virtual void MoveFor(engine::Vec3 dir, float speed);
  virtual void StopMove();
  // Steers home and turns unitBody the way it goes; at home it stands facing (0, 0, -1).
  // Returns false on both branches: callers keep calling it while the ball is away.
  virtual bool MoveToOriginPos(engine::Transform* unitBody);
  // The x at which a ball running from ballPos along dir toward z = ballDestPosZ crosses z = linePosZ.
  booleanFloat FindUpDirPassPosX(engine::Vec3 ballPos, float ballDestPosZ, engine::Vec3 dir,
                                 float linePosZ) const;

  // ---- shared helpers of the unit kinds
  // The catch point forwardDist ahead of the unit along its facing, at height y.
  virtual engine::Vec3 CatchPointAt(float forwardDist, float y) const;
  // The opponents' hand-off: a standing unit writes a zero velocity once, then leaves its body alone.
  void HandOffVelocitySleeping(bool& sleepItsR);

  // ---- resting: an opponent out of the play costs nothing per frame
  // Rests the unit when `idle` says this frame's update changed nothing and will change nothing
  // while the ball stays below wakeZ, and its body sleeps with no velocity asked of it. The ball
  // wakes it when it reaches wakeZ or the play ends; its body waking (a push) wakes it too.
  void RestUntilBallReaches(float wakeZ, bool idle);
  // At home and facing down the pitch: the walk home has nothing left to do.
  bool StandsAtHome() const;
  static constexpr float REST_WAKE_MARGIN = 0.5f;

  UnitCharType _unitType = UnitCharType::None;
  int32_t _arrayNo = -1;
  engine::Ref<engine::Transform> _itsT;
  engine::Ref<engine::RigidBody> _itsR;
  engine::Vec3 _moveVelocity{0.0f};
  engine::Vec3 _cachedForward{0.0f, 0.0f, 1.0f};
  engine::Vec3 _cachedPos{0.0f};
  float _sqrDistWithBall = 0.0f;
  bool _isDestroyed = false;
  PositioningType _positioning = PositioningType::None;
  engine::Ref<BallCS> _ball;

 private:
  BehaviourType _mainBehaviour = BehaviourType::None;
  BehaviourType _subBehaviour = BehaviourType::None;

 protected:
  float _prevSpeed = 0.0f;
  engine::Vec3 _prevMoveDir{0.0f};
  engine::Vec3 _originPos{0.0f};
  float _maxSpeed = 10.0f;

  friend struct UnitACSTestAccess;
};
