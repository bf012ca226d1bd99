/*
 * Drives an opponent that shadows the player holding the ball, dives sideways at shots crossing
 * its line, slides at slow balls close by and walks home when the ball is far off. Behave runs
 * once a frame as a ladder of early returns, with a slide or leap in progress ahead of everything
 * else. CheckUpLeapLine keeps the left and right reach in step with the line it shows, and
 * DecideToLeap tests shots against that reach. A decision to slide or leap fills _leapDir and
 * _leapDestDist, which SlideStep and LeapStep use up over the following frames.
 */
#include "game/units/line_keep_opp.h"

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
constexpr std::string_view kKind = "LineKeepOppCS";
}

void LineKeepOppCS::awake() {
  _itsT = &transform();
  _itsR = gameObject().getComponent<engine::RigidBody>();
  _unitType = UnitCharType::LineKeeperOrc;
  _maxSpeed = 11.0f;
  _itsLineRenderer = gameObject().getComponent<engine::LineRenderer>();
}

void LineKeepOppCS::update() {
  if (_isDestroyed || !_ball) return;
  _cachedPos = _itsT->position();
  Behave();
  ResetAnimation();
  // Out of range, at home and still: nothing changes until the ball comes within range.
  const BT m = mainBehaviour();
  const bool idle = m != BT::Sliding && m != BT::Leaping && _currentAnim == Anim::Stoped && _sleepItsR &&
                    _prevSpeed == 0.0f && _prevMoveDir == Vec3(0.0f) && (m == BT::None || StandsAtHome());
  // The wake line is the nearer to the oncoming ball of two limits, because CheckInActiveRange
  // also accepts either of two: distance in z from home, or straight distance from where the unit
  // stands.
  RestUntilBallReaches(
      std::min(_originPos.z - ACTIVE_RANGE_Z, _cachedPos.z - std::sqrt(ACTIVE_SQR_DIST)) - REST_WAKE_MARGIN,
      idle);
}

void LineKeepOppCS::fixedUpdate() { HandOffVelocitySleeping(_sleepItsR); }

void LineKeepOppCS::InitGO() {
  _cachedPos = _originPos = _itsT->position();
  mainBehaviour(BT::Default);
  if (tr_unitObj) _cachedForward = tr_unitObj->forward();
  StopMove();
  _positioning = PositioningType::None;
  opp::hideSlidingLine(_itsLineRenderer.get());
}

void LineKeepOppCS::CloseGO() { opp::setShown(go_leapPivot.get(), false); }

Vec3 LineKeepOppCS::GetLetPos() {
  return opp::letPosAhead(_ball.get(), _itsT->position(), _cachedForward, 0.6f);
}

// More than a display test: DecideToLeap and BlockMove both refuse while the line is hidden.
bool LineKeepOppCS::LeapLineShown() const {
  engine::GameObject* pivot = go_leapPivot.get();
  return pivot && pivot->activeSelf();
}

