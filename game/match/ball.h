#pragma once
// The ball of a level and the referee of its play: its state, kicks, catches, the pitch geometry,
// and (ball_team.cpp) the player's three units, the opponent list, receivers and pass orders.
//
// Properties read as methods of the same name (`ball->currState()`); a settable property takes
// its new value through an overload of the same name (`ball->isPlayStarted(true)`).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "game/match/shared_types.h"
#include "game/units/unit_a.h"

namespace engine {
class RigidBody;
class TrailRenderer;
}  // namespace engine

class PlayerUnitCS;
class PlayFlowCS;

class BallCS : public engine::Behaviour {
 public:
  // ---- set in the scene
  float fieldLength = 100.0f;
  float fieldWidth = 60.0f;
  float fieldGroudPosY = -0.14f;  // read only by the goal post's layout tool
  engine::Ref<engine::TrailRenderer> R_trail;
  const engine::Prefab* go_flash = nullptr;
  const engine::Prefab* go_playerUnitPf = nullptr;
  const engine::Prefab* go_lineKeeperOrc = nullptr;
  const engine::Prefab* go_slidingOrc = nullptr;

  static constexpr float P_U_MAX_DIST_Z = 18.0f;
  static constexpr float UNIT_LAY_POS_Y = 0.05f;
  static constexpr int P_U_COUNT = 3;

  // ---- engine callbacks
  void awake() override;
  void update() override;
  void onCollisionExit(const engine::Collision& collision) override;
  void onDestroy() override;

  // ---- properties
  BallStateType currState() const { return _currState; }
  bool isPlayEnded() const { return _isPlayEnded; }
  bool isPlayStarted() const { return _isPlayStarted; }
  void isPlayStarted(bool v) { _isPlayStarted = v; }
  float ballRadius() const { return _sphereRadius; }
  engine::Vec3 curruntPosition() const;
  engine::Vec3 cachedPosition() const { return _cachedPosition; }
  engine::Vec3 cachedVelocity() const { return _cachedVelocity; }
  float ballSpeed() const { return _speed; }
  float distTokickDest() const { return _kickDist; }
  float timeFromKicked() const;
  int32_t ownedUnitIndex() const { return _ownedUnitIndex; }
  int32_t prevOwnedUnitIndex() const { return _prevOwnedUnitIndex; }
  engine::Vec3 kickedBallDestPos() const { return _kickedBallDestPos; }
  engine::Vec3 kickedBallDir() const { return _kickDir; }
  float latestOppSlidingTime() const { return _latestOppSlidingTime; }
  void latestOppSlidingTime(float t) { _latestOppSlidingTime = t; }
  float ballOwnedTime() const { return _ballOwnedTime; }
  float passRecievedTime() const { return _passRecievedTime; }
  float fieldEndPosZ() const { return _fieldEndPosZ; }
  float fieldStartPosZ() const { return _fieldStartPosZ; }
  float fieldEndLeftPosX() const { return _fieldEndLeftPosX; }
  float fieldEndRightPosX() const { return _fieldEndRightPosX; }
  float fieldCenterPosX() const { return _fieldCenterPosX; }
  float goalpostWidth() const { return 2.0f * _goalpostHalfWidth; }
  float goalpostLeftPosX() const { return _goalpostLeftPosX; }
  float goalpostRightPosX() const { return _goalpostRightPosX; }
  float leftPositionPosX() const { return _leftPositionPosX; }
  float rightPositionPosX() const { return _rightPositionPosX; }
  int32_t nearestLineKeeperUnit() const { return _nearestLineKOrc; }
  int32_t nearestLeftLineKOrc() const { return _nearestLeftLineKOrc; }
  int32_t nearestRightLineKOrc() const { return _nearestRightLineKOrc; }
  int32_t nearestKickPosUnit() const { return _nearestKickPosUnit; }
  float nearestZOffset() const { return _nearestZOffset; }
  UnitACS::PositioningType ownedPlayerUPositioning() const { return _ownedPlayerUPositioning; }

  // ---- state and kicks
  // kickerIndex: the opponent's index in the opponent list for an opponent's kick (the events
  // feed names the kicker); a player's kick is always by the holder, `ownedUnitIndex`.
  void DoKick(UnitSideType side, float kickDist, engine::Vec3 kickDir, int kickerIndex = -1);
  void DoOwnBall(UnitSideType side, int indexNo);
  bool CheckHitBox(engine::Vec3 unitPos, engine::Vec3 unitVelocity, float catchRadius) const;
  bool CheckHit2Box(engine::Vec3 unitPos, engine::Vec3 unitVelocity, float catchRadius) const;
  void DoInformGoalin();
  void DoInformOutLined();
  void EndPlay();
  void ResetBoundedBall(engine::Vec3 v);
  void ResetFieldAndGoalPost();
  void UpdateMoving();

