/*
 * Drives one player unit through positioning, receiving, holding and kicking, according to the
 * state of the ball and the unit's own behaviour. Each update first refreshes the position, ball
 * offset and facing that the other methods read, then handles a ball in flight, then a ball held
 * by the side. DoLookDir feeds orders in from outside: it stores the direction and strength of a
 * kick, and later updates turn the body and release the ball through KickIfDirection. The movement
 * methods only set a velocity and a facing; they do not move the transform themselves. The
 * coloured marker is chosen along the way and applied at the end.
 */
#include "game/units/player_unit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "game/match/ball.h"
#include "game/services/data_mr.h"
#include "game/services/sound_manager.h"

using engine::Vec3;
using BT = UnitACS::BehaviourType;
using PT = UnitACS::PositioningType;

namespace {
constexpr float DEG_TO_RAD = 0.017453292f;
}

PlayerUnitCS::PlayerUnitCS() { _unitType = UnitCharType::Players; }

void PlayerUnitCS::awake() {
  _itsT = &transform();
  _itsR = gameObject().getComponent<engine::RigidBody>();
  _unitType = UnitCharType::Players;
}

// Falls back to the unit's own transform, so callers can use the result without a null test.
engine::Transform* PlayerUnitCS::Body() const { return tr_unit ? tr_unit.get() : &transform(); }

void PlayerUnitCS::FaceAlong(Vec3 dir) {
  // A zero direction has no facing; the body keeps the one it has.
  if (engine::math::isZero(dir)) return;
  engine::Transform* body = Body();
  body->setRotation(engine::math::lookRotation(dir, Vec3(0, 1, 0)));
  _cachedForward = body->forward();
}

void PlayerUnitCS::InitGO() {
  // Covers the case where this runs before awake has cached the transform.
  if (!_itsT) _itsT = &transform();
  _cachedPos = _itsT->position();
  mainBehaviour(BT::Default);
  if (ani_anim) ani_anim->play(C_RUN);
  // Starting again from the base speed keeps the bonuses added below from piling up when this runs
  // more than once.
  _noOwnedRunSpeed = MAX_VELOCITY;
  _currentAnim = U_AnimationType::Moving;
  // The uniforms' run-speed bonuses, read once for the play.
  if (const DataMr* data = DataMr::instance())
    _noOwnedRunSpeed += data->addRunSpeedFromTopU() + data->addRunSpeedFromBottumU();
  // A unit without a lane is pinned: it stands, faces the ball and shows its mark.
  if (_positioning == PT::None) mainBehaviour(BT::Sticked);
}

void PlayerUnitCS::CloseGO() {
  // A player unit lives for the whole level; there is nothing to release.
}

Vec3 PlayerUnitCS::GetLetPos() {
  Vec3 p = _cachedPos + _cachedForward * LENGTH_BALL_UNIT;
  if (BallCS* ball = _ball.get()) p.y = ball->cachedPosition().y;
  return p;
}

