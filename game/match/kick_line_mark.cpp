/*
 * Draws the aim line, its sign and the landing mark from values stored earlier. SetValues only
 * records the aim; lateUpdate reads it together with the ball's state and moves or hides the
 * marks. DoInit must supply the ball first, as nothing is drawn without one.
 */
#include "game/match/kick_line_mark.h"

#include "engine/core/game_object.h"
#include "engine/render/render_components.h"
#include "game/match/ball.h"

using engine::Vec3;

namespace {
constexpr float kMarkY = 0.002f;  // just above the pitch, so it is never hidden in it
}

void KickLineMarkCS::awake() {
  _itsT = &transform();
  _itsLineRenderer = gameObject().getComponent<engine::LineRenderer>();
  // Kept before any drawing turns the sign, because each new rotation is built on this one.
  if (engine::Transform* sign = destSign.get()) _destSignStartRot = sign->localRotation();
}

void KickLineMarkCS::onDestroy() {
  _ball.reset();
  _itsT.reset();
  _itsLineRenderer.reset();
}

void KickLineMarkCS::lateUpdate() {
  if (_ball) DisplayKickMarks();
}

void KickLineMarkCS::DoInit(BallCS* ball) { _ball = ball; }

// The height of destPos doesn't matter, since drawing replaces it with kMarkY.
void KickLineMarkCS::SetValues(Vec3 destPos, Vec3 dir, bool onKickDirMark) {
  _kickDir = dir;
  _kickDestPos = destPos;
  _onKickDirMark = onKickDirMark;
}

void KickLineMarkCS::DisplayKickMarks() {
  BallCS* ball = _ball.get();
  if (!ball) return;
  _kickDestPos.y = kMarkY;
  const Vec3 from = ball->cachedPosition();
  DrawKickLine(Vec3(from.x, kMarkY, from.z), Vec3(_kickDestPos.x, kMarkY, _kickDestPos.z), KICK_LINE_COLOR,
               _kickDir, _onKickDirMark);

  engine::GameObject* mark = go_kickDestMark.get();
  if (!mark) return;
  // The mark is moved before it is switched on, so it doesn't show at the last kick's place.
  if (ball->currState() == BallStateType::PlayerKicked) {
    // A slow rebound leaves no direction: the mark stays where the kick was headed.
    if (!engine::math::isZero(ball->kickedBallDir()))
      mark->transform().setPosition(ball->kickedBallDestPos());
    if (!mark->activeSelf()) mark->setActive(true);
  } else if (mark->activeSelf()) {
    mark->setActive(false);
  }
}

void KickLineMarkCS::DrawKickLine(Vec3 fromPos, Vec3 toPos, engine::Vec4 c, Vec3 dir, bool isShow) {
  engine::Transform* sign = destSign.get();
  engine::LineRenderer* line = _itsLineRenderer.get();
  BallCS* ball = _ball.get();
  // The aim shows only while the players own the ball, even if the stored flag is still set.
  if (!isShow || !ball || ball->currState() != BallStateType::PlayersOwned) {
    // Below the pitch, out of sight.
    if (sign) {
      const Vec3 here = transform().position();
      sign->setPosition(Vec3(here.x, -5.0f, here.z));
    }
    if (line) line->lineEnabled = false;
    return;
  }
  if (line) {
    line->lineEnabled = true;
    line->startColor = c;
    line->endColor = c;
    line->setPosition(0, fromPos);
    line->setPosition(1, toPos);
  }
  if (!sign) return;
  // The start rotation applies first, then the turn toward dir. A zero direction can't give a
  // rotation, so the sign keeps its last one.
  if (!engine::math::isZero(dir)) sign->setLocalRotation(engine::math::lookRotation(dir) * _destSignStartRot);
  sign->setPosition(toPos);
}

void KickLineMarkCS::HideGO() { gameObject().setActive(false); }
