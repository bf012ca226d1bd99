/*
 * Runs a field opponent as a state machine: dormant, marking, sliding, recovering, or chasing a
 * ball it has knocked loose. Each update, once play has started, passes through Behave, which
 * measures the ball, finishes a running slide before anything else, then tests range, catch, chase
 * and marking in that order. The two Decide methods aim the unit only when they accept, and
 * StartSliding relies on that aim. The distance and direction to the ball are refreshed midway
 * through Behave, so the marking and slide choices must stay below that point. The spacing between
 * slides is kept on the ball, where other units can read it.
 */
#include "game/units/opp_unit1.h"

#include <algorithm>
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
  // Out of range, at home and still: nothing changes until the ball comes within range.
  const bool idle = mainBehaviour() != BT::Sliding && _currentAnim == Anim::Stoped && _sleepItsR &&
                    _prevSpeed == 0.0f && _prevMoveDir == Vec3(0.0f) &&
                    (mainBehaviour() == BT::None || StandsAtHome());
  // The lower of two z bounds is used so that the unit wakes before either range test can pass.
  // With the body at z 50 the second bound is 50 - 20 = 30, and the margin moves the wake line a
  // little lower still.
  RestUntilBallReaches(
      std::min(_originPos.z - ACTIVE_RANGE_Z, _cachedPos.z - std::sqrt(ACTIVE_SQR_DIST)) - REST_WAKE_MARGIN,
      idle);
}

void OppUnit1CS::fixedUpdate() { HandOffVelocitySleeping(_sleepItsR); }

void OppUnit1CS::InitGO() {
  mainBehaviour(BT::Reseting);
  _cachedPos = _originPos = _itsT->position();
  HideSlidingLine();
  // A standing opponent keeps the move state until it first moves.
  if (an_anim) an_anim->play(AN_MOVE);
  // Recording Stoped while the moving clip plays makes the animation update see nothing to change
  // for a still unit. Recording Moving here would switch it to the standing clip on the next
  // update.
  _currentAnim = Anim::Stoped;
  mainBehaviour(BT::Default);
  if (tr_unitObj) _cachedForward = tr_unitObj->forward();
}

Vec3 OppUnit1CS::GetLetPos() {
  if (mainBehaviour() == BT::Sliding && tr_slidingLeg)
    return opp::letPosAhead(_ball.get(), tr_slidingLeg->position(), _cachedForward, 1.2f);
  return opp::letPosAhead(_ball.get(), _cachedPos, _cachedForward, 0.9f);
}

// The slide branch comes before the end-of-play and range tests, so a slide already begun runs its
// full course whatever the ball does meanwhile. Distances here are flat: the height of the ball
// does not count.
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
      ball->DoKick(UnitSideType::Oppenent, 11.0f, _cachedForward, _arrayNo);
      subBehaviour(BT::_followBall);
      // For 0.4 seconds after the touch the catch test further down is held shut, so the unit does
      // not at once take back the ball it has just knocked away.
      _catchBallDelayedTime = now + 0.4f;
    }
    MoveFor(_leapDir, unitLeapSpeed);
    // The slide ends by distance counted down from speed and frame time, not by measured position.
    // At speed 12, a planned 8 units takes about 0.67 seconds.
    _leapDestDist -= unitLeapSpeed * dt;
    opp::showSkid(go_skidSpike.get(), _leapDir);
    if (_leapDestDist < 0.0f) {
      // A slide that touched the ball goes straight into the chase; a miss costs 0.4 seconds of
      // standing still.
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
    // The unit goes dormant only after MoveToOriginPos reports true; until then it is still
    // walking and must not count as idle.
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
  _dirForBall = opp::towardBall(d, _distWithBall);

  _cachedForward = opp::turnToward(tr_unitObj.get(), _cachedForward, _dirForBall, ROTATE_SPEED * dt);

  // The chase returns before the marking and slide choices, so a unit running for a loose ball
  // starts no new slide.
  if (mainBehaviour() == BT::RunForBall) {
    AcellFor(_dirForBall);
    return;
  }

  // The time of the last slide is read from the ball, so one unit's slide also holds back the
  // others of this kind for 0.8 seconds.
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

// Call this only after a Decide method has returned true, since the direction and length of the
// slide come from AimAt.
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
      // The target lies 5 units from the ball on our side, at least 1 unit beyond it in z. With
      // the ball at z 10 and the unit 3 to the side at z 10.3, the point comes out near z 10.5 and
      // is raised to 11.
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
  // A unit already 5 or more to the side keeps its x. With the ball at x 0, a unit at x 2 aims for
  // 5, and if that reaches the right edge of the field it aims for -5 instead.
  if (x >= b.x && x < b.x + NEAR_MARKING_DIST) x = b.x + NEAR_MARKING_DIST;
  if (x < b.x && x > b.x - NEAR_MARKING_DIST) x = b.x - NEAR_MARKING_DIST;
  if (x <= _ball->fieldEndLeftPosX()) x = b.x + NEAR_MARKING_DIST;
  if (x >= _ball->fieldEndRightPosX()) x = b.x - NEAR_MARKING_DIST;
  AcellTo(Vec3(x, _cachedPos.y, b.z + 1.0f));
}