void PlayerUnitCS::update() {
  BallCS* ball = _ball.get();
  if (!ball) return;

  _cachedPos = _itsT ? _itsT->position() : transform().position();
  _ballDirV = ball->cachedPosition() - _cachedPos;
  _sqrDistWithBall = engine::math::sqrLength(_ballDirV);
  _cachedForward = Body()->forward();

  if (CheckIfSticked()) return;

  // While an opponent's kick is in flight neither block below runs, so without this the unit would
  // keep its last velocity.
  if (ball->isPlayEnded() || ball->currState() == BallStateType::OppKicked) _moveVelocity = Vec3(0.0f);

  UnitBallRelationType sign = UnitBallRelationType::None;

  if (ball->currState() == BallStateType::PlayerKicked) {
    if (AttemptOwnBall()) {
      ball->DoOwnBall(UnitSideType::Players, _arrayNo);
      ball->UptoDatePlayerUnit(ball->cachedPosition().x, _arrayNo);
      // Taking back one's own kick is a dribble, not a pass: no gold.
      if (_arrayNo != ball->prevOwnedUnitIndex())
        ball->InformPassRecieved(_cachedPos + Vec3(0.0f, 2.0f, -1.0f));
      // BallOwned matches no case in the switch just below, so the new holder skips the movement
      // for a flying ball and gets its first holding step further down.
      mainBehaviour(BT::BallOwned);
      _receiveIndexAfterKicked = _arrayNo;
      _moveVelocity = Vec3(0.0f);
      if (SoundManager* sound = SoundManager::instance()) sound->SoundCatchBall();
    }
    switch (mainBehaviour()) {
      case BT::Default:
        PositionUnit();
        break;
      case BT::RunForBall:
        MoveToCatchBall();
        break;
      case BT::ReadyRecieve:
        WaitToRecieveBall();
        break;
      default:
        break;
    }
    sign = (_arrayNo == ball->ownedUnitIndex()) ? UnitBallRelationType::Yellow : UnitBallRelationType::None;
  }

  // Read again: a catch above is followed at once by the holder's step.
  if (ball->currState() == BallStateType::PlayersOwned) {
    switch (mainBehaviour()) {
      case BT::KickState:
        RotateToDirection(_kickDir);
        if (ball->ownedUnitIndex() != _arrayNo) {
          mainBehaviour(BT::Default);
        } else if (KickIfDirection()) {
          mainBehaviour(BT::RunForBall);
          // The kicker chases only a kick meant for itself, as in a dribble. After a pass to
          // another unit it goes back to Default and takes up its lane position.
          if (_receiveIndexAfterKicked != _arrayNo) mainBehaviour(BT::Default);
        }
        break;
      case BT::Default:
        PositionUnit();
        break;
      case BT::BallOwned:
        // Once an aim has been given, the holder turns toward it; before that it faces the way its
        // lane suggests.
        if (subBehaviour() == BT::InControlling) {
          RotateToDirection(_kickDir);
        } else {
          switch (_positioning) {
            case PT::Middle:
              RotateToDirection(Vec3(0.0f, 0.0f, 1.0f));
              break;
            case PT::Left:
            case PT::Right:
              // Side lanes look at the middle of the goal line.
              RotateToDirection(Vec3(ball->fieldCenterPosX(), _cachedPos.y, ball->fieldEndPosZ()) -
                                _cachedPos);
              break;
            default:
              break;
          }
        }
        break;
      case BT::ReadyRecieve:
        WaitToRecieveBall();
        break;
      default:
        // A unit still running for the ball when a teammate takes it is returned to positioning
        // here.
        if (ball->ownedUnitIndex() != _arrayNo) mainBehaviour(BT::Default);
        break;
    }
    if (_arrayNo == ball->ownedUnitIndex())
      sign = (mainBehaviour() == BT::KickState) ? UnitBallRelationType::Red : UnitBallRelationType::Blue;
  }

  UpTodateShowingState(sign);
}

// Returning true ends the update, so a pinned unit neither tries to catch the ball nor reaches the
// marker code.
bool PlayerUnitCS::CheckIfSticked() {
  if (mainBehaviour() == BT::Sticked) {
    if (go_exmark && !go_exmark->activeSelf()) go_exmark->setActive(true);
    RotateFastForBall();
    _moveVelocity = Vec3(0.0f);
    return true;
  }
  if (go_exmark && go_exmark->activeSelf()) go_exmark->setActive(false);
  return false;
}

bool PlayerUnitCS::AttemptOwnBall() {
  BallCS* ball = _ball.get();
  if (!ball) return false;
  if (_sqrDistWithBall > SQR_4) return false;
  // The delay after a kick keeps the kicker, who is still beside the ball, from catching it again
  // straight away.
  if (ball->timeFromKicked() < CATCH_DELAY_TIME) return false;
  if (ball->ballSpeed() >= 1.0f) return false;
  const Vec3 p = CatchPointAt(catchForwadDist, ball->cachedPosition().y);
  // A ball already close to the catch point is taken directly; otherwise the hit box test, which
  // also takes the unit's velocity, decides.
  if (engine::math::sqrLength(p - ball->curruntPosition()) <= SQR_0_7) return true;
  return ball->CheckHitBox(p, _moveVelocity, unitRadius);
}

bool PlayerUnitCS::KickIfDirection() {
  BallCS* ball = _ball.get();
  if (!ball) return false;
  if (subBehaviour() != BT::RotatedToKick) {
    // Comparing the dot product with a cosine assumes both vectors have unit length, so the
    // direction given to DoLookDir should be normalized. An allowed 5 degrees needs a dot of about
    // 0.996, while 90 degrees needs only zero or a hair below it.
    if (glm::dot(_cachedForward, _kickDir) >= std::cos(_allowedKickAngle * DEG_TO_RAD))
      subBehaviour(BT::RotatedToKick);
    else
      return false;
  }
  // Once within the angle the countdown runs on, even if the facing drifts out again.
  _kickDelayTime -= engine::Time::deltaTime();
  // The frame time is taken off before this test, so a kick with no wind-up leaves in the first
  // running frame that passes the angle test.
  if (!(_kickDelayTime < 0.0f)) return false;

  ball->DoKick(UnitSideType::Players, _kickDist, _kickDir);
  if (SoundManager* sound = SoundManager::instance()) {
    if (_kickDist >= 30.0f)
      sound->SoundBallKick01();
    else if (_kickDist >= 15.0f)
      sound->SoundBallKick02();
    else
      sound->SoundBallKick03();
  }
  return true;
}