void LineKeepOppCS::Behave() {
  BallCS* ball = _ball.get();
  const Vec3 ballPos = ball->cachedPosition();
  Vec3 d = engine::math::horizontal(ballPos - _cachedPos);
  // Set before any branch runs, because the range, catch and slide tests all read it.
  _sqrDistWithBall = engine::math::sqrLength(d);

  if (mainBehaviour() == BT::Sliding) {
    SlideStep(ballPos);
    return;
  }
  if (mainBehaviour() == BT::Leaping) {
    LeapStep(ballPos);
    return;
  }
  if (ball->isPlayEnded()) {
    // The keeper that holds the ball runs on with it.
    if (ball->currState() == BallStateType::OppOwned && ball->ownedUnitIndex() == _arrayNo)
      MoveFor(_cachedForward, 5.0f);
    else
      StopMove();
    return;
  }
  if (!CheckInActiveRange(ballPos.z)) {
    if (mainBehaviour() != BT::None && MoveToOriginPos(tr_unitObj.get())) mainBehaviour(BT::None);
    return;
  }
  if (mainBehaviour() == BT::None) mainBehaviour(BT::Default);

  const float now = opp::now();
  {
    const BallStateType s = ball->currState();
    // The time gate holds off a catch for 0.4 s after this unit's own slide kick. After a catch
    // the code runs on: the unit still turns to the ball, while Stoped keeps it out of the
    // RunForBall and Default steps below.
    if ((s == BallStateType::OppKicked || s == BallStateType::PlayerKicked) && _catchBallDelayedTime < now &&
        WhetherToCatch(ballPos)) {
      ball->DoOwnBall(UnitSideType::Oppenent, _arrayNo);
      opp::emit("opp_catch", kKind, _arrayNo);
      StopMove();
      mainBehaviour(BT::Stoped);
    }
  }

  _distWithBall = std::sqrt(_sqrDistWithBall);
  _dirForBall = opp::towardBall(d, _distWithBall);

  _cachedForward =
      opp::turnToward(tr_unitObj.get(), _cachedForward, _dirForBall, ROTATE_SPEED * opp::frameTime());

  // The chase after a slide that hit the ball. While the ball is in range it goes on until the
  // catch above sets Stoped.
  if (mainBehaviour() == BT::RunForBall) {
    AcellFor(_dirForBall);
    return;
  }

  CheckUpLeapLine(ballPos);

  if (ball->currState() == BallStateType::PlayerKicked) {
    if (DecideToLeap(ballPos)) {
      mainBehaviour(BT::Leaping);
      if (engine::GameObject* pivot = go_leapPivot.get()) _leapPivotPos = pivot->transform().position();
      MoveFor(_leapDir, itsLeapSpeed);
      // The stand has to be played here, because ResetAnimation does nothing during a leap.
      if (an_anim) an_anim->play(AN_STAND);
      _currentAnim = Anim::Stoped;
      opp::slideSound();
      opp::emit("opp_leap", kKind, _arrayNo);
      return;
    }
    // Must come before DecideToSliding and the chase below, which both read _nearestPu.
    _nearestPu = ball->FindNearestPuFrom(_cachedPos);
    if (DecideToSliding()) {
      mainBehaviour(BT::Sliding);
      StopMove();
      if (an_anim) an_anim->play(AN_STAND);
      _currentAnim = Anim::Stoped;
      opp::setShown(go_leapPivot.get(), false);
      opp::slideSound();
      ResetSlidingLine(_cachedPos, _leapDir, _leapDestDist);
      opp::emit("opp_slide", kKind, _arrayNo);
      return;
    }
    if (BlockMove()) return;
    // Only the unit the ball names goes after the kick. It gives way when the nearest player is no
    // further from the ball and faces within about 40 degrees (cosine 0.766) of the unit's own
    // direction to it.
    if (_arrayNo == ball->nearestKickPosUnit() && ball->timeFromKicked() > RECOVERY_TIME_TO_RE_KICK) {
      if (_nearestPu >= 0) {
        UnitACS* u = ball->TakePlayerUnitCs(_nearestPu);
        if (u && glm::dot(u->unitForward(), _dirForBall) >= 0.766f &&
            u->sqrDistWithBall() <= _sqrDistWithBall) {
          StopMove();
          return;
        }
      }
      if (_sqrDistWithBall <= ACTIVE_SQR_DIST) {
        AcellTo(ball->kickedBallDestPos());
        return;
      }
    }
  }

  if (mainBehaviour() == BT::Default) {
    // A held ball is judged by its holder's z, a loose one by its own. At an equal or greater z
    // the unit is still on the goal side and blocks; otherwise it has been passed and tries to get
    // back.
    const float l =
        ball->currState() == BallStateType::PlayersOwned ? ball->TakeBallOwnedPlayerUnitPos().z : ballPos.z;
    if (_cachedPos.z >= l) {
      if (!BehaveBlockBall(ballPos)) StopMove();
    } else {
      BehaveBlockElse(ballPos);
    }
  }
}

void LineKeepOppCS::SlideStep(Vec3 ballPos) {
  if (subBehaviour() == BT::_delay) {
    RecoveryCountdown();
    return;
  }
  BallCS* ball = _ball.get();
  const BallStateType s = ball->currState();
  const float dt = opp::frameTime();
  if ((s == BallStateType::PlayersOwned || s == BallStateType::PlayerKicked) && WhetherToCatch(ballPos)) {
    ball->DoKick(UnitSideType::Oppenent, 11.0f, _cachedForward, _arrayNo);
    subBehaviour(BT::_followBall);
    _catchBallDelayedTime = opp::now() + 0.4f;
  }
  MoveFor(_leapDir, itsLeapSpeed);
  _leapDestDist -= itsLeapSpeed * dt;
  opp::showSkid(go_skidSpike.get(), _leapDir);
  if (_leapDestDist > 0.0f) return;
  if (subBehaviour() == BT::_followBall) {
    mainBehaviour(BT::RunForBall);
  } else {
    subBehaviour(BT::_delay);
    _behaviourDelayTime = 0.2f;
  }
  opp::hideSlidingLine(_itsLineRenderer.get());
  opp::hideSkid(go_skidSpike.get());
}

