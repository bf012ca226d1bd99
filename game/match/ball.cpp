/*
 * Runs the ball through one play: owned, kicked, rebounding, lost, in goal or out of bounds.
 * _currState decides what update() does: a kicked ball is stopped once its distance is used up,
 * and an owned one is placed where its owner holds it. Kicks, catches and rebounds set the state,
 * distance and destination between updates, while events that end the play only raise
 * _isPlayEnded, which the next update passes to the play flow. The catch tests work from the
 * velocity and speed cached by update(). Opponents resting far ahead are woken as the ball
 * advances.
 */
#include "game/match/ball.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/render_components.h"
#include "game/match/game_events.h"
#include "game/match/play_flow.h"
#include "game/services/sound_manager.h"
#include "game/units/unit_a.h"

using engine::Vec3;

namespace {
engine::Vec2 xz(Vec3 v) { return {v.x, v.z}; }
}  // namespace

// ---------------------------------------------------------------- lifecycle

void BallCS::awake() {
  _itsT = &transform();
  _cachedPosition = transform().position();
  _itsR = gameObject().getComponent<engine::RigidBody>();
  if (auto* sphere = gameObject().getComponent<engine::SphereCollider>()) _sphereRadius = sphere->radius;
  ResetFieldAndGoalPost();
  ShowTrail(false);
}

void BallCS::onDestroy() {
  // _enemyGosLen is kept apart from the list, so the loop is held to both.
  for (int i = 0; i < _enemyGosLen && i < static_cast<int>(_enemyCss.size()); ++i) _enemyCss[i].reset();
  for (auto& u : _playerUnitCss) u.reset();
  _enemyCss.clear();
  _enemyGos.clear();
  for (auto& g : _playerUnitGos) g.reset();
  _itsR.reset();
}

// Lays out the field around where the ball stands at the call, so it must be at its starting spot.
// With the ball at x = 0 and a fieldWidth of 40, the side lines are at -20 and 20 and the left and
// right positions at -10 and 10.
void BallCS::ResetFieldAndGoalPost() {
  const Vec3 p = transform().position();
  _goalpostHalfWidth = 7.0f;  // the goal post's GOALPOST_HALF_WIDTH
  _fieldStartPosZ = p.z - P_U_MAX_DIST_Z;
  _fieldEndPosZ = p.z - P_U_MAX_DIST_Z + fieldLength;
  _fieldEndLeftPosX = p.x - fieldWidth * 0.5f;
  _fieldEndRightPosX = p.x + fieldWidth * 0.5f;
  _fieldCenterPosX = p.x;
  _goalpostLeftPosX = p.x - _goalpostHalfWidth;
  _goalpostRightPosX = p.x + _goalpostHalfWidth;
  _leftPositionPosX = _fieldEndLeftPosX + fieldWidth * 0.25f;
  _rightPositionPosX = _fieldEndRightPosX - fieldWidth * 0.25f;
}

void BallCS::update() {
  if (!_playFlowCs) return;  // not yet given its play
  // The flag isn't cleared here, so FinishPlay() can be called again on later updates.
  if (_isPlayEnded) EndPlay();

  _cachedPosition = transform().position();
  // _restWakeZ is never above the lowest wakeZ listed, so this one comparison spares walking the
  // list on most frames.
  if (_cachedPosition.z >= _restWakeZ) WakeResting(false);
  _cachedVelocity = _itsR ? _itsR->velocity() : Vec3(0.0f);
  _speed = engine::math::length(_cachedVelocity);

  // A kick stops dead once the ball has covered its distance, measured by its own speed.
  if ((_currState == BallStateType::PlayerKicked || _currState == BallStateType::OppKicked) &&
      _kickDist > 0.0f) {
    _cachedVelocity.y = 0.0f;
    // For a kick of 20 at speed 34, a frame of 1/60 s uses up about 0.57. The state stays kicked
    // after the stop; the test for a distance above zero keeps the ball from being stopped again.
    _kickDist -= _speed * engine::Time::deltaTime();
    if (_kickDist <= 0.0f) {
      _cachedVelocity = Vec3(0.0f);
      if (_itsR) {
        _itsR->setVelocity(Vec3(0.0f));
        _itsR->setAngularVelocity(Vec3(0.0f));
      }
    }
  }

  UpdateMoving();

  if (_isPlayStarted) UptodateNerestLineKeepOrc();
}