// Called with isKick false it only updates the aim, and the unit keeps the ball. With isKick true
// it commits the unit to the kick, and later orders have no effect until it holds the ball again.
void PlayerUnitCS::DoLookDir(Vec3 ballDir, float kickDist, bool isKick, int receiveIndexAfterKicked) {
  // An order while already turning to kick is ignored.
  if (!_ball || mainBehaviour() != BT::BallOwned) return;
  // Also replaces a RotatedToKick left from an earlier kick, so the angle test has to be passed
  // afresh.
  subBehaviour(BT::InControlling);
  _kickDir = ballDir;
  if (!isKick) return;
  _kickDist = kickDist;
  _receiveIndexAfterKicked = receiveIndexAfterKicked;
  // Longer kicks need a truer facing and a longer wind-up.
  const float t = std::clamp((kickDist - 6.0f) / (60.0f - 6.0f), 0.0f, 1.0f);
  // Distances from 6 to 60 map to t from 0 to 1. A kick of 33 gives t 0.5, an allowed angle of
  // 47.5 degrees and a wind-up of 0.25 seconds; one of 60 gives 5 degrees and 0.5 seconds.
  _allowedKickAngle = 90.0f + (5.0f - 90.0f) * t;
  _kickDelayTime = 0.5f * t;
  _moveVelocity = Vec3(0.0f);
  mainBehaviour(BT::KickState);
}

void PlayerUnitCS::RotateToDirection(Vec3 dir) {
  _moveVelocity = Vec3(0.0f);  // the unit stands while it turns
  if (dir.x == 0.0f && dir.z == 0.0f) return;
  engine::Transform* body = Body();
  const engine::Quat target = engine::math::lookRotation(dir, Vec3(0, 1, 0));
  // The turn covers a fraction of the remaining angle each frame, so it slows as it nears the
  // target. A rotateSpeed of 10 at 0.02 seconds would cover a fifth; the clamp stops a long frame
  // from overshooting.
  const float t = std::clamp(rotateSpeed * engine::Time::deltaTime(), 0.0f, 1.0f);
  body->setRotation(engine::math::nlerp(body->rotation(), target, t));
  _cachedForward = body->forward();
}

void PlayerUnitCS::RotateFastForBall() { FaceAlong(_ballDirV); }

void PlayerUnitCS::MoveToCatchBall() {
  BallCS* ball = _ball.get();
  if (!ball) return;
  const Vec3 d = engine::math::horizontal(ball->cachedPosition() - _cachedPos);
  const float m = glm::length(d);
  // Only the body turns here; the cached facing catches up when the next update reads it back.
  if (!engine::math::isZero(d)) Body()->setRotation(engine::math::lookRotation(d, Vec3(0, 1, 0)));
  // The last velocity is the starting point, so speed builds from frame to frame: from rest it
  // takes 0.16 seconds to reach the cap of 16.
  const float speed = std::min(glm::length(_moveVelocity) + 100.0f * engine::Time::deltaTime(), 16.0f);
  if (m > 1.0f)
    _moveVelocity = (d / m) * speed;
  else
    _moveVelocity = d * speed * m;  // brakes with the square of the remaining distance
}

// Three cases in order: the side already holds the ball, so stand and watch; the ball has nearly
// stopped, so run at it; it is still rolling, so go to where the kick will end and wait within
// half a unit of that point.
void PlayerUnitCS::WaitToRecieveBall() {
  BallCS* ball = _ball.get();
  if (!ball) return;
  if (ball->currState() == BallStateType::PlayersOwned) {
    RotateFastForBall();
    _moveVelocity = Vec3(0.0f);
    return;
  }
  if (ball->ballSpeed() <= 1.0f) {
    RotateFastForBall();
    _moveVelocity = _cachedForward * RUN_SPEED;  // straight at the stopped ball
    return;
  }
  const Vec3 d = engine::math::horizontal(ball->kickedBallDestPos() - _cachedPos);
  if (engine::math::sqrLength(d) >= 0.25f) {
    FaceAlong(d);
    _moveVelocity = _cachedForward * RUN_SPEED;
  } else {
    RotateFastForBall();
    _moveVelocity = Vec3(0.0f);  // waits at the destination
  }
}