// A catch in flight ends in Stoped. One made during the delay takes the ball too, but the
// countdown goes on and ends in Default.
void LineKeepOppCS::LeapStep(Vec3 ballPos) {
  BallCS* ball = _ball.get();
  if (subBehaviour() == BT::_delay) {
    if (ball->currState() == BallStateType::PlayerKicked && WhetherToCatch(ballPos)) {
      ball->DoOwnBall(UnitSideType::Oppenent, _arrayNo);
      opp::emit("opp_catch", kKind, _arrayNo);
    }
    RecoveryCountdown();
    return;
  }
  if (ball->currState() == BallStateType::PlayerKicked && WhetherToCatch(ballPos)) {
    ball->DoOwnBall(UnitSideType::Oppenent, _arrayNo);
    opp::emit("opp_catch", kKind, _arrayNo);
    subBehaviour(BT::_ownedBall);
  }
  MoveFor(_leapDir, itsLeapSpeed);
  _leapDestDist -= itsLeapSpeed * opp::frameTime();
  opp::showSkid(go_skidSpike.get(), _leapDir);
  // The leap line stays where the leap began.
  if (engine::GameObject* pivot = go_leapPivot.get()) pivot->transform().setPosition(_leapPivotPos);
  if (_leapDestDist > 0.0f) return;
  StopMove();
  if (subBehaviour() == BT::_ownedBall) {
    mainBehaviour(BT::Stoped);
  } else {
    subBehaviour(BT::_delay);
    _behaviourDelayTime = 0.2f;
  }
  opp::setShown(go_leapPivot.get(), false);
  opp::hideSkid(go_skidSpike.get());
}

// Shared by slide and leap. StopMove comes last, so the unit also stands on the frame that
// restores Default.
void LineKeepOppCS::RecoveryCountdown() {
  _behaviourDelayTime -= opp::frameTime();
  if (_behaviourDelayTime <= 0.0f) mainBehaviour(BT::Default);
  StopMove();
}

// Either limit is enough to be in range. A false result can also remove the unit: once the ball is
// out of range and more than ACTIVE_RANGE_Z beyond it in z, KillObj is called.
bool LineKeepOppCS::CheckInActiveRange(float ballPosZ) {
  const bool r = std::fabs(_originPos.z - ballPosZ) <= ACTIVE_RANGE_Z || _sqrDistWithBall <= ACTIVE_SQR_DIST;
  if (!r && ballPosZ > _cachedPos.z + ACTIVE_RANGE_Z) KillObj();
  return r;
}

bool LineKeepOppCS::WhetherToCatch(Vec3 ballPos) const {
  return opp::whetherToCatch(*_ball, _sqrDistWithBall, CatchPointAt(catchForwadDist, ballPos.y),
                             _moveVelocity, itsRadius);
}

// Takes the position from _leapPivotPos, so callers set that first.
void LineKeepOppCS::PlaceLeapLine(Vec3 scale) {
  engine::GameObject* pivot = go_leapPivot.get();
  if (!pivot) return;
  pivot->transform().setLocalScale(scale);
  pivot->transform().setPosition(_leapPivotPos);
}

