/*
 * Runs the goalkeeper one frame at a time: update caches the position, Behave picks a behaviour
 * and a velocity, ResetAnimation follows that velocity, and fixedUpdate hands it on. Behave is a
 * ladder of early returns, so its order is its priority: a leap in progress, ended play, a ball
 * out of range, a catch, then the answer to a shot or a dribble. A leap lasts many frames and
 * lives in _leapDir, _leapDestDist and the sub-behaviour. InitGO has to come first with the ball
 * set, since it fixes home and the arc that the other methods measure from.
 */
#include "game/units/goal_keeper.h"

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
constexpr std::string_view kKind = "GoalKeeperCS";
}

void GoalKeeperCS::awake() {
  _itsT = &transform();
  _itsR = gameObject().getComponent<engine::RigidBody>();
  _unitType = UnitCharType::GoalKeeper;
}

void GoalKeeperCS::update() {
  if (!_ball || _isDestroyed) return;
  _cachedPos = _itsT->position();
  Behave();
  ResetAnimation();
  // Out of range, at home and still: nothing changes until the ball comes within range.
  const BT m = mainBehaviour();
  const bool idle =
      m != BT::Leaping && _currentAnim == Anim::Stoped && _sleepItsR && (m == BT::None || StandsAtHome());
  // The wake line lies one active radius in front of the keeper plus a margin: sqrt(1600) is 40,
  // so a keeper at z 100 wakes at z 60 less the margin.
  RestUntilBallReaches(_cachedPos.z - std::sqrt(ACTIVE_SQR_DIST) - REST_WAKE_MARGIN, idle);
}

void GoalKeeperCS::fixedUpdate() { HandOffVelocitySleeping(_sleepItsR); }

void GoalKeeperCS::InitGO() {
  BallCS* ball = _ball.get();
  // The arc's centre lies 3.4 behind the end of the field. A goal 8 wide gives a radius of 6.5, so
  // the start below is 3.1 in front of the end, on the foremost point of the arc.
  _blockRadius = ball->goalpostWidth() * 0.5f + 2.5f;
  _blockPoint =
      Vec3(ball->fieldCenterPosX(), ball->cachedPosition().y, ball->fieldEndPosZ() + BLOCK_POINT_OFFSET_Z);
  // The goalkeeper takes its own spot in front of the goal, keeping only its height.
  const Vec3 start(ball->fieldCenterPosX(), _itsT->position().y,
                   ball->fieldEndPosZ() - _blockRadius + BLOCK_POINT_OFFSET_Z);
  if (_itsR)
    _itsR->setPosition(start);
  else
    _itsT->setPosition(start);
  _cachedPos = _originPos = start;
  if (tr_unitObj) _cachedForward = tr_unitObj->forward();
  if (an_anim) an_anim->play(AN_STAND);
  _currentAnim = Anim::Stoped;
  mainBehaviour(BT::Default);
  opp::setShown(go_leapLine.get(), false);
}

Vec3 GoalKeeperCS::GetLetPos() { return opp::letPosAhead(_ball.get(), _cachedPos, _cachedForward, 0.6f); }

void GoalKeeperCS::Catch() {
  _ball->DoOwnBall(UnitSideType::Oppenent, _arrayNo);
  opp::emit("opp_catch", kKind, _arrayNo);
}

