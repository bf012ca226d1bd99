// The ball's team side: laying out the player's units, the opponent list, receivers, lanes and
// the per-frame line-keeper scan.
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/match/ball.h"
#include "game/match/play_flow.h"
#include "game/units/player_unit.h"
#include "game/units/unit_a.h"

using engine::Vec3;
using Positioning = UnitACS::PositioningType;
using BType = UnitACS::BehaviourType;

namespace {
// Leaves out height and the square root; the results are only compared with other squared
// distances.
float sqrHorizontal(Vec3 a, Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

// ---------------------------------------------------------------- start of a play

void BallCS::DoInit(PlayFlowCS* playFlowCs, engine::Transform* leftUnitPos, engine::Transform* rightUnitPos) {
  _playFlowCs = playFlowCs;
  // Counts the units that play in a lane. A unit given its own spot is left out until
  // CheckUpStickPu takes it in, so one spot gives 2. The count comes first because the lane
  // positions depend on it, and laying the units uses those positions.
  _playerUnitNum = 3 - (leftUnitPos ? 1 : 0) - (rightUnitPos ? 1 : 0);
  SetFieldPositioningLine(_playerUnitNum);
  LayPlayerUnit(leftUnitPos, rightUnitPos);
  CollectEnemyUnit();
}

void BallCS::SetFieldPositioningLine(int playerUnitNum) {
  // Two units stand nearer the edges than three would. With edges at -30 and 30 and a width of 60,
  // three units give lanes at -15 and 15.
  const float f = playerUnitNum == 2 ? 0.3f : 0.25f;
  _leftPositionPosX = _fieldEndLeftPosX + fieldWidth * f;
  _rightPositionPosX = _fieldEndRightPosX - fieldWidth * f;
}

// Slot 0 starts just behind the ball as its holder, slot 1 is the left unit and slot 2 the right.
void BallCS::LayPlayerUnit(engine::Transform* leftUnitPos, engine::Transform* rightUnitPos) {
  const Vec3 p = _cachedPosition;
  for (int i = 0; i < P_U_COUNT; ++i) {
    // A slot that still has its unit is kept, so a second call fills only the gaps.
    if (_playerUnitGos[i]) continue;
    Vec3 pos(p.x, UNIT_LAY_POS_Y, p.z - 0.5f);
    Positioning lane = Positioning::Middle;
    engine::Transform* spot = i == 1 ? leftUnitPos : i == 2 ? rightUnitPos : nullptr;
    if (i == 1 || i == 2) {
      if (spot) {
        const Vec3 s = spot->position();
        pos = Vec3(s.x, UNIT_LAY_POS_Y, s.z);
        // None marks a unit placed on a spot of its own; the lane logic passes it over until it is
        // taken into play.
        lane = Positioning::None;
      } else {
        pos = Vec3(i == 1 ? _leftPositionPosX : _rightPositionPosX, UNIT_LAY_POS_Y, p.z + 10.0f);
        lane = i == 1 ? Positioning::Left : Positioning::Right;
      }
    }
    engine::GameObject* go = gameObject().world().instantiate(go_playerUnitPf, pos, engine::math::identity());
    if (!go) continue;
    _playerUnitGos[i] = go;
    UnitACS* unit = go->getComponentInChildren<UnitACS>(true);
    _playerUnitCss[i] = unit;
    if (unit) unit->DoInit(i, this, lane);
  }
  // Ownership is handed over after the loop, when unit 0 has been created and initialised.
  DoOwnBall(UnitSideType::Players, 0);
  if (UnitACS* first = TakePlayerUnitCs(0)) first->mainBehaviour(BType::BallOwned);
}

// Lists the opponents present at the time of the call; ones created later are not in it until it
// runs again. An opponent's index is the same in both lists and in its own DoInit, so the lists
// must stay parallel.
void BallCS::CollectEnemyUnit() {
  const std::vector<engine::GameObject*> found = gameObject().world().findWithTag("Enemy");
  _enemyGosLen = static_cast<int32_t>(found.size());
  _enemyGos.assign(found.begin(), found.end());
  _enemyCss.assign(found.size(), engine::Ref<UnitACS>());
  // Every opponent may rest at once; listing one then allocates nothing mid-play.
  _restingOrcs.clear();
  _restingOrcs.reserve(found.size());
  _restWakeZ = 1e30f;
  for (int i = 0; i < _enemyGosLen; ++i) {
    UnitACS* unit = found[i]->getComponentInChildren<UnitACS>(true);
    _enemyCss[i] = unit;
    if (unit) unit->DoInit(i, this, Positioning::None);
  }
  // The per-frame scan looks only at line keepers (and at any unit not yet typed, in case).
  _lineKeeperNos.clear();
  // Filled in ascending order, which lets the scan stop at the first index out of range.
  for (int i = 0; i < _enemyGosLen; ++i)
    if (UnitACS* u = _enemyCss[i].get())
      if (u->unitType() == UnitCharType::LineKeeperOrc || u->unitType() == UnitCharType::None)
        _lineKeeperNos.push_back(i);
}

// Lays rows of three line keepers, then single sliding orcs, from the ball towards the end of the
// field. The draws come from the world's shared generator, so adding or reordering one changes the
// results of those after it.
void BallCS::DoInstanateOrcs() {
  engine::World& world = gameObject().world();
  engine::Random& rnd = world.random();
  const engine::Quat facingHome = engine::math::euler(0.0f, -180.0f, 0.0f);

  float z = _cachedPosition.z;
  // The test looks at the previous row, before the step is drawn. With the field ending at 100, a
  // row at 87 is still followed by one between 107 and 113.
  while (z < _fieldEndPosZ - 12.0f) {
    z += rnd.range(20.0f, 26.0f);
    // One keeper is drawn for each of three bands: left, centre and right. The outer bands stay 1
    // inside the field's edges and reach 4 past their lane towards the centre.
    const float lows[3] = {_fieldEndLeftPosX + 1.0f, _fieldCenterPosX - 4.0f, _rightPositionPosX - 4.0f};
    const float highs[3] = {_leftPositionPosX + 4.0f, _fieldCenterPosX + 4.0f, _fieldEndRightPosX - 1.0f};
    for (int k = 0; k < 3; ++k) {
      const float x = rnd.range(lows[k], highs[k]);
      const float dz = rnd.range(-3.0f, 3.5f);
      world.instantiate(go_lineKeeperOrc, Vec3(x, 0.0f, z + dz), facingHome);
    }
  }

  // Starts again from the ball, so the sliding orcs are spaced independently of the rows above.
  z = _cachedPosition.z;
  while (z < _fieldEndPosZ - 12.0f) {
    z += rnd.range(21.0f, 25.0f);
    const float x = rnd.range(_fieldEndLeftPosX + 2.0f, _fieldEndRightPosX - 2.0f);
    world.instantiate(go_slidingOrc, Vec3(x, 0.0f, z), facingHome);
  }
}

// ---------------------------------------------------------------- pass orders

void BallCS::DoOrderPlayerUnit(Vec3 dir, float kickDist, Vec3 destPos, bool isKick) {
  // Without a kick this only turns the holder, and the receiver stays the holder itself.
  const int owner = _ownedUnitIndex;
  int receiver = owner;
  if (isKick) {
    // Must run before the search, which skips units still held on their spots.
    CheckUpStickPu(destPos);
    receiver = FindRecieveUnit(owner, destPos, kickDist);
    if (receiver != owner) {
      // The receiver is set before the lanes are updated; that call then sends any other waiting
      // unit back to Default.
      if (UnitACS* r = TakePlayerUnitCs(receiver)) r->mainBehaviour(BType::ReadyRecieve);
      UptoDatePlayerUnit(destPos.x, receiver);
    }
  }
  if (auto* holder = dynamic_cast<PlayerUnitCS*>(TakePlayerUnitCs(owner)))
    holder->DoLookDir(dir, kickDist, isKick, receiver);
}

int32_t BallCS::FindRecieveUnit(int ownedNo, Vec3 kickDestPos, float kickDist) const {
  return ChooseRecieveUnit(ownedNo, kickDestPos, kickDist, false);
}

int32_t BallCS::PredictRecieveUnit(Vec3 kickDestPos, float kickDist) const {
  return ChooseRecieveUnit(_ownedUnitIndex, kickDestPos, kickDist, true);
}

// A held unit is freed when the kick lands within 8 of it (64 squared) or when the ball is already
// past it.
bool BallCS::StickReleasedBy(const UnitACS& u, Vec3 kickDest) const {
  const Vec3 up = u.unitPos();
  const float dx = up.x - kickDest.x, dz = up.z - kickDest.z;
  return dx * dx + dz * dz <= 64.0f || _cachedPosition.z > up.z;
}

int32_t BallCS::ChooseRecieveUnit(int ownedNo, Vec3 kickDestPos, float kickDist, bool asIfKicked) const {
  if (kickDist <= P_U_RECEIVE_DIST) return ownedNo;  // a short kick is a dribble
  // A receiver must be nearer to the landing point than the kick is long. For a kick of 20 the
  // limit is 400: a unit 17 away that runs on scores 289 and qualifies, while one that has to run
  // back counts as 433.5 and does not.
  float best = kickDist * kickDist;
  int result = ownedNo;
  for (int i = 0; i < P_U_COUNT; ++i) {
    if (i == ownedNo) continue;
    UnitACS* u = TakePlayerUnitCs(i);
    if (!u) continue;
    // A kick frees a unit held on its spot when it lands near it (CheckUpStickPu); the
    // prediction counts that freeing before the kick does it.
    if (u->mainBehaviour() == BType::Sticked && !(asIfKicked && StickReleasedBy(*u, kickDestPos))) continue;
    const Vec3 d = engine::math::horizontal(kickDestPos - u->unitPos());
    const float q = engine::math::sqrLength(d);
    // Running back to the ball costs more than running on toward the goal.
    const bool qualifies = d.z >= 0.0f ? q < best : q * 1.5f < best;
    if (qualifies) {
      result = i;
      // The plain distance is kept, without the factor for running back, so the next unit is
      // compared with the true one.
      best = q;
    }
  }
  return result;
}

// Moves the receiver to the lane where the pass lands and gives its old lane to whoever held the
// new one. A receiver without a lane keeps none, unless the count is 1, when it becomes Middle.
void BallCS::UptoDatePlayerUnit(float receivePosX, int receiveNo) {
  UnitACS* receiver = TakePlayerUnitCs(receiveNo);
  if (!receiver) return;
  const float x = receivePosX;
  const Positioning old = receiver->unitPositioning();
  const int n = _playerUnitNum;
  const float L = _leftPositionPosX, R = _rightPositionPosX, C = _fieldCenterPosX;

  Positioning lane = old;
  if (n == 1) {
    lane = Positioning::Middle;
  } else if (old == Positioning::None) {
    lane = Positioning::None;
  } else if (n == 3) {
    switch (old) {
      case Positioning::Left:
        // Leaving a lane and entering it have different limits. With lanes at -15 and 15, a Left
        // unit turns Middle past -7.5, but a Middle unit turns Left only at -15 or beyond, so
        // small shifts don't flip it back and forth.
        lane = x <= (L + C) * 0.5f ? Positioning::Left : x < R ? Positioning::Middle : Positioning::Right;
        break;
      case Positioning::Right:
        lane = x >= (R + C) * 0.5f ? Positioning::Right : x > L ? Positioning::Middle : Positioning::Left;
        break;
      case Positioning::Middle:
        lane = x <= L ? Positioning::Left : x >= R ? Positioning::Right : Positioning::Middle;
        break;
      default:
        break;
    }
  } else if (n == 2) {
    switch (old) {
      case Positioning::Left:
        // With two units the receiver changes sides only when the pass lands past halfway from the
        // centre to the other lane: beyond 6 for lanes at -12 and 12.
        lane = x > (C + R) * 0.5f ? Positioning::Right : Positioning::Left;
        break;
      case Positioning::Right:
        lane = x < (C + L) * 0.5f ? Positioning::Left : Positioning::Right;
        break;
      case Positioning::Middle: {
        // A Middle unit has to pick a side here: it goes left if the pass lands left of the other
        // unit in a lane, else right. Without such a unit the centre line decides.
        float ref = C;
        for (int j = 0; j < P_U_COUNT; ++j) {
          if (j == receiveNo) continue;
          UnitACS* other = TakePlayerUnitCs(j);
          if (other && other->unitPositioning() != Positioning::None) ref = other->unitPos().x;
        }
        lane = ref > x ? Positioning::Left : Positioning::Right;
        break;
      }
      default:
        break;
    }
  }

  const bool changed = lane != old;
  if (changed) receiver->unitPositioning(lane);
  for (int j = 0; j < P_U_COUNT; ++j) {
    if (j == receiveNo) continue;
    UnitACS* other = TakePlayerUnitCs(j);
    if (!other) continue;
    if (changed && other->unitPositioning() == lane) other->unitPositioning(old);  // the two swap
    // Only one unit waits for a pass at a time.
    if (other->mainBehaviour() == BType::ReadyRecieve) other->mainBehaviour(BType::Default);
  }
}

// Two separate releases: the first loop gives lanes to units placed on a spot, and the second
// frees units whose behaviour is Sticked. A unit can gain a lane and still stay on its spot.
void BallCS::CheckUpStickPu(Vec3 kickDest) {
  bool changed = false;
  for (int i = 0; i < P_U_COUNT; ++i) {
    UnitACS* u = TakePlayerUnitCs(i);
    if (!u || u->unitPositioning() != Positioning::None) continue;
    const float uz = u->unitPos().z;
    // For a unit at z 80 with the ball at 30, a kick landing at 45 is enough, since 45 + 36 = 81.
    if (uz <= kickDest.z + 36.0f || uz <= _cachedPosition.z + 36.0f) {
      // Middle is only a placeholder that makes the unit count as being in a lane; RePositioning
      // then sorts the lanes by x.
      u->unitPositioning(Positioning::Middle);
      ++_playerUnitNum;
      changed = true;
    }
  }
  if (changed) {
    SetFieldPositioningLine(_playerUnitNum);
    RePositioning();
  }
  for (int i = 0; i < P_U_COUNT; ++i) {
    UnitACS* u = TakePlayerUnitCs(i);
    if (!u || u->mainBehaviour() != BType::Sticked) continue;
    if (StickReleasedBy(*u, kickDest)) u->mainBehaviour(BType::Default);
  }
}

void BallCS::RePositioning() {
  if (_playerUnitNum < 2) return;
  int leftmost = 0, rightmost = 0;
  // The extremes start at the opposite edges, so a unit inside the field replaces them.
  float minX = _fieldEndRightPosX, maxX = _fieldEndLeftPosX;
  for (int i = 0; i < P_U_COUNT; ++i) {
    UnitACS* u = TakePlayerUnitCs(i);
    if (!u || u->unitPositioning() == Positioning::None) continue;
    const float x = u->unitPos().x;
    if (x < minX) {
      minX = x;
      leftmost = i;
    }
    // The equal case counts here but not for the minimum, so two units at the same x still become
    // one Left and one Right.
    if (x >= maxX) {
      maxX = x;
      rightmost = i;
    }
  }
  if (UnitACS* u = TakePlayerUnitCs(leftmost)) u->unitPositioning(Positioning::Left);
  if (UnitACS* u = TakePlayerUnitCs(rightmost)) u->unitPositioning(Positioning::Right);
  if (_playerUnitNum >= 3) {
    for (int i = 0; i < P_U_COUNT; ++i) {
      if (i == leftmost || i == rightmost) continue;
      UnitACS* u = TakePlayerUnitCs(i);
      if (u && u->unitPositioning() != Positioning::None) u->unitPositioning(Positioning::Middle);
    }
  }
}

int32_t BallCS::FindNearestPuFrom(Vec3 fromPos) const {
  // Slot 0 is the answer when no unit exists, so the result is always a valid index but may name
  // an empty slot.
  int result = 0;
  float best = kInf;
  for (int i = 0; i < P_U_COUNT; ++i) {
    UnitACS* u = TakePlayerUnitCs(i);
    if (!u) continue;
    const float q = sqrHorizontal(u->unitPos(), fromPos);
    if (q <= best) {  // on a tie the higher index wins
      best = q;
      result = i;
    }
  }
  return result;
}

// ---------------------------------------------------------------- per-frame line-keeper scan

void BallCS::UptodateNerestLineKeepOrc() {
  _ownedPlayerUPositioning = UnitACS::PositioningType::None;
  // Cleared before the early returns, so a frame without a holder leaves -1 and not the last
  // frame's keepers.
  _nearestLineKOrc = _nearestLeftLineKOrc = _nearestRightLineKOrc = _nearestKickPosUnit = -1;
  const bool owned = _currState == BallStateType::PlayersOwned;
  const bool kicked = _currState == BallStateType::PlayerKicked;
  if (!owned && !kicked) return;

  UnitACS* o = TakePlayerUnitCs(_ownedUnitIndex);
  if (!o) return;
  _ownedPlayerUPositioning = o->unitPositioning();
  const Vec3 op = o->unitPos();
  const float bx = _cachedPosition.x;

  // The type is checked again here because units not yet typed were listed as well.
  auto activeLineKeeper = [&](int i) -> UnitACS* {
    engine::GameObject* go = _enemyGos[i].get();
    UnitACS* u = _enemyCss[i].get();
    if (!go || !u || !go->activeInHierarchy()) return nullptr;
    return u->unitType() == UnitCharType::LineKeeperOrc ? u : nullptr;
  };

  const int count =
      std::min<int>(_enemyGosLen, static_cast<int>(std::min(_enemyGos.size(), _enemyCss.size())));
  float bestG = kInf, bestQ = kInf;
  for (const int i : _lineKeeperNos) {
    if (i >= count) break;
    UnitACS* u = activeLineKeeper(i);
    if (!u) continue;
    const Vec3 k = u->unitPos();
    const float across = std::fabs(bx - k.x);
    // Scores the gap to a point ahead of the holder, with sideways distance weighing more. For
    // offset 4.6 and a holder at z 20, a keeper 2 across at z 27 scores 3.6 + 2.4 = 6, and beats
    // one straight ahead at z 32 with 7.4.
    const float g = across * 1.8f + std::fabs(_nearestZOffset + op.z - k.z);
    if (g < bestG && k.z >= op.z && across <= 6.0f) {
      _nearestLineKOrc = i;
      bestG = g;
    }
    if (kicked) {
      // The keeper nearest to the landing point is sought among all active ones, without the
      // limits on depth and width above.
      const float q = sqrHorizontal(k, _kickedBallDestPos);
      if (q < bestQ) {
        _nearestKickPosUnit = i;
        bestQ = q;
      }
    }
  }

  if (owned) {
    // Needs a second pass, because the nearest keeper is known only after the first one and must
    // be left out here.
    float bestLeft = kInf, bestRight = kInf;
    for (const int i : _lineKeeperNos) {
      if (i >= count) break;
      if (i == _nearestLineKOrc) continue;
      UnitACS* u = activeLineKeeper(i);
      if (!u) continue;
      const Vec3 k = u->unitPos();
      if (!(k.z > op.z && k.z <= _cachedPosition.z + UnitACS::ACTIVE_RANGE_Z)) continue;
      const float q = sqrHorizontal(k, op);
      // A keeper level with the holder counts as left, and at equal distance the later index wins.
      if (k.x <= op.x && q <= bestLeft) {
        _nearestLeftLineKOrc = i;
        bestLeft = q;
      }
      if (k.x > op.x && q <= bestRight) {
        _nearestRightLineKOrc = i;
        bestRight = q;
      }
    }
  }

  // A fresh depth for each player kick, drawn in the first frame of its flight.
  if (kicked) {
    // The flag is cleared only in frames when a player owns the ball, so one flight draws once.
    // The scan above has already used the previous depth in this frame.
    if (!_isReshuffled) {
      _nearestZOffset = gameObject().world().random().range(4.2f, 6.2f);
      _isReshuffled = true;
    }
  } else {
    _isReshuffled = false;
  }
}

// ---------------------------------------------------------------- passes and lookups

void BallCS::InformPassRecieved(Vec3 pos) {
  if (_playFlowCs) _playFlowCs->GainGoldByPass(pos);
}

UnitACS::BehaviourType BallCS::TakeBallOwnedPlayerUnitBehaviour() const {
  UnitACS* u = TakePlayerUnitCs(_ownedUnitIndex);
  return u ? u->mainBehaviour() : BType::None;
}

Vec3 BallCS::TakeBallOwnedPlayerUnitPos() const {
  // While the players neither own nor have kicked the ball, or when the unit is gone, the ball's
  // own position stands in.
  if (_currState == BallStateType::PlayersOwned || _currState == BallStateType::PlayerKicked)
    if (UnitACS* u = TakePlayerUnitCs(_ownedUnitIndex)) return u->unitPos();
  return _cachedPosition;
}

UnitACS* BallCS::TakePlayerUnitCs(int arrayNo) const {
  // The range check lets callers pass -1, the index for no unit, and get null back.
  if (arrayNo < 0 || arrayNo >= P_U_COUNT) return nullptr;
  return _playerUnitCss[arrayNo].get();
}

UnitACS* BallCS::TakeEnemyUnitCs(int arrayNo) const {
  if (arrayNo < 0 || arrayNo >= static_cast<int>(_enemyCss.size())) return nullptr;
  return _enemyCss[arrayNo].get();
}

engine::GameObject* BallCS::TakePlayerGo(int arrayNo) const {
  if (arrayNo < 0 || arrayNo >= P_U_COUNT) return nullptr;
  return _playerUnitGos[arrayNo].get();
}
