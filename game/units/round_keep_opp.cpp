/*
 * Drives the round keeper as a small state machine fed by the ball's position and state. In a
 * frame, update caches the position, Behave picks the behaviour and writes _moveVelocity, and
 * ResetAnimation chooses a clip from that velocity; fixedUpdate later hands it to the physics
 * body. The main behaviour says what the keeper is doing, and the sub behaviour marks the phase
 * inside a slide or leap. Slides and leaps share _leapDir and _leapDestDist, which the DecideTo
 * methods fill and the step methods use up. Those decisions rely on _distWithBall and _dirForBall,
 * so Behave has to refresh them first.
 */
#include "game/units/round_keep_opp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/physics/rigid_body.h"
#include "game/match/ball.h"
#include "game/units/opp_helpers.h"

using engine::Vec3;
using BT = UnitACS::BehaviourType;
using Anim = UnitACS::U_AnimationType;

namespace {
constexpr std::string_view kKind = "RoundKeepOppCS";
}

void RoundKeepOppCS::awake() {
  _itsT = &transform();
  _itsR = gameObject().getComponent<engine::RigidBody>();
  _unitType = UnitCharType::RoundKeeperOrc;
  _itsLineRenderer = gameObject().getComponent<engine::LineRenderer>();
}

void RoundKeepOppCS::update() {
  if (!_ball || _isDestroyed) return;
  _cachedPos = _itsT->position();
  Behave();
  ResetAnimation();
  // Out of range, at home and still: nothing changes until the ball comes within range.
  const BT m = mainBehaviour();
  const bool idle =
      m != BT::Sliding && m != BT::Leaping && _currentAnim == Anim::Stoped && _sleepItsR && StandsAtHome();
  // ACTIVE_SQR_DIST is squared, so its root is 20 units. A keeper at z = 50 rests while the ball
  // is below 50 - 20 - 0.5 = 29.5; there the z gap alone puts the ball out of range, whatever its
  // x.
  RestUntilBallReaches(_cachedPos.z - std::sqrt(ACTIVE_SQR_DIST) - REST_WAKE_MARGIN, idle);
}

void RoundKeepOppCS::fixedUpdate() { HandOffVelocitySleeping(_sleepItsR); }

void RoundKeepOppCS::InitGO() {
  mainBehaviour(BT::Reseting);
  // Home is wherever the object stands when the play is set up, so it must be placed before
  // DoInit. awake must have run too, as it fills _itsT.
  _cachedPos = _originPos = _itsT->position();
  opp::hideSlidingLine(_itsLineRenderer.get());
  // The move state stays on until the keeper first moves and stops again.
  if (an_anim) an_anim->play(AN_MOVE);
  _currentAnim = Anim::Stoped;
  mainBehaviour(BT::Default);
  if (tr_unitObj) _cachedForward = tr_unitObj->forward();
  if (engine::GameObject* line = go_leapLine.get())
    line->transform().setLocalScale(Vec3(LEAP_DIST, 1.0f, 0.4f));
  DrawCoveredSide();
}

Vec3 RoundKeepOppCS::GetLetPos() {
  if (mainBehaviour() == BT::Sliding && tr_slidingLeg)
    return opp::letPosAhead(_ball.get(), tr_slidingLeg->position(), _cachedForward, 1.2f);
  return opp::letPosAhead(_ball.get(), _cachedPos, _cachedForward, 0.9f);
}

// The sign is a side along the body's local x, which DecideToLeap compares with the side a pass
// goes to. The marker moves by 1.4, half of LEAP_DIST. Setting _reshuffledLeapDir stops
// CheckUpLeapLine from drawing again in the same possession.
void RoundKeepOppCS::DrawCoveredSide() {
  _leapDistDir = engine::Random::Range(-1.0f, 1.0f) < 0.0f ? -1.0f : 1.0f;
  if (engine::GameObject* line = go_leapLine.get())
    line->transform().setLocalPosition(Vec3(_leapDistDir * 1.4f, 0.0f, 0.0f));
  _reshuffledLeapDir = true;
}

