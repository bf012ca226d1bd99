#include "game/units/opp_unit1.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/rigid_body.h"
#include "game/match/ball.h"
#include "game/units/opp_helpers.h"

using engine::Vec3;
using BT = UnitACS::BehaviourType;
using Anim = UnitACS::U_AnimationType;

namespace {
constexpr std::string_view kKind = "OppUnit1CS";
}

void OppUnit1CS::awake() {
  _itsT = &transform();
  _itsR = gameObject().getComponent<engine::RigidBody>();
  _itsLineRenderer = gameObject().getComponent<engine::LineRenderer>();
  _unitType = UnitCharType::Opp1;
  _maxSpeed = 8.0f;
}

void OppUnit1CS::update() {
  if (!_ball || _isDestroyed) return;
  _cachedPos = _itsT->position();
  if (_ball->isPlayStarted()) Behave();
  ResetAnimation();
}

void OppUnit1CS::fixedUpdate() { HandOffVelocitySleeping(_sleepItsR); }

void OppUnit1CS::InitGO() {
  mainBehaviour(BT::Reseting);
  _cachedPos = _originPos = _itsT->position();
  HideSlidingLine();
  // A standing opponent keeps the move state until it first moves.
  if (an_anim) an_anim->play(AN_MOVE);
  _currentAnim = Anim::Stoped;
  mainBehaviour(BT::Default);
  if (tr_unitObj) _cachedForward = tr_unitObj->forward();
}

Vec3 OppUnit1CS::GetLetPos() {
  Vec3 p = (mainBehaviour() == BT::Sliding && tr_slidingLeg)
               ? tr_slidingLeg->position() + _cachedForward * 1.2f
               : _cachedPos + _cachedForward * 0.9f;
  p.y = _ball ? _ball->cachedPosition().y : p.y;
  return p;
}

void OppUnit1CS::Behave() {
  BallCS* ball = _ball.get();
  const Vec3 ballPos = ball->cachedPosition();
  Vec3 d = engine::math::horizontal(ballPos - _cachedPos);
  _sqrDistWithBall = engine::math::sqrLength(d);
  const float dt = opp::frameTime();
  const float now = opp::now();

  if (mainBehaviour() == BT::Sliding) {
    if (subBehaviour() == BT::_delay) {
      _behaviourDelayTime -= dt;
      if (_behaviourDelayTime <= 0.0f) mainBehaviour(BT::Default);
      StopMove();
      return;
    }
    const BallStateType s = ball->currState();
    if ((s == BallStateType::PlayersOwned || s == BallStateType::PlayerKicked) &&
        CheckSlidingCatchBall(ballPos)) {
      ball->DoKick(UnitSideType::Oppenent, 11.0f, _cachedForward);
      subBehaviour(BT::_followBall);
      _catchBallDelayedTime = now + 0.4f;
    }
    MoveFor(_leapDir, unitLeapSpeed);
    _leapDestDist -= unitLeapSpeed * dt;
    opp::showSkid(go_skidSpike.get(), _leapDir);
    if (_leapDestDist < 0.0f) {
      if (subBehaviour() == BT::_followBall) {
        mainBehaviour(BT::RunForBall);
      } else {
        subBehaviour(BT::_delay);
        _behaviourDelayTime = 0.4f;
      }
      HideSlidingLine();
      opp::hideSkid(go_skidSpike.get());
    }
    UpdateSlidingLine(_cachedPos);
    return;
  }

  if (ball->isPlayEnded()) {
    StopMove();
    return;
  }

  if (!CheckInActiveRange(ballPos.z)) {
    if (mainBehaviour() != BT::None && MoveToOriginPos(tr_unitObj.get())) mainBehaviour(BT::None);
    return;
  }
  if (mainBehaviour() == BT::None) mainBehaviour(BT::Default);

  if (ball->currState() == BallStateType::OppKicked && now > _catchBallDelayedTime &&
      WhetherToCatch(ballPos)) {
    StopMove();
    ball->DoOwnBall(UnitSideType::Oppenent, _arrayNo);
    opp::emit("opp_catch", kKind, _arrayNo);
    return;
  }

  _distWithBall = std::sqrt(_sqrDistWithBall);
  if (_distWithBall > 1.0f) d /= _distWithBall;
  _dirForBall = d;

  _cachedForward = engine::math::rotateTowards(_cachedForward, _dirForBall, ROTATE_SPEED * dt);
  opp::faceAlong(tr_unitObj.get(), _cachedForward);

  if (mainBehaviour() == BT::RunForBall) {
    AcellFor(_dirForBall);
    return;
  }

  const bool gateOpen = now > ball->latestOppSlidingTime() + SLIDING_DELAY_TIME;
  if (ball->currState() == BallStateType::PlayersOwned) {
    mainBehaviour(BT::Default);
    if (gateOpen && DecideToSliding(ballPos)) {
      StartSliding();
      return;
    }
    Marking(ballPos);
    return;
  }

  if (mainBehaviour() != BT::Default) return;
  if (gateOpen && DecideToDashForStopedBall(ballPos)) {
    StartSliding();
  } else if (ball->currState() == BallStateType::PlayerKicked) {
    StopMove();  // stand while a pass flies
  }
}

void OppUnit1CS::StartSliding() {
  mainBehaviour(BT::Sliding);
  _ball->latestOppSlidingTime(opp::now());
  if (an_anim) an_anim->play(AN_SLIDING);
  _currentAnim = Anim::Sliding;
  ResetSlidingLine(_cachedPos, _leapDir, _leapDestDist);
  opp::slideSound();
  opp::emit("opp_slide", kKind, _arrayNo);
}