void BallCS::UpdateMoving() {
  UnitACS* owner = nullptr;
  if (_currState == BallStateType::PlayersOwned)
    owner = TakePlayerUnitCs(_ownedUnitIndex);
  else if (_currState == BallStateType::OppOwned)
    owner = TakeEnemyUnitCs(_ownedUnitIndex);
  // An owned ball was made kinematic by DoOwnBall(), so physics doesn't pull against this
  // placement.
  if (owner) transform().setPosition(owner->TakeBallLetPos());
}

void BallCS::EndPlay() {
  if (_isPlayStarted && _playFlowCs) _playFlowCs->FinishPlay();
}

void BallCS::onCollisionExit(const engine::Collision&) {
  if (_currState != BallStateType::PlayerKicked || !_itsR) return;
  // Read on leaving the contact, when the body already moves with its rebound velocity.
  ResetBoundedBall(_itsR->velocity());
}

// ---------------------------------------------------------------- resting opponents

void BallCS::ListResting(UnitACS& unit, float wakeZ) {
  // A unit is listed at most once: listing it again only changes its wakeZ.
  bool listed = false;
  for (RestingOrc& r : _restingOrcs)
    if (r.key == &unit) {
      r.wakeZ = wakeZ;
      listed = true;
      break;
    }
  if (!listed) _restingOrcs.push_back({&unit, &unit, wakeZ});
  // This can only lower the threshold. If a unit's wakeZ rises from 30 to 40 it may stay at 30,
  // which costs one extra walk before WakeResting() works it out afresh.
  _restWakeZ = std::min(_restWakeZ, wakeZ);
}

// Keeps the units still resting by moving them to the front of the list. With wakeZ at 20, 35 and
// 50 and the ball at 36, the first two wake, the third moves to slot 0 and the threshold becomes
// 50. It reads _cachedPosition, so callers refresh that first unless they wake all. With nobody
// left, the threshold is too far to reach.
void BallCS::WakeResting(bool all) {
  float next = 1e30f;
  size_t kept = 0;
  for (size_t i = 0; i < _restingOrcs.size(); ++i) {
    const RestingOrc r = _restingOrcs[i];
    UnitACS* u = r.unit.get();
    if (!u || !u->resting()) continue;  // gone, or woken by its body: it lists itself again
    if (all || _cachedPosition.z >= r.wakeZ) {
      u->wake();
      continue;
    }
    next = std::min(next, r.wakeZ);
    _restingOrcs[kept++] = r;
  }
  _restingOrcs.resize(kept);
  _restWakeZ = next;
}

// ---------------------------------------------------------------- properties

Vec3 BallCS::curruntPosition() const { return transform().position(); }

// Counts from the last kick or rebound, as both set _kickedTime.
float BallCS::timeFromKicked() const { return engine::Time::time() - _kickedTime; }

void BallCS::ShowTrail(bool show) {
  engine::TrailRenderer* trail = R_trail.get();
  if (!trail) return;
  trail->emitting = show;
  // Old points are cleared on hiding, so the next kick's trail doesn't start joined to the last
  // one.
  if (!show) trail->clear();
  trail->setEnabled(show);
}

// ---------------------------------------------------------------- kicks and owners

