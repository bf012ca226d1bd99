#pragma once
// One of the three units of the player's side. The holder turns, waits and kicks on an order;
// the chosen receiver runs to the kick's destination; a unit that kicked to itself chases the
// ball; the others keep to their lanes ahead of the holder; a unit on a fixed spot waits there.
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/render/render_components.h"
#include "game/units/unit_a.h"

class PlayerUnitCS : public UnitACS {
 public:
  // Running speed without the ball, uniform bonuses included (tests read it).
  float noOwnedRunSpeed() const { return _noOwnedRunSpeed; }
  enum class UnitBallRelationType : int32_t { None = 0, Blue = 1, Yellow = 2, Red = 3 };

  static constexpr float MAX_VELOCITY = 11.0f;
  static constexpr const char* C_RUN = "C_Run";

  // Set on the unit's template object.
  float rotateSpeed = 4.0f;
  float unitRadius = 0.5f;
  float catchForwadDist = 0.2f;
  float offDistFromGoalLine = 30.0f;
  engine::Ref<engine::Animator> ani_anim;
  engine::Ref<engine::Transform> tr_unit;
  engine::Ref<engine::SpriteRenderer> img_signature;
  engine::Ref<engine::GameObject> go_exmark;

  PlayerUnitCS();

  // The player's order to the holder: turn toward ballDir, and with isKick kick kickDist along it.
  virtual void DoLookDir(engine::Vec3 ballDir, float kickDist, bool isKick, int receiveIndexAfterKicked);

  void awake() override;
  void update() override;

 protected:
  void InitGO() override;
  void CloseGO() override;
  engine::Vec3 GetLetPos() override;

  // ---- the per-frame step's pieces
  // True while the unit waits on its fixed spot (the frame's step ends there).
  virtual bool CheckIfSticked();
  virtual bool AttemptOwnBall();
  virtual bool KickIfDirection();
  virtual void RotateToDirection(engine::Vec3 dir);
  virtual void RotateFastForBall();
  virtual void MoveToCatchBall();
  virtual void WaitToRecieveBall();
  virtual void PositionUnit();
  virtual void UpTodateShowingState(UnitBallRelationType sign);

 private:
  static constexpr float CATCH_DELAY_TIME = 0.2f;
  static constexpr float RUN_SPEED = 9.0f;
  static constexpr float LENGTH_BALL_UNIT = 1.0f;

  // Turns the body at once to look along dir and caches its forward.
  void FaceAlong(engine::Vec3 dir);
  // The visible body (tr_unit), or the unit's own placement when the template has none.
  engine::Transform* Body() const;

  U_AnimationType _currentAnim = U_AnimationType::None;
  float _kickDist = 0.0f;
  float _allowedKickAngle = 0.0f;
  float _kickDelayTime = 0.0f;
  engine::Vec3 _kickDir{0.0f};
  engine::Vec3 _ballDirV{0.0f};
  int32_t _receiveIndexAfterKicked = 0;
  float _noOwnedRunSpeed = RUN_SPEED;
  float _positioningAddZ = 15.0f;
  float _positioningXoffset = 0.0f;
  bool _resetPositioningDist = true;

  friend struct PlayerUnitCSTestAccess;
};
