/*
 * Reads the aim line each late update and turns its end point into a forecast. The point is first
 * tested against the pitch edges, and the ball is asked for a receiver only when it stays in. The
 * two answers then drive the dark under-line, the landing ring and the receiver ring, which are
 * hidden again, with the state reset, once no aim is up.
 */
#include "game/playscreen/aim_preview.h"

#include "engine/core/game_object.h"
#include "game/match/ball.h"
#include "game/units/unit_a.h"

using engine::Vec3;

// The edges themselves count as in, but the posts do not: past the goal line with posts at -3 and
// 3, x = 2.9 is a shot and x = 3 is out.
bool AimPreviewCS::WillLeavePitch(const BallCS& ball, Vec3 p) {
  if (p.x < ball.fieldEndLeftPosX() || p.x > ball.fieldEndRightPosX()) return true;
  if (p.z < ball.fieldStartPosZ()) return true;
  return p.z > ball.fieldEndPosZ() && (p.x <= ball.goalpostLeftPosX() || p.x >= ball.goalpostRightPosX());
}

// The distance is measured flat, so a height difference between holder and target does not
// lengthen the kick.
int AimPreviewCS::WouldReceive(const BallCS& ball, Vec3 dest) {
  if (ball.currState() != BallStateType::PlayersOwned) return -1;
  const int holder = ball.ownedUnitIndex();
  const Vec3 from = ball.TakeBallOwnedPlayerUnitPos();
  const float kickDist = glm::length(engine::math::horizontal(dest - from));
  const int r = ball.PredictRecieveUnit(dest, kickDist);
  return r == holder ? -1 : r;
}

void AimPreviewCS::Show(engine::MeshRenderer* m, bool on) {
  if (m && m->gameObject().activeSelf() != on) m->gameObject().setActive(on);
}

void AimPreviewCS::lateUpdate() {
  const BallCS* ball = cs_ball.get();
  const engine::LineRenderer* aim = line_aim.get();
  engine::LineRenderer* under = line_under.get();
  _aiming = ball && aim && aim->lineEnabled && aim->gameObject().activeInHierarchy() &&
            !ball->isPlayEnded() && ball->currState() == BallStateType::PlayersOwned;
  if (!_aiming) {
    _warning = false;
    _receiver = -1;
    if (under) under->lineEnabled = false;
    Show(mesh_landing.get(), false);
    Show(mesh_receiver.get(), false);
    return;
  }
  const Vec3 from = aim->points[0], to = aim->points[1];
  _warning = WillLeavePitch(*ball, to);
  _receiver = _warning ? -1 : WouldReceive(*ball, to);
  if (under) {
    under->lineEnabled = true;
    // Just under the aim line, so the line draws over its dark edge.
    under->setPosition(0, Vec3(from.x, from.y - 0.001f, from.z));
    under->setPosition(1, Vec3(to.x, to.y - 0.001f, to.z));
    under->width = aim->width * underWidthScale;
    under->startColor = under->endColor = _warning ? warningColor : underColor;
  }
  if (engine::MeshRenderer* m = mesh_landing.get()) {
    m->gameObject().transform().setPosition(Vec3(to.x, to.y, to.z));
    m->material.color = _warning ? warningColor : landingColor;
    Show(m, true);
  }
  const UnitACS* r = _receiver >= 0 ? ball->TakePlayerUnitCs(_receiver) : nullptr;
  if (engine::MeshRenderer* m = mesh_receiver.get()) {
    if (r) {
      const Vec3 p = r->transform().position();
      // Takes the height of the aim's end, not the unit's, so both rings lie at one level.
      m->gameObject().transform().setPosition(Vec3(p.x, to.y, p.z));
    }
    Show(m, r != nullptr);
  }
}