void BallCS::DoKick(UnitSideType side, float kickDist, Vec3 kickDir, int kickerIndex) {
  engine::RigidBody* body = _itsR.get();
  // Without a body nothing changes: no new state, no event.
  if (!body) return;
  // An owned ball is kinematic, so it must be freed before it can fly with the velocity set below.
  body->setKinematic(false);

  // An opponent's kick has one speed; a player's grows with distance, so 20 gives 34. The
  // direction isn't normalized: these speeds, and the destination below, hold only if its ground
  // part has length 1.
  const float speed = side == UnitSideType::Oppenent ? 12.0f : kickDist * 0.8f + 18.0f;
  const Vec3 flat(kickDir.x, 0.0f, kickDir.z);
  const Vec3 velocity = flat * speed;
  body->setVelocity(velocity);
  _cachedVelocity = velocity;

  _kickDist = kickDist;
  _kickedTime = engine::Time::time();
  _kickDir = flat;
  _kickedBallDestPos = transform().position() + _kickDir * kickDist;

  if (side == UnitSideType::Players) {
    _currState = BallStateType::PlayerKicked;
    ShowTrail(true);
  } else {
    _currState = BallStateType::OppKicked;
    if (SoundManager* sound = SoundManager::instance()) sound->TackleKick();
  }
  // An opponent's kick leaves the owner index alone (the last player who held the ball), so the
  // kicker is named by the index it gave.
  const int kicker = side == UnitSideType::Players ? _ownedUnitIndex : kickerIndex;
  GameEvents::emit("kick", {{"side", std::string_view(toString(side))},
                            {"unit", kicker},
                            {"dist", kickDist},
                            {"dest", xz(_kickedBallDestPos)}});
}

void BallCS::DoOwnBall(UnitSideType side, int indexNo) {
  if (_itsR) _itsR->setKinematic(true);
  // The ball may have moved since the last update, and WakeResting() compares against this copy.
  _cachedPosition = transform().position();
  if (_cachedPosition.z >= _restWakeZ) WakeResting(false);
  _prevOwnedUnitIndex = _ownedUnitIndex;

  if (side == UnitSideType::Players) {
    _currState = BallStateType::PlayersOwned;
    // A player who picks up his own ball again has not received a pass, so the time is left alone.
    if (indexNo != _ownedUnitIndex) _passRecievedTime = engine::Time::time();
    _ownedUnitIndex = indexNo;
  } else {
    _isPlayEnded = true;
    WakeResting(true);
    _currState = BallStateType::OppOwned;
    // The same field now counts among the opponents; _currState tells UpdateMoving() which side's
    // list to look in.
    _ownedUnitIndex = indexNo;
    if (go_flash)
      gameObject().world().instantiate(go_flash, transform().position(), engine::math::identity());
    if (SoundManager* sound = SoundManager::instance()) sound->EventMiss();
    GameEvents::emit("ball_lost", {{"unit", indexNo}});
  }
  _ballOwnedTime = engine::Time::time();
  ShowTrail(false);
  GameEvents::emit("ball_owned", {{"side", std::string_view(toString(side))}, {"unit", indexNo}});
}

void BallCS::ResetBoundedBall(Vec3 v) {
  const Vec3 h = engine::math::horizontal(v);
  _cachedVelocity = h;
  const float m = engine::math::length(h);
  // Only speed above 10 carries on as a kick: a rebound at 16 gets 6 more units, one at 8 gets
  // none. This also keeps the division below away from zero.
  if (m < 10.0f) {
    // A slow rebound is no longer a kick: it rolls on under physics alone.
    _kickDist = 0.0f;
    _kickDir = Vec3(0.0f);
  } else {
    _kickDist = m - 10.0f;
    _kickDir = h / m;
  }
  _kickedBallDestPos = transform().position() + _kickDir * _kickDist;
  _kickedTime = engine::Time::time();

  if (_currState == BallStateType::PlayerKicked) {
    // The ball will now stop somewhere else, so the receiver is chosen again; getting the last
    // owner back changes nothing.
    const int r = FindRecieveUnit(_ownedUnitIndex, _kickedBallDestPos, _kickDist);
    if (r != _ownedUnitIndex) UptoDatePlayerUnit(_kickedBallDestPos.x, r);
  }
  // Drawn before the sound check, so the world's random sequence advances the same with or without
  // a SoundManager.
  const int pick = gameObject().world().random().range(0, 2);
  if (SoundManager* sound = SoundManager::instance()) {
    if (pick == 1)
      sound->ReboundBall02();
    else
      sound->ReboundBall01();
  }
}

// ---------------------------------------------------------------- ends of a play