// The tests run in priority order, and the early returns keep later ones from overwriting the
// velocity. A slide or leap in progress comes first, so it runs on even if the play ends or the
// ball leaves range.
void RoundKeepOppCS::Behave() {
  BallCS* ball = _ball.get();
  const Vec3 ballPos = ball->cachedPosition();
  Vec3 d = engine::math::horizontal(ballPos - _cachedPos);
  _sqrDistWithBall = engine::math::sqrLength(d);
  const float now = opp::now();

  if (mainBehaviour() == BT::Leaping) {
    LeapStep(ballPos);
    return;
  }
  if (mainBehaviour() == BT::Sliding) {
    SlideStep(ballPos);
    return;
  }
  if (ball->isPlayEnded()) {
    mainBehaviour(BT::Stoped);
    _moveVelocity = Vec3(0.0f);
    // The keeper that holds the ball walks on with it.
    if (ball->currState() == BallStateType::OppOwned && ball->ownedUnitIndex() == _arrayNo)
      _moveVelocity = _cachedForward * (NOMAL_SPEED * 0.5f);
    return;
  }
  if (_sqrDistWithBall > ACTIVE_SQR_DIST) {
    MoveToOriginPos();
    return;
  }
  if (WhetherToCatch(ballPos)) {
    const BallStateType s = ball->currState();
    // The delay keeps the keeper from grabbing the ball it has just knocked away: a tackle at 5.0
    // s sets 5.2 s. WhetherToCatch reads _moveVelocity, so the velocity is cleared after that
    // test.
    if ((s == BallStateType::PlayerKicked || s == BallStateType::OppKicked) && _catchBallDelayedTime < now) {
      _moveVelocity = Vec3(0.0f);
      ball->DoOwnBall(UnitSideType::Oppenent, _arrayNo);
      opp::emit("opp_catch", kKind, _arrayNo);
      mainBehaviour(BT::Stoped);
      return;
    }
  }

  // Worked out only past the range test, so _distWithBall keeps its old value during slides, leaps
  // and frames out of range.
  _distWithBall = std::sqrt(_sqrDistWithBall);
  _dirForBall = opp::towardBall(d, _distWithBall);
  _cachedForward =
      opp::turnToward(tr_unitObj.get(), _cachedForward, _dirForBall, ROTATE_SPEED * opp::frameTime());

  // Follows a slide that hit the ball. Within a play it lasts until the catch above or the play's
  // end, and it skips the slide and leap choices below.
  if (mainBehaviour() == BT::RunForBall) {
    _moveVelocity = _dirForBall * 10.0f;
    return;
  }

  CheckUpLeapLine();

  if (ball->currState() == BallStateType::PlayersOwned) {
    mainBehaviour(BT::Default);
    _catchBallDelayedTime = 0.0f;
    // The time of the last slide is kept on the ball, not on the keeper: after a slide at 12.0 s
    // the next must wait until past 14.0 s. This is tested first because DecideToSliding turns the
    // body and overwrites the leap fields when it agrees.
    if (now > ball->latestOppSlidingTime() + SLIDING_DELAY_TIME && DecideToSliding(ballPos)) {
      mainBehaviour(BT::Sliding);
      ball->latestOppSlidingTime(now);
      if (an_anim) an_anim->play(AN_SLIDING);
      _currentAnim = Anim::Sliding;
      ResetSlidingLine(_cachedPos, _leapDir, _leapDestDist);
      opp::slideSound();
      opp::emit("opp_slide", kKind, _arrayNo);
      return;
    }
    BlockRange(ballPos);
  }

  // While a player unit owns the ball the frame ends here, leaving the velocity from BlockRange in
  // place.
  if (ball->currState() != BallStateType::PlayerKicked) return;

  if (DecideToLeap(ballPos)) {
    mainBehaviour(BT::Leaping);
    _moveVelocity = _leapDir * unitLeapSpeed;
    if (an_anim) an_anim->play(AN_STAND);
    _currentAnim = Anim::Stoped;
    opp::slideSound();
    opp::emit("opp_leap", kKind, _arrayNo);
    return;
  }
  if (RunForStopedBall(ballPos)) return;
  StopMove();
}