// True when the owner faces within about 40 degrees of our line to the ball and is no farther from
// it than we are. The callers reject distances under 4 first, so the direction has unit length
// here.
bool OppUnit1CS::OwnerHasBackToUs(int ownerIndex) const {
  UnitACS* owner = ownerIndex >= 0 ? _ball->TakePlayerUnitCs(ownerIndex) : nullptr;
  if (!owner) return false;
  return glm::dot(owner->unitForward(), _dirForBall) >= 0.766f &&
         owner->sqrDistWithBall() <= _sqrDistWithBall;
}

// Turns at once, unlike the gradual turn in Behave, and adds 2 units so the slide runs through the
// ball: a ball 6 away gives a slide of 8.
void OppUnit1CS::AimAt(Vec3 ballPos) {
  _cachedForward = opp::lookAlong(tr_unitObj.get(), ballPos - _cachedPos);
  _leapDir = _cachedForward;
  _leapDestDist = _distWithBall + SLIDING_ODD_DIST;
}

// The holder gets a short respite after taking the ball or receiving a pass. AimAt comes last
// because it turns the body, so a refusal leaves the facing as it was.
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
  // Refuses when the unit at the owner index is more than 20 units from the ball; having no such
  // unit does not prevent the dash.
  if (owner && owner->sqrDistWithBall() > 400.0f) return false;
  if (OwnerHasBackToUs(kicker)) return false;
  AimAt(ballPos);
  return true;
}

bool OppUnit1CS::CheckSlidingCatchBall(Vec3 ballPos) const {
  return opp::slidingLegTouches(tr_slidingLeg.get(), _cachedForward, ballPos, _sqrDistWithBall);
}

bool OppUnit1CS::WhetherToCatch(Vec3 ballPos) const {
  return opp::whetherToCatch(*_ball, _sqrDistWithBall, CatchPointAt(catchForwadDist, ballPos.y),
                             _moveVelocity, unitRadius);
}

bool OppUnit1CS::CheckInActiveRange(float ballPosZ) {
  // Either test is enough: the ball's z measured from home, or 20 units around the body, so a unit
  // drawn away from home stays active while the ball is near it.
  const bool inRange =
      std::fabs(_originPos.z - ballPosZ) <= ACTIVE_RANGE_Z || _sqrDistWithBall <= ACTIVE_SQR_DIST;
  // Far behind the play: out for good.
  if (!inRange && ballPosZ > _cachedPos.z + ACTIVE_RANGE_Z) KillObj();
  return inRange;
}

void OppUnit1CS::ResetSlidingLine(Vec3 fromPos, Vec3 dir, float dist) {
  opp::resetSlidingLine(_itsLineRenderer.get(), fromPos, dir, dist);
}

void OppUnit1CS::UpdateSlidingLine(Vec3 fromPos) { opp::updateSlidingLine(_itsLineRenderer.get(), fromPos); }

void OppUnit1CS::HideSlidingLine() { opp::hideSlidingLine(_itsLineRenderer.get()); }

void OppUnit1CS::ResetAnimation() {
  if (mainBehaviour() == BT::Sliding) return;  // the slide keeps its own state to the end
  opp::resetAnimation(an_anim.get(), _currentAnim, _moveVelocity, AN_STAND, AN_MOVE);
}