void PlayerUnitCS::PositionUnit() {
  BallCS* ball = _ball.get();
  if (!ball) return;
  if (_positioning == PT::None) {
    FaceAlong(ball->cachedPosition() - _cachedPos);
    _moveVelocity = Vec3(0.0f);
    return;
  }
  UnitACS* owner = ball->TakePlayerUnitCs(ball->ownedUnitIndex());
  if (!owner) return;
  const Vec3 o = owner->unitPos();

  // Each unit draws its lead once each time the side takes the ball.
  if (ball->currState() != BallStateType::PlayersOwned) {
    // Clearing the flag while the ball is loose is what lets a new lead be drawn at the next
    // possession; during one possession the drawn values stay fixed, so the target does not
    // jitter.
    _resetPositioningDist = false;
  } else if (!_resetPositioningDist) {
    _positioningAddZ = engine::Random::Range(12.0f, 18.0f);
    _positioningXoffset = engine::Random::Range(-1.4f, 1.4f);
    _resetPositioningDist = true;
  }

  // Shifts the formation sideways by 0.38 of the holder's distance from its own lane: a holder 5
  // units to the right of its lane moves the others' targets 1.9 to the right.
  float a = 0.0f;
  switch (ball->ownedPlayerUPositioning()) {
    case PT::Right:
      a = 0.38f * (o.x - ball->rightPositionPosX());
      break;
    case PT::Middle:
      a = 0.38f * (o.x - ball->fieldCenterPosX());
      break;
    case PT::Left:
      a = 0.38f * (o.x - ball->leftPositionPosX());
      break;
    default:
      break;
  }

  float x = 0.0f;
  switch (_positioning) {
    case PT::Right:
      x = std::min(ball->rightPositionPosX() + a + _positioningXoffset, ball->fieldEndRightPosX() - 1.0f);
      break;
    case PT::Left:
      x = std::max(ball->leftPositionPosX() + a + _positioningXoffset, ball->fieldEndLeftPosX() + 1.0f);
      break;
    default:
      x = ball->fieldCenterPosX() + a + _positioningXoffset;
      break;
  }

  float z = o.z + _positioningAddZ;
  const float limitZ = ball->fieldEndPosZ() - offDistFromGoalLine;
  // Near the goal the middle unit stops at the limit while the side units run 7 units past it. A
  // side unit's target therefore jumps forward as soon as its z passes the limit.
  if (z > limitZ) z = (_positioning == PT::Middle) ? limitZ : limitZ + 7.0f;

  const Vec3 d = engine::math::horizontal(Vec3(x, o.y, z) - _cachedPos);
  // Both branches give the same speed at exactly 1 unit, so there is no jerk on arrival; at half a
  // unit the speed is halved.
  if (glm::length(d) >= 1.0f) {
    FaceAlong(d);
    _moveVelocity = _cachedForward * _noOwnedRunSpeed;
  } else {
    FaceAlong(ball->cachedPosition() - _cachedPos);
    _moveVelocity = d * _noOwnedRunSpeed;  // eases onto its point facing the ball
  }
}

void PlayerUnitCS::UpTodateShowingState(UnitBallRelationType sign) {
  if (engine::SpriteRenderer* img = img_signature.get()) {
    switch (sign) {
      case UnitBallRelationType::Blue:
        img->color = engine::Vec4(0.0f, 0.2f, 1.0f, 0.6f);
        break;
      case UnitBallRelationType::Yellow:
        img->color = engine::Vec4(1.0f, 0.92f, 0.016f, 0.6f);
        break;
      case UnitBallRelationType::Red:
        img->color = engine::Vec4(1.0f, 0.0f, 0.0f, 0.6f);
        break;
      // The colour can stay as it was, because the marker is hidden below.
      case UnitBallRelationType::None:
        break;
    }
    const bool show = sign != UnitBallRelationType::None;
    if (img->enabled() != show) img->setEnabled(show);
  }
  // InitGO leaves the record at Moving, so the run clip is started once more here and then left
  // alone, instead of restarting every frame.
  if (ani_anim && _currentAnim != U_AnimationType::Rushing) {
    ani_anim->play(C_RUN);
    _currentAnim = U_AnimationType::Rushing;
  }
}