// The lunge lasts until _leapDestDist is used up: 7 units at a speed of 11 take about 0.64 s. A
// hit kicks the ball away and marks the slide _followBall, so it ends in RunForBall; a miss ends
// in 0.7 s of standing still.
void RoundKeepOppCS::SlideStep(Vec3 ballPos) {
  opp::setShown(go_leapLine.get(), false);
  if (subBehaviour() == BT::_delay) {
    _moveVelocity = Vec3(0.0f);
    _behaviourDelayTime -= opp::frameTime();
    if (_behaviourDelayTime <= 0.0f) mainBehaviour(BT::Default);
    return;
  }
  BallCS* ball = _ball.get();
  if (ball->currState() == BallStateType::PlayersOwned && CheckSlidingCatchBall(ballPos)) {
    ball->DoKick(UnitSideType::Oppenent, 10.0f, _cachedForward, _arrayNo);
    subBehaviour(BT::_followBall);
    _catchBallDelayedTime = opp::now() + 0.2f;
  }
  _moveVelocity = _leapDir * unitLeapSpeed;
  _leapDestDist -= unitLeapSpeed * opp::frameTime();
  opp::showSkid(go_skidSpike.get(), _leapDir);
  if (_leapDestDist < 0.0f) {
    if (subBehaviour() == BT::_followBall) {
      mainBehaviour(BT::RunForBall);
    } else {
      subBehaviour(BT::_delay);
      _behaviourDelayTime = 0.7f;
    }
    opp::hideSlidingLine(_itsLineRenderer.get());
    opp::hideSkid(go_skidSpike.get());
  }
  UpdateSlidingLine(_cachedPos);
}

// Has the same two phases as SlideStep, but takes the ball instead of kicking it, and a miss costs
// 0.4 s. After a catch in flight the keeper still covers the remaining distance before it becomes
// Stoped. It can also catch during the recovery, which then runs to its end.
void RoundKeepOppCS::LeapStep(Vec3 ballPos) {
  BallCS* ball = _ball.get();
  if (subBehaviour() == BT::_delay) {
    if (ball->currState() == BallStateType::PlayerKicked && WhetherToCatch(ballPos)) {
      ball->DoOwnBall(UnitSideType::Oppenent, _arrayNo);
      opp::emit("opp_catch", kKind, _arrayNo);
    }
    _moveVelocity = Vec3(0.0f);
    _behaviourDelayTime -= opp::frameTime();
    if (_behaviourDelayTime <= 0.0f) {
      mainBehaviour(BT::Default);
      opp::setShown(go_leapLine.get(), false);
    }
    return;
  }
  if (ball->currState() == BallStateType::PlayerKicked && WhetherToCatch(ballPos)) {
    ball->DoOwnBall(UnitSideType::Oppenent, _arrayNo);
    opp::emit("opp_catch", kKind, _arrayNo);
    subBehaviour(BT::_ownedBall);
    opp::setShown(go_leapLine.get(), false);
  }
  _moveVelocity = _leapDir * unitLeapSpeed;
  _leapDestDist -= unitLeapSpeed * opp::frameTime();
  opp::showSkid(go_skidSpike.get(), _leapDir);
  // Placed in world space on each step of the flight, so the marker stays at its take-off spot
  // while the keeper moves.
  if (engine::GameObject* line = go_leapLine.get()) line->transform().setPosition(_leapLinePos);
  if (_leapDestDist < 0.0f) {
    if (subBehaviour() == BT::_ownedBall) {
      mainBehaviour(BT::Stoped);
    } else {
      subBehaviour(BT::_delay);
      _behaviourDelayTime = 0.4f;
    }
    opp::hideSkid(go_skidSpike.get());
  }
}

void RoundKeepOppCS::CheckUpLeapLine() {
  if (_ball->currState() == BallStateType::PlayersOwned) {
    opp::setShown(go_leapLine.get(), true);
    if (!_reshuffledLeapDir) DrawCoveredSide();
  } else {
    _reshuffledLeapDir = false;
  }
}