void BallCS::DoInformGoalin() {
  // Later calls are ignored, since the state is then GoalIn; so is a ball an opponent already
  // holds.
  if (_currState != BallStateType::PlayerKicked && _currState != BallStateType::OppKicked &&
      _currState != BallStateType::PlayersOwned)
    return;
  _isPlayEnded = true;
  WakeResting(true);
  _currState = BallStateType::GoalIn;
  if (engine::RigidBody* body = _itsR.get()) {
    // Above speed 4 the ball loses half its velocity at once, 30 becoming 15, and the drag then
    // slows the rest.
    if (_speed > 4.0f) body->setVelocity(body->velocity() * 0.5f);
    body->setDrag(4.0f);
  }
  GameEvents::emit("goal");
}

void BallCS::DoInformOutLined() {
  // Only the players' ball can go out; after a goal or a loss this does nothing.
  if (_currState != BallStateType::PlayersOwned && _currState != BallStateType::PlayerKicked) return;
  _isPlayEnded = true;
  WakeResting(true);
  _currState = BallStateType::OutLined;
  if (_itsR) _itsR->setDrag(4.0f);
  GameEvents::emit("out_line");
}

// ---------------------------------------------------------------- catch tests

bool BallCS::CheckHitBox(Vec3 unitPos, Vec3 unitVelocity, float catchRadius) const {
  const Vec3 b = transform().position();
  const float r = _sphereRadius;
  const float reach = r + catchRadius;
  if (engine::math::sqrLength(unitPos - b) <= reach * reach) return true;

  // Sweep the ball's travel over this frame, centred on where it is now, against the catch square.
  const Vec3 n = engine::math::normalized(engine::math::horizontal(_cachedVelocity - unitVelocity));
  // The sweep runs from half a frame's travel behind the ball to half ahead: at speed 30 and 1/60
  // s, 0.25 each way.
  const float step = _speed * engine::Time::deltaTime();
  const Vec3 s = b - n * step * 0.5f;
  const float e = 2.0f * r;
  const float xmin = unitPos.x - catchRadius, xmax = unitPos.x + catchRadius;
  const float zmin = unitPos.z - catchRadius, zmax = unitPos.z + catchRadius;
  const float endX = s.x + step * n.x, endZ = s.z + step * n.z;

  auto spansZ = [&](float zc) { return zc + e >= zmin && zc - e <= zmax; };
  auto spansX = [&](float xc) { return xc + e >= xmin && xc - e <= xmax; };

  // Each line tests one face of the square: the path must cross it, and the crossing must lie
  // within the face, widened by the ball's diameter. From s = (4.5, 2) along (0.8, 0.6), a face at
  // x = 5 is crossed at z = 2.375. The 0.43 limit skips faces met at a shallow angle and keeps the
  // divisor well away from zero.
  if (n.x > 0.43f && s.x <= xmin && xmin < endX && spansZ(s.z + (xmin - s.x) * n.z / n.x)) return true;
  if (n.x < -0.43f && s.x >= xmax && xmax > endX && spansZ(s.z + (xmax - s.x) * n.z / n.x)) return true;
  if (n.z > 0.43f && s.z <= zmin && zmin < endZ && spansX(s.x + (zmin - s.z) * n.x / n.z)) return true;
  if (n.z < -0.43f && s.z >= zmax && zmax > endZ && spansX(s.x + (zmax - s.z) * n.x / n.z)) return true;
  return false;
}

bool BallCS::CheckHit2Box(Vec3 unitPos, Vec3 unitVelocity, float catchRadius) const {
  const Vec3 b = transform().position();
  const float reach = _sphereRadius + catchRadius;
  const float R = reach * reach;
  const Vec3 d = unitPos - b;
  const Vec3 w = engine::math::horizontal(_cachedVelocity + unitVelocity);
  // Compared as squares: at a combined speed of 4 or less, the ball's present place is enough.
  if (engine::math::sqrLength(w) <= 16.0f) return engine::math::sqrLength(d) <= R;
  const Vec3 h = engine::math::normalized(w) * _speed * engine::Time::deltaTime() * 0.5f;
  // Tests three points instead of a sweep: the ball now, half a frame's travel ahead (d - h) and
  // half behind (d + h).
  return engine::math::sqrLength(d) <= R || engine::math::sqrLength(d - h) <= R ||
         engine::math::sqrLength(d + h) <= R;
}
