#include "game/playscreen/key_aim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_components.h"
#include "game/match/ball.h"
#include "game/playscreen/play_ui.h"

using engine::Input;
using engine::Key;
using engine::PadButton;
using engine::Vec2;
using engine::Vec3;

Vec2 KeyAimCS::askedDirection() {
  const Input& in = Input::get();
  auto axis = [&](Key minus, Key plus, PadButton padMinus, PadButton padPlus) {
    return static_cast<float>((in.keyHeld(plus) || in.padHeld(padPlus)) -
                              (in.keyHeld(minus) || in.padHeld(padMinus)));
  };
  Vec2 d(axis(Key::Left, Key::Right, PadButton::DpadLeft, PadButton::DpadRight),
         axis(Key::Down, Key::Up, PadButton::DpadDown, PadButton::DpadUp));
  d += in.padStick();
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  return len > 1.0f ? d / len : d;
}

void KeyAimCS::update() {
  Input& in = Input::get();
  PlayUiCs* ui = cs_playUi.get();
  BallCS* ball = cs_ball.get();
  engine::GameObject* mark = go_mark.get();
  const PlayingState state = ui ? ui->currentState() : PlayingState::None;
  // A key pressed before the play is ready (while the level comes up) counts too.
  if (in.anyKeyOrPad()) _shown = true;
  if (!ball || (state != PlayingState::InputReady && state != PlayingState::InputStarted)) {
    // Paused, ended or between a resume and the next frame: the keys are the menus' again.
    release();
    if (mark) mark->setActive(false);
    return;
  }
  if (!_placed) {
    _aim = ball->transform().position() + Vec3(0.0f, 0.0f, START_AHEAD);
    _placed = true;
  }
  const Vec2 d = askedDirection();
  // Up is toward the goal (+z), right is +x: the camera looks down the pitch from behind.
  _aim.x += d.x * AIM_SPEED * engine::Time::deltaTime();
  _aim.z += d.y * AIM_SPEED * engine::Time::deltaTime();
  // Kept to the pitch and a little beyond its lines, so a pass out stays possible.
  _aim.x = std::clamp(_aim.x, ball->fieldEndLeftPosX() - 4.0f, ball->fieldEndRightPosX() + 4.0f);
  _aim.z = std::clamp(_aim.z, ball->fieldStartPosZ(), ball->fieldEndPosZ() + 6.0f);
  _aim.y = groundPosY;

  Vec2 window(0.0f);
  if (const engine::Camera* cam = engine::Camera::main()) {
    const Vec3 s = cam->worldToScreenPoint(_aim, in.screenWidth(), in.screenHeight());
    window = Vec2(s.x, static_cast<float>(in.screenHeight()) - s.y);
  }
  in.setKeyPointer(true, window);
  if (mark) {
    mark->transform().setPosition(Vec3(_aim.x, groundPosY + 0.03f, _aim.z));
    if (mark->activeSelf() != _shown) mark->setActive(_shown);
  }
}

void KeyAimCS::release() {
  if (engine::World* w = engine::World::currentOrNull())
    if (w->input().keyPointerOn()) w->input().setKeyPointer(false, Vec2(0.0f));
}

void KeyAimCS::onDisable() { release(); }
void KeyAimCS::onDestroy() { release(); }