// p is where the ball will be after travelling its present distance to the keeper, and it must lie
// within LEAP_DIST. With the ball 10 away that allows up to about 16 degrees off the straight
// line, while the 0.984 test rejects angles under about 10.
bool RoundKeepOppCS::DecideToLeap(Vec3 ballPos) {
  BallCS* ball = _ball.get();
  if (!(_distWithBall <= ball->distTokickDest())) return false;
  const Vec3 dir = ball->kickedBallDir();
  const Vec3 p = ballPos + dir * _distWithBall;
  if (engine::math::sqrLength(engine::math::horizontal(p - _cachedPos)) > LEAP_DIST * LEAP_DIST) return false;
  if (!(glm::dot(-_dirForBall, dir) < 0.984f)) return false;  // straight at us: the catch test decides
  engine::GameObject* line = go_leapLine.get();
  // With no marker, a pass to the uncovered side gives a length of 0 and so no leap.
  _leapLinePos = line ? line->transform().position() : _cachedPos;
  Vec3 target = ballPos + dir * (_distWithBall + 1.12f);
  // A ball going to the uncovered side: leap to the covered side all the same.
  if (tr_unitObj && tr_unitObj->inverseTransformPoint(target).x * _leapDistDir < 0.0f) target = _leapLinePos;
  const Vec3 w = engine::math::horizontal(target - _cachedPos);
  const float len = engine::math::length(w);
  if (len <= 1.0f) return false;
  _leapDestDist = len;
  _leapDir = w / len;
  return true;
}

bool RoundKeepOppCS::CheckSlidingCatchBall(Vec3 ballPos) const {
  return opp::slidingLegTouches(tr_slidingLeg.get(), _cachedForward, ballPos, _sqrDistWithBall);
}

bool RoundKeepOppCS::WhetherToCatch(Vec3 ballPos) const {
  return opp::whetherToCatch(*_ball, _sqrDistWithBall, CatchPointAt(catchForwadDist, ballPos.y),
                             _moveVelocity, unitRadius);
}

// With home at (0, 0, 40), the ball at (0, 0, 30) and a range of 3.4, the keeper heads for (0, 0,
// 36.6). When the ball is inside the circle it stands still.
void RoundKeepOppCS::BlockRange(Vec3 ballPos) {
  const Vec3 v = engine::math::horizontal(ballPos - _originPos);
  if (engine::math::sqrLength(v) <= unitKeepRange * unitKeepRange) {
    StopMove();
    return;
  }
  MoveTo(_originPos + engine::math::normalized(v) * unitKeepRange, NOMAL_SPEED);
}

// True means a velocity was set, so Behave must not stop the keeper. Either test is enough: a ball
// 5 from home is outside the 3.4 circle but is still fetched when within 7 of the keeper.
bool RoundKeepOppCS::RunForStopedBall(Vec3 ballPos) {
  if (_ball->ballSpeed() >= 1.0f) return false;
  bool result = false;
  if (engine::math::sqrLength(engine::math::horizontal(ballPos - _originPos)) <=
      unitKeepRange * unitKeepRange) {
    MoveFor(_dirForBall, NOMAL_SPEED);
    result = true;
  }
  if (_distWithBall <= 7.0f) {
    MoveFor(_dirForBall, NOMAL_SPEED);
    return true;
  }
  return result;
}

bool RoundKeepOppCS::MoveToOriginPos() {
  opp::walkHome(tr_unitObj.get(), _originPos, _cachedPos, _cachedForward, _moveVelocity, NOMAL_SPEED);
  return false;  // nobody reads it: the keeper walks home for as long as the ball stays away
}

bool RoundKeepOppCS::DecideToSliding(Vec3 ballPos) {
  if (opp::now() < _ball->ballOwnedTime() + 0.9f) return false;
  if (_distWithBall > SLIDING_MAX_RANGE || _distWithBall < SLIDING_MIN_RANGE) return false;
  // Fields change only once the tests have passed. The body snaps round to the ball, and the slide
  // runs 2 units past it: a ball 5 away gives 7.
  _cachedForward = opp::lookAlong(tr_unitObj.get(), ballPos - _cachedPos);
  _leapDir = _cachedForward;
  _leapDestDist = _distWithBall + SLIDING_ODD_DIST;
  return true;
}

void RoundKeepOppCS::ResetSlidingLine(Vec3 fromPos, Vec3 dir, float dist) {
  opp::resetSlidingLine(_itsLineRenderer.get(), fromPos, dir, dist);
}

void RoundKeepOppCS::UpdateSlidingLine(Vec3 fromPos) {
  opp::updateSlidingLine(_itsLineRenderer.get(), fromPos);
}

void RoundKeepOppCS::ResetAnimation() {
  const BT m = mainBehaviour();
  // Behave sets the clip when a slide or leap starts; choosing by velocity here could replace it.
  if (m == BT::Leaping || m == BT::Sliding) return;
  opp::resetAnimation(an_anim.get(), _currentAnim, _moveVelocity, AN_STAND, AN_MOVE);
}