void GoalKeeperCS::Behave() {
  BallCS* ball = _ball.get();
  const Vec3 ballPos = ball->cachedPosition();
  Vec3 d = engine::math::horizontal(ballPos - _cachedPos);
  _sqrDistWithBall = engine::math::sqrLength(d);

  // Tested before ended play and range, so a dive under way runs its course whatever the ball
  // does.
  if (mainBehaviour() == BT::Leaping) {
    LeapStep(ballPos);
    return;
  }
  if (ball->isPlayEnded()) {
    // Stands, even with the ball in its hands.
    mainBehaviour(BT::Stoped);
    _moveVelocity = Vec3(0.0f);
    return;
  }
  if (_sqrDistWithBall > ACTIVE_SQR_DIST) {
    // None marks a keeper that has reached home, so the walk is not repeated until a ball in range
    // has restored Default.
    if (mainBehaviour() != BT::None && MoveToOriginPos()) mainBehaviour(BT::None);
    return;
  }
  if (mainBehaviour() == BT::None) mainBehaviour(BT::Default);

  {
    const BallStateType s = ball->currState();
    if ((s == BallStateType::OppKicked || s == BallStateType::PlayerKicked ||
         s == BallStateType::PlayersOwned) &&
        WhetherToCatch(ballPos)) {
      Catch();
      _moveVelocity = Vec3(0.0f);
      mainBehaviour(BT::Stoped);
      return;
    }
  }

  _distWithBall = std::sqrt(_sqrDistWithBall);
  _dirForBall = opp::towardBall(d, _distWithBall);
  _cachedForward =
      opp::turnToward(tr_unitObj.get(), _cachedForward, _dirForBall, ROTATE_SPEED * opp::frameTime());

  CheckUpLeapLine(ballPos);

  if (ball->currState() == BallStateType::PlayerKicked) {
    if (ball->timeFromKicked() <= 0.06f) {
      _moveVelocity = Vec3(0.0f);  // a moment to read the shot
      return;
    }
    if (DecideToLeap(ballPos)) {
      mainBehaviour(BT::Leaping);
      _moveVelocity = _leapDir * LEAP_SPEED;
      opp::slideSound();
      opp::emit("opp_leap", kKind, _arrayNo);
      return;
    }
    if (!BlockShootBall(ballPos)) BlockGoalPost(ballPos);
  }
  if (ball->currState() == BallStateType::PlayersOwned) BlockGoalPost(ballPos);
}

// A leap has two phases: the flight, until _leapDestDist is used up, then 0.2 s in _delay unless
// the ball was caught. A catch is possible in both, but only one made in flight ends in Stoped;
// the delay ends in Default.
void GoalKeeperCS::LeapStep(Vec3 ballPos) {
  BallCS* ball = _ball.get();
  if (subBehaviour() == BT::_delay) {
    const BallStateType s = ball->currState();
    if ((s == BallStateType::PlayersOwned || s == BallStateType::PlayerKicked) && WhetherToCatch(ballPos))
      Catch();
    _moveVelocity = Vec3(0.0f);
    _behaviourDelayTime -= opp::frameTime();
    if (_behaviourDelayTime <= 0.0f) mainBehaviour(BT::Default);
    return;
  }
  {
    const BallStateType s = ball->currState();
    if ((s == BallStateType::PlayersOwned || s == BallStateType::PlayerKicked ||
         s == BallStateType::OppKicked) &&
        WhetherToCatch(ballPos)) {
      Catch();
      subBehaviour(BT::_ownedBall);
    }
  }
  _moveVelocity = _leapDir * LEAP_SPEED;
  // At 0.02 s a frame this takes off 0.28, so a leap of 2.8 lasts about ten frames. The last step
  // may carry slightly past the target.
  _leapDestDist -= LEAP_SPEED * opp::frameTime();
  opp::showSkid(go_skidSpike.get(), _leapDir);
  if (engine::GameObject* line = go_leapLine.get()) line->transform().setPosition(_leapLinePos);
  if (_leapDestDist > 0.0f) return;
  _moveVelocity = Vec3(0.0f);
  if (subBehaviour() == BT::_ownedBall) {
    mainBehaviour(BT::Stoped);
  } else {
    subBehaviour(BT::_delay);
    _behaviourDelayTime = 0.2f;
  }
  opp::hideSkid(go_skidSpike.get());
}

bool GoalKeeperCS::WhetherToCatch(Vec3 ballPos) const {
  return opp::whetherToCatch(*_ball, _sqrDistWithBall, CatchPointAt(catchForwadDist, ballPos.y),
                             _moveVelocity, unitRadius);
}

