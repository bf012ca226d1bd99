/*
 * Checks the ball each frame while it is kicked or held by the players, and reports a goal or an
 * out to it, with the sound and effects. The goal's position is kept in _goalpostPos, which awake,
 * Reset and the layout tool set, so the test and effects follow the goal. OffPlayResetField is
 * separate from play and derives the pitch from the ball's place and field sizes.
 */
#include "game/match/goal_post.h"

#include "engine/core/game_object.h"
#include "game/match/ball.h"
#include "game/services/sound_manager.h"

using engine::Vec3;

void GoalPostCS::awake() {
  if (engine::Transform* goal = tr_goalpost.get()) _goalpostPos = goal->position();
  if (engine::GameObject* ballGo = go_ball.get()) _ball = ballGo->getComponent<BallCS>();
}

void GoalPostCS::update() { VerifyGoalInAndLineOver(); }

void GoalPostCS::VerifyGoalInAndLineOver() {
  BallCS* ball = _ball.get();
  if (!ball) return;
  const Vec3 p = ball->cachedPosition();
  const BallStateType s = ball->currState();
  if (s != BallStateType::PlayerKicked && s != BallStateType::OppKicked && s != BallStateType::PlayersOwned)
    return;

  // The goal test comes first because a ball well past the line between the posts also meets the
  // out test below.
  if (CheckGoalIn(p)) {
    ball->DoInformGoalin();
    startSequence(ProcessEffectGoalIn());
    if (SoundManager* sound = SoundManager::instance()) sound->EventWin();
    return;
  }
  // A ball knocked away by an opponent is never out.
  if (ball->currState() == BallStateType::OppKicked) return;

  // Out only once the whole ball is beyond a line.
  const float r = ball->ballRadius();
  // With the right line at 10 and a radius of 0.25, the ball is out once its centre passes 10.25.
  if (p.x + r < ball->fieldEndLeftPosX() || p.x - r > ball->fieldEndRightPosX() ||
      p.z + r < ball->fieldStartPosZ() || p.z - r > ball->fieldEndPosZ()) {
    ball->DoInformOutLined();
    if (SoundManager* sound = SoundManager::instance()) sound->SoundWhistle01();
  }
}

// Tests the ball's centre, not its edge, and only x and z. For a goal centred at x = 3 the span is
// -4 to 10, ends excluded.
bool GoalPostCS::CheckGoalIn(Vec3 ballPos) const {
  const BallCS* ball = _ball.get();
  if (!ball) return false;
  // The span is measured from the goal's own centre, where the layout tool put it (over the
  // ball's x), so a level whose ball is off x = 0 scores inside the goal it draws.
  const float cx = _goalpostPos.x;
  return ballPos.z >= ball->fieldEndPosZ() && ballPos.x > cx - GOALPOST_HALF_WIDTH &&
         ballPos.x < cx + GOALPOST_HALF_WIDTH;
}

engine::Sequence GoalPostCS::ProcessEffectGoalIn() {
  // The effects appear a frame after the goal is reported.
  co_await engine::NextFrame{};
  EffectGoalIn();
}

void GoalPostCS::EffectGoalIn() {
  if (!GO_goalinEffect) return;
  engine::World& world = gameObject().world();
  const float cx = _goalpostPos.x;
  world.instantiate(GO_goalinEffect, Vec3(cx + 2.8f, 4.0f, _goalpostPos.z + 2.0f), engine::math::identity());
  world.instantiate(GO_goalinEffect, Vec3(cx - 2.8f, 4.0f, _goalpostPos.z + 2.0f), engine::math::identity());
}

// The ball and position are taken as given, so the goal test works even when no goal transform is
// set.
void GoalPostCS::Reset(BallCS* ball, Vec3 pos) {
  _goalpostPos = pos;
  if (engine::Transform* goal = tr_goalpost.get()) goal->setPosition(pos);
  _ball = ball;
}

void GoalPostCS::DoPffPlayResetField() { OffPlayResetField(); }

// Looks the ball up through go_ball rather than _ball, so it doesn't depend on awake having run.
void GoalPostCS::OffPlayResetField() {
  engine::GameObject* ballGo = go_ball.get();
  BallCS* ball = ballGo ? ballGo->getComponent<BallCS>() : nullptr;
  if (!ball) return;
  const Vec3 bp = ballGo->transform().position();
  const float a = bp.x, z0 = bp.z;
  const float g = ball->fieldGroudPosY, L = ball->fieldLength, W = ball->fieldWidth;
  // The ball's z fixes the bottom line and the field length gives the goal line: S = -10 and L =
  // 40 put the goal line at 30 and the field's centre at 10.
  const float S = z0 - BallCS::P_U_MAX_DIST_Z;  // the bottom line
  const float E = S + L;                        // the goal line
  constexpr float kLine = 0.28f;                // line width; inner edges on the pitch boundary

  // Both helpers skip parts the scene leaves unset.
  auto place = [](const engine::Ref<engine::Transform>& t, Vec3 pos) {
    if (engine::Transform* tr = t.get()) tr->setPosition(pos);
  };
  auto scale = [](const engine::Ref<engine::Transform>& t, Vec3 s) {
    if (engine::Transform* tr = t.get()) tr->setLocalScale(s);
  };

  ballGo->transform().setPosition(Vec3(a, g + 0.24f, z0));
  place(tr_goalpost, Vec3(a, g, E));
  if (tr_goalpost) _goalpostPos = tr_goalpost->position();  // the goal test follows the goal
  scale(tr_goalPostGround, Vec3(W, 1.0f, 4.0f));
  place(tr_goalPostGround, Vec3(a, g - 0.04f, E + 2.0f + kLine));
  scale(tr_field, Vec3(W, 1.0f, L));
  place(tr_field, Vec3(a, g, S + L * 0.5f));
  // Lines lie outside the pitch, shifted by half their width: with S = -10 this one is centred at
  // -10.14 and its inner edge is at -10. The two cross lines are 0.56 wider than the field to fill
  // the corners beside the side lines.
  scale(tr_bottumLine, Vec3(W + 2.0f * kLine, 1.0f, kLine));
  place(tr_bottumLine, Vec3(a, g, S - kLine * 0.5f));
  scale(tr_goalLine, Vec3(W + 2.0f * kLine, 1.0f, kLine));
  place(tr_goalLine, Vec3(a, g, E + kLine * 0.5f));
  scale(tr_leftLine, Vec3(kLine, 1.0f, L));
  place(tr_leftLine, Vec3(a - W * 0.5f - kLine * 0.5f, g, S + L * 0.5f));
  scale(tr_rightLine, Vec3(kLine, 1.0f, L));
  place(tr_rightLine, Vec3(a + W * 0.5f + kLine * 0.5f, g, S + L * 0.5f));
  place(tr_outsideBelow, Vec3(a, g - 1.0f, S - 25.0f));
}