  // ---- team layout and pass orders (ball_team.cpp)
  void DoInit(PlayFlowCS* playFlowCs, engine::Transform* leftUnitPos, engine::Transform* rightUnitPos);
  void SetFieldPositioningLine(int playerUnitNum);
  void LayPlayerUnit(engine::Transform* leftUnitPos, engine::Transform* rightUnitPos);
  void CollectEnemyUnit();
  void DoInstanateOrcs();
  void DoOrderPlayerUnit(engine::Vec3 dir, float kickDist, engine::Vec3 destPos, bool isKick);
  int32_t FindRecieveUnit(int ownedNo, engine::Vec3 kickDestPos, float kickDist) const;
  // The unit a kick by the holder to kickDestPos would be received by, counting the units the
  // kick would free from their spots (as DoOrderPlayerUnit does on a kick); nothing changes.
  int32_t PredictRecieveUnit(engine::Vec3 kickDestPos, float kickDist) const;
  void UptoDatePlayerUnit(float receivePosX, int receiveNo);
  void CheckUpStickPu(engine::Vec3 kickDest);
  void RePositioning();
  int32_t FindNearestPuFrom(engine::Vec3 fromPos) const;
  void UptodateNerestLineKeepOrc();
  void InformPassRecieved(engine::Vec3 pos);
  // Main behaviour of the holder; only meaningful while a player unit holds or last kicked the ball.
  UnitACS::BehaviourType TakeBallOwnedPlayerUnitBehaviour() const;
  engine::Vec3 TakeBallOwnedPlayerUnitPos() const;
  UnitACS* TakePlayerUnitCs(int arrayNo) const;
  UnitACS* TakeEnemyUnitCs(int arrayNo) const;
  engine::GameObject* TakePlayerGo(int arrayNo) const;
  int32_t enemyCount() const { return _enemyGosLen; }
  // An opponent resting until the ball's z reaches wakeZ: the ball wakes it then, or when the
  // play ends (see UnitACS::RestUntilBallReaches).
  void ListResting(UnitACS& unit, float wakeZ);

 private:
  friend struct BallCSTestAccess;
  static constexpr float P_U_RECEIVE_DIST = 6.0f;
  int32_t ChooseRecieveUnit(int ownedNo, engine::Vec3 kickDestPos, float kickDist, bool asIfKicked) const;
  bool StickReleasedBy(const UnitACS& u, engine::Vec3 kickDest) const;
  void ShowTrail(bool show);
  // Wakes the resting opponents the ball has come within reach of (all of them with `all`).
  void WakeResting(bool all);
  struct RestingOrc {
    engine::Ref<UnitACS> unit;
    const UnitACS* key = nullptr;
    float wakeZ = 0.0f;
  };

  engine::Ref<engine::Transform> _itsT;
  engine::Ref<engine::RigidBody> _itsR;
  float _fieldStartPosZ = -10.0f;
  float _fieldEndPosZ = 100.0f;
  float _fieldEndLeftPosX = -20.0f;
  float _fieldEndRightPosX = 20.0f;
  float _fieldCenterPosX = 0.0f;
  float _goalpostHalfWidth = 7.0f;
  float _goalpostLeftPosX = 0.0f;
  float _goalpostRightPosX = 0.0f;
  float _leftPositionPosX = -10.0f;
  float _rightPositionPosX = 10.0f;
  BallStateType _currState = BallStateType::PlayerKicked;
  bool _isPlayEnded = false;
  float _sphereRadius = 0.4f;
  engine::Vec3 _cachedVelocity{0.0f};
  float _speed = 0.0f;
  engine::Vec3 _cachedPosition{0.0f};
  float _kickedTime = 0.0f;
  float _ballOwnedTime = 0.0f;
  float _passRecievedTime = 0.0f;
  float _kickDist = 0.0f;
  engine::Vec3 _kickDir{0.0f};
  int32_t _ownedUnitIndex = -1;
  int32_t _prevOwnedUnitIndex = -1;
  engine::Vec3 _kickedBallDestPos{0.0f};
  float _latestOppSlidingTime = 0.0f;
  std::array<engine::Ref<engine::GameObject>, P_U_COUNT> _playerUnitGos{};
  std::array<engine::Ref<UnitACS>, P_U_COUNT> _playerUnitCss{};
  std::vector<engine::Ref<engine::GameObject>> _enemyGos;
  int32_t _enemyGosLen = 0;
  std::vector<engine::Ref<UnitACS>> _enemyCss;
  std::vector<int32_t> _lineKeeperNos;  // indices into the enemy lists, ascending
  int32_t _playerUnitNum = 3;
  engine::Ref<PlayFlowCS> _playFlowCs;
  bool _isPlayStarted = false;
  int32_t _nearestLineKOrc = -1;
  int32_t _nearestLeftLineKOrc = -1;
  int32_t _nearestRightLineKOrc = -1;
  int32_t _nearestKickPosUnit = -1;
  float _nearestZOffset = 4.6f;
  bool _isReshuffled = true;
  UnitACS::PositioningType _ownedPlayerUPositioning = UnitACS::PositioningType::None;
  std::vector<RestingOrc> _restingOrcs;  // room for every opponent, made at the start of a play
  float _restWakeZ = 1e30f;              // no resting opponent wakes while the ball is below this
};