void GoalKeeperCS::CheckUpLeapLine(Vec3 /*ballPos*/) {
  engine::GameObject* line = go_leapLine.get();
  // A line that is already active is left alone, so it is placed once. Its width of 6.8 spans
  // LEAP_DIST to either side.
  if (!line || line->activeSelf() || _ball->currState() != BallStateType::PlayersOwned) return;
  line->transform().setLocalScale(Vec3(2.0f * LEAP_DIST, 1.0f, 0.4f));
  line->transform().setLocalPosition(Vec3(0.0f));
  line->setActive(true);
}

bool GoalKeeperCS::DecideToLeap(Vec3 ballPos) {
  BallCS* ball = _ball.get();
  if (ball->kickedBallDestPos().z < _cachedPos.z) return false;  // the shot ends short of us
  const Vec3 dir = ball->kickedBallDir();
  // Where the shot will be once it has covered the present distance to the keeper; more than 3.4
  // away from the keeper there is out of reach.
  const Vec3 p = ballPos + dir * _distWithBall;
  if (engine::math::sqrLength(engine::math::horizontal(p - _cachedPos)) > LEAP_DIST * LEAP_DIST) return false;
  // 0.984 is the cosine of about 10 degrees. A level shot from 10 away must therefore pass more
  // than about 1.79 to the side; from beyond about 19 that gap already exceeds the reach, so no
  // leap starts.
  if (!(glm::dot(-_dirForBall, dir) < 0.984f)) return false;  // straight at us: the catch test decides
  // The leap aims 1.02 further along the shot than the reach test did, so it can be up to 4.42
  // long, more than LEAP_DIST.
  const Vec3 q = ballPos + dir * (_distWithBall + 1.02f);
  const Vec3 w = engine::math::horizontal(q - _cachedPos);
  const float len = engine::math::length(w);
  if (len <= 1.0f) return false;
  _leapDestDist = len;
  _leapDir = w / len;
  engine::GameObject* line = go_leapLine.get();
  _leapLinePos = line ? line->transform().position() : _cachedPos;
  return true;
}

bool GoalKeeperCS::BlockShootBall(Vec3 ballPos) {
  BallCS* ball = _ball.get();
  const booleanFloat c =
      FindUpDirPassPosX(ballPos, ball->kickedBallDestPos().z, ball->kickedBallDir(), _cachedPos.z);
  if (!c.isValid) return false;
  float x = c.xz;
  // Never more than 1.8 outside a post.
  if (x > ball->goalpostRightPosX() + 1.8f)
    x = ball->goalpostRightPosX() + 1.8f;
  else if (x < ball->goalpostLeftPosX() - 1.8f)
    x = ball->goalpostLeftPosX() - 1.8f;
  MoveTo(Vec3(x, _cachedPos.y, _cachedPos.z), itsMoveSpeed);
  return true;
}

void GoalKeeperCS::BlockGoalPost(Vec3 ballPos) {
  Vec3 v = engine::math::horizontal(ballPos - _blockPoint);
  if (engine::math::sqrLength(v) <= _blockRadius * _blockRadius) {
    MoveFor(_dirForBall, itsMoveSpeed);
    return;
  }
  v = engine::math::normalized(v);
  Vec3 t = _blockPoint + v * _blockRadius;
  // With a radius of 6.5 and the ball at 45 degrees, the arc alone puts the keeper 4.6 in front of
  // the centre and this adds 3.4 * 0.71 = 2.4, making 7.0.
  t.z -= engine::math::lerp(0.0f, 3.4f, std::fabs(v.x));  // the wider the ball, the further out
  MoveTo(t, itsMoveSpeed);
}

bool GoalKeeperCS::MoveToOriginPos() {
  return opp::walkHome(tr_unitObj.get(), _originPos, _cachedPos, _cachedForward, _moveVelocity, itsMoveSpeed);
}

// Whatever the behaviour: a leap shows the running state.
void GoalKeeperCS::ResetAnimation() {
  opp::resetAnimation(an_anim.get(), _currentAnim, _moveVelocity, AN_STAND, AN_MOVE);
}