void LineKeepOppCS::CheckUpLeapLine(Vec3 ballPos) {
  engine::GameObject* pivot = go_leapPivot.get();
  if (!pivot) return;
  BallCS* ball = _ball.get();
  // The zone is half the field wide, centred on the ball: 10 to either side on a field 40 wide. In
  // z the ball must be at least 1 and at most itsBlocRangeZ in front of the unit.
  const float quarter = 0.25f * ball->fieldWidth;
  const bool inZone = ballPos.z <= _cachedPos.z - 1.0f && _cachedPos.z <= ballPos.z + itsBlocRangeZ &&
                      ballPos.x - quarter <= _cachedPos.x && _cachedPos.x <= ballPos.x + quarter;
  if (!inZone) {
    opp::setShown(pivot, false);
    return;
  }
  // While a kick flies the line keeps the width it had.
  if (ball->currState() != BallStateType::PlayersOwned) return;

  const Vec3 home(_cachedPos.x, ball->fieldGroudPosY + 0.04f, _cachedPos.z);
  // A sweep starts toward the middle of the field.
  const float sweepSide = _cachedPos.x > ball->fieldCenterPosX() ? -1.0f : 1.0f;
  if (!pivot->activeSelf()) {
    _leftLeapDist = _rightLeapDist = DEFAULT_LEAP_DIST;
    _isExtendLeapDist = false;
    // This flag comes from BehaveBlockBall, which runs later in Behave, so here it holds the
    // answer of an earlier frame.
    if (_isNearestBlockUnit) {
      _leapDistDir = sweepSide;
      _isExtendLeapDist = true;
      _leftLeapDist = _rightLeapDist = EXTEND_LEAP_DIST;
    }
    _leapPivotPos = home;
    PlaceLeapLine(Vec3(_leftLeapDist + _rightLeapDist, 1.0f, 0.3f));
    pivot->setActive(true);
    return;
  }
  if (_isNearestBlockUnit && _isExtendLeapDist) {
    // The marking keeper's line sweeps to and fro, 1.6 either side of the keeper.
    const Vec3 cur = pivot->transform().position();
    _leapPivotPos = Vec3(cur.x, cur.y, _cachedPos.z);
    // At 2.9 a second the 3.2 from end to end takes about 1.1 s. The clamp below keeps a long
    // frame from carrying the line past its end.
    float x = _leapPivotPos.x + 2.9f * opp::frameTime() * _leapDistDir;
    if (_leapDistDir > 0.0f && x >= _cachedPos.x + 1.6f) {
      x = _cachedPos.x + 1.6f;
      _leapDistDir = -1.0f;
    } else if (_leapDistDir <= 0.0f && x <= _cachedPos.x - 1.6f) {
      x = _cachedPos.x - 1.6f;
      _leapDistDir = 1.0f;
    }
    _leapPivotPos.x = x;
    _leftLeapDist = EXTEND_LEAP_DIST + (_cachedPos.x - x);
    _rightLeapDist = EXTEND_LEAP_DIST - (_cachedPos.x - x);
    pivot->transform().setPosition(_leapPivotPos);
  } else if (_isNearestBlockUnit) {
    _leapDistDir = sweepSide;
    _leftLeapDist = _rightLeapDist = EXTEND_LEAP_DIST;
    _leapPivotPos = home;
    PlaceLeapLine(Vec3(2.0f * EXTEND_LEAP_DIST, 1.0f, 0.3f));
    _isExtendLeapDist = true;
  } else if (_isExtendLeapDist) {
    _leftLeapDist = _rightLeapDist = DEFAULT_LEAP_DIST;
    _leapPivotPos = home;
    PlaceLeapLine(Vec3(2.0f * DEFAULT_LEAP_DIST, 1.0f, 0.4f));
    _isExtendLeapDist = false;
  }
}