void OppUnit1CS::Marking(Vec3 b) {
  if (_cachedPos.z >= b.z) {
    if (_distWithBall < NEAR_MARKING_DIST) {
      Vec3 target = b - _dirForBall * NEAR_MARKING_DIST;
      if (target.z < b.z + 1.0f) target.z = b.z + 1.0f;
      AcellTo(target);
    } else if (_distWithBall <= 9.0f) {
      StopMove();
    } else {
      AcellFor(_dirForBall);
    }
    return;
  }
  // The ball has got past us: run up level with it, 5 units to its side.
  float x = _cachedPos.x;
  if (x >= b.x && x < b.x + NEAR_MARKING_DIST) x = b.x + NEAR_MARKING_DIST;
  if (x < b.x && x > b.x - NEAR_MARKING_DIST) x = b.x - NEAR_MARKING_DIST;
  if (x <= _ball->fieldEndLeftPosX()) x = b.x + NEAR_MARKING_DIST;
  if (x >= _ball->fieldEndRightPosX()) x = b.x - NEAR_MARKING_DIST;
  AcellTo(Vec3(x, _cachedPos.y, b.z + 1.0f));
}

bool OppUnit1CS::OwnerHasBackToUs(int ownerIndex) const {
  UnitACS* owner = ownerIndex >= 0 ? _ball->TakePlayerUnitCs(ownerIndex) : nullptr;
  if (!owner) return false;
  return glm::dot(owner->unitForward(), _dirForBall) >= 0.766f &&
         owner->sqrDistWithBall() <= _sqrDistWithBall;
}

void OppUnit1CS::AimAt(Vec3 ballPos) {
  const Vec3 v = ballPos - _cachedPos;
  const Vec3 flat(v.x, 0.0f, v.z);
  if (tr_unitObj) {
    opp::faceAlong(tr_unitObj.get(), flat);
    _cachedForward = tr_unitObj->forward();
  } else {
    _cachedForward = engine::math::normalized(flat);
  }
  _leapDir = _cachedForward;
  _leapDestDist = _distWithBall + SLIDING_ODD_DIST;
}

bool OppUnit1CS::DecideToSliding(Vec3 ballPos) {
  if (_distWithBall > SLIDING_MAX_RANGE || _distWithBall < SLIDING_MIN_RANGE) return false;
  const float now = opp::now();
  if (now < _ball->ballOwnedTime() + 0.25f) return false;
  if (now <= _ball->passRecievedTime() + 0.5f) return false;
  if (OwnerHasBackToUs(_ball->ownedUnitIndex())) return false;
  AimAt(ballPos);
  return true;
}

bool OppUnit1CS::DecideToDashForStopedBall(Vec3 ballPos) {
  if (_distWithBall > SLIDING_MAX_RANGE || _distWithBall < SLIDING_MIN_RANGE) return false;
  if (_ball->ballSpeed() > 1.0f) return false;
  const int kicker = _ball->ownedUnitIndex();
  UnitACS* owner = kicker >= 0 ? _ball->TakePlayerUnitCs(kicker) : nullptr;
  if (owner && owner->sqrDistWithBall() > 400.0f) return false;
  if (OwnerHasBackToUs(kicker)) return false;
  AimAt(ballPos);
  return true;
}

bool OppUnit1CS::CheckSlidingCatchBall(Vec3 ballPos) const {
  if (_sqrDistWithBall > 16.0f || !tr_slidingLeg) return false;
  const Vec3 leg = tr_slidingLeg->position();
  const Vec3 far = engine::math::horizontal(leg + _cachedForward * 0.8f - ballPos);
  if (engine::math::sqrLength(far) <= SQR_0_7) return true;
  const Vec3 near = engine::math::horizontal(leg + _cachedForward * 0.2f - ballPos);
  return engine::math::sqrLength(near) <= SQR_0_7;
}

bool OppUnit1CS::WhetherToCatch(Vec3 ballPos) const {
  if (_sqrDistWithBall > SQR_4) return false;
  return _ball->CheckHitBox(CatchPointAt(catchForwadDist, ballPos.y), _moveVelocity, unitRadius);
}

bool OppUnit1CS::CheckInActiveRange(float ballPosZ) {
  const bool inRange =
      std::fabs(_originPos.z - ballPosZ) <= ACTIVE_RANGE_Z || _sqrDistWithBall <= ACTIVE_SQR_DIST;
  // Far behind the play: out for good.
  if (!inRange && ballPosZ > _cachedPos.z + ACTIVE_RANGE_Z) KillObj();
  return inRange;
}

void OppUnit1CS::ResetSlidingLine(Vec3 fromPos, Vec3 dir, float dist) {
  engine::LineRenderer* line = _itsLineRenderer.get();
  if (!line) return;
  const Vec3 to = fromPos + dir * dist;
  line->points[0] = Vec3(fromPos.x, 0.1f, fromPos.z);
  line->points[1] = Vec3(to.x, 0.1f, to.z);
  line->lineEnabled = true;
}

void OppUnit1CS::UpdateSlidingLine(Vec3 fromPos) {
  if (engine::LineRenderer* line = _itsLineRenderer.get()) line->points[0] = Vec3(fromPos.x, 0.1f, fromPos.z);
}

void OppUnit1CS::HideSlidingLine() {
  if (engine::LineRenderer* line = _itsLineRenderer.get()) line->lineEnabled = false;
}

void OppUnit1CS::ResetAnimation() {
  if (mainBehaviour() == BT::Sliding) return;
  if (opp::isStill(_moveVelocity)) {
    if (_currentAnim != Anim::Stoped) {
      if (an_anim) an_anim->play(AN_STAND);
      _currentAnim = Anim::Stoped;
    }
  } else if (_currentAnim != Anim::Moving) {
    if (an_anim) an_anim->play(AN_MOVE);
    _currentAnim = Anim::Moving;
  }
}
