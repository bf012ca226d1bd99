/*
 * Each late update works out the holder and the receiver afresh from the ball, then moves one
 * sprite over each unit or hides it when there is none. No choice is kept between frames, so a
 * mark cannot stay on a former holder.
 */
#include "game/match/unit_markers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "game/match/ball.h"
#include "game/units/unit_a.h"

UnitACS* UnitMarkersCS::Holder(const BallCS& ball) {
  if (ball.isPlayEnded() || ball.currState() != BallStateType::PlayersOwned) return nullptr;
  return ball.TakePlayerUnitCs(ball.ownedUnitIndex());
}

UnitACS* UnitMarkersCS::Receiver(const BallCS& ball) {
  if (ball.isPlayEnded()) return nullptr;
  // If several units are ready to receive, the lowest index gets the mark.
  for (int i = 0; i < BallCS::P_U_COUNT; ++i) {
    UnitACS* u = ball.TakePlayerUnitCs(i);
    if (u && u->mainBehaviour() == UnitACS::BehaviourType::ReadyRecieve) return u;
  }
  return nullptr;
}

void UnitMarkersCS::Place(engine::SpriteRenderer* mark, const UnitACS* unit, float size, float bob) {
  if (!mark) return;
  engine::GameObject& g = mark->gameObject();
  if (!unit) {
    if (g.activeSelf()) g.setActive(false);
    return;
  }
  const engine::Vec3 p = unit->transform().position();
  mark->size = engine::Vec2(size, size);
  // Raising the centre by the tip's share of the size keeps the tip at MARK_HEIGHT for any size:
  // 1.2 puts the centre at 3.6 + 0.375 = 3.975 above the feet, before the bob.
  g.transform().setPosition(engine::Vec3(p.x, p.y + MARK_HEIGHT + TIP_BELOW_CENTRE * size + bob, p.z));
  if (!g.activeSelf()) g.setActive(true);
}

void UnitMarkersCS::lateUpdate() {
  const BallCS* ball = cs_ball.get();
  // The camera keeps figures large at every screen shape, so the marks keep their size too.
  // Game time: the marks stand still while the game is paused.
  const float bob = BOB_HEIGHT * std::sin(BOB_SPEED * engine::Time::time());
  Place(img_holderMark.get(), ball ? Holder(*ball) : nullptr, holderMarkSize, bob);
  // The negated bob makes the two marks swing in opposite directions; without a ball both are
  // hidden.
  Place(img_receiverMark.get(), ball ? Receiver(*ball) : nullptr, receiverMarkSize, -bob);
}