bool LineKeepOppCS::DecideToLeap(Vec3 ballPos) {
  if (!LeapLineShown()) return false;
  BallCS* ball = _ball.get();
  const booleanFloat c =
      FindUpDirPassPosX(ballPos, ball->kickedBallDestPos().z, ball->kickedBallDir(), _cachedPos.z);
  if (!c.isValid) return false;
  const float dx = std::fabs(_cachedPos.x - c.xz);
  if (dx <= 0.5f) return false;  // coming straight at us: the catch test decides
  // The two sides can differ during a sweep, so the same shot may be in reach at one moment and
  // out of it the next.
  if (c.xz < _cachedPos.x - _leftLeapDist || c.xz > _cachedPos.x + _rightLeapDist) return false;
  _leapDir = c.xz < _cachedPos.x ? Vec3(-1.0f, 0.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
  // The leap stops half a radius short of the crossing point: with a radius of 0.5 and a crossing
  // 2.0 away it covers 1.75.
  _leapDestDist = dx - 0.5f * itsRadius;
  return true;
}

bool LineKeepOppCS::DecideToSliding() {
  BallCS* ball = _ball.get();
  if (ball->timeFromKicked() <= 0.05f || ball->ballSpeed() > 1.0f || _distWithBall >= 3.2f) return false;
  // A negative index means there is no player to consider. Otherwise the nearest player must be
  // the one the ball names in ownedUnitIndex, and no slide starts if that player is at least as
  // near the ball and faces much the same way.
  if (_nearestPu >= 0) {
    if (_nearestPu != ball->ownedUnitIndex()) return false;
    UnitACS* u = ball->TakePlayerUnitCs(_nearestPu);
    if (u && glm::dot(u->unitForward(), _dirForBall) >= 0.766f && u->sqrDistWithBall() <= _sqrDistWithBall)
      return false;
  }
  _leapDestDist = _distWithBall;
  _leapDir = _dirForBall;
  return true;
}

// Drawn once; the line keeper's line stays as drawn for the whole slide.
void LineKeepOppCS::ResetSlidingLine(Vec3 fromPos, Vec3 dir, float dist) {
  opp::resetSlidingLine(_itsLineRenderer.get(), fromPos, dir, dist);
}

bool LineKeepOppCS::BlockMove() {
  if (!LeapLineShown()) return false;
  const Vec3 dest = _ball->kickedBallDestPos();
  // A destination too far to the side returns false, which lets Behave go on to the chase.
  // Otherwise the unit moves in x only and keeps its line.
  if (std::fabs(_cachedPos.x - dest.x) > 26.0f) return false;
  AcellTo(Vec3(dest.x, _cachedPos.y, _cachedPos.z));
  return true;
}

bool LineKeepOppCS::BehaveBlockBall(Vec3 ballPos) {
  // Cleared first, so each early return leaves the unit unmarked; only the nearest line keeper
  // sets it again.
  _isNearestBlockUnit = false;
  if (_cachedPos.z > ballPos.z + itsBlocRangeZ) return false;
  BallCS* ball = _ball.get();
  const Vec3 o = ball->TakeBallOwnedPlayerUnitPos();
  if (_arrayNo == ball->nearestLineKeeperUnit()) {
    _isNearestBlockUnit = true;
    AcellTo(Vec3(o.x, _cachedPos.y, o.z + ball->nearestZOffset()));
    return true;
  }
  if (std::fabs(_cachedPos.x - ballPos.x) > 16.0f) return false;
  Vec3 t(ballPos.x, _cachedPos.y, _cachedPos.z);
  bool flank = false;
  // The flank units stand 6.4 to either side of the ball and 0.9 less deep than the marking unit.
  // If one unit is named for both sides, the two shifts cancel and it lines up with the ball
  // itself.
  if (_arrayNo == ball->nearestLeftLineKOrc()) {
    t.x -= 6.4f;
    t.z = o.z + ball->nearestZOffset() - 0.9f;
    flank = true;
  }
  if (_arrayNo == ball->nearestRightLineKOrc()) {
    t.x += 6.4f;
    t.z = o.z + ball->nearestZOffset() - 0.9f;
    flank = true;
  }
  if (!flank) return false;
  AcellTo(t);
  return true;
}

// For a unit that the ball has passed: home if the ball is more than 11 away, a halt if no player
// holds it, otherwise a run back round the holder.
void LineKeepOppCS::BehaveBlockElse(Vec3 ballPos) {
  if (_distWithBall > 11.0f) {
    AcellTo(_originPos);
    return;
  }
  BallCS* ball = _ball.get();
  if (ball->currState() != BallStateType::PlayersOwned) {
    StopMove();
    return;
  }
  const Vec3 o = ball->TakeBallOwnedPlayerUnitPos();
  float x;
  // Keeps to the side the unit is already on unless that spot reaches the field's edge. With the
  // holder at x 10 and the unit at 12 the target is 14, or 6 if the right edge is at 14.
  if (o.x < _cachedPos.x)
    x = o.x + 4.0f >= ball->fieldEndRightPosX() ? o.x - 4.0f : o.x + 4.0f;
  else
    x = o.x - 4.0f <= ball->fieldEndLeftPosX() ? o.x + 4.0f : o.x - 4.0f;
  // One past the ball in z brings the unit back to the goal side, where BehaveBlockBall can take
  // over.
  AcellTo(Vec3(x, _cachedPos.y, ballPos.z + 1.0f));
}

void LineKeepOppCS::ResetAnimation() {
  if (mainBehaviour() == BT::Leaping) return;  // a slide runs with the move state from its second frame
  opp::resetAnimation(an_anim.get(), _currentAnim, _moveVelocity, AN_STAND, AN_MOVE);
}
