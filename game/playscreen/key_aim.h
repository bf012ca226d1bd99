#pragma once
// Play without a mouse or a touch screen: an aim point on the pitch that the arrow keys, the
// D-pad or the left stick move, drawn where it is once a key or pad has been used. Space or the
// pad's A button press and release the input's key pointer at that point, so the play screen
// reads the pass exactly as it reads a finger or a mouse press (engine::Input::setKeyPointer).
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"

class PlayUiCs;
class BallCS;

class KeyAimCS : public engine::Behaviour {
 public:
  // Pitch units a second at a full tilt or a held key.
  static constexpr float AIM_SPEED = 16.0f;
  // Where the point starts: this far ahead of the ball, toward the goal.
  static constexpr float START_AHEAD = 12.0f;

  engine::Ref<PlayUiCs> cs_playUi;
  engine::Ref<BallCS> cs_ball;
  engine::Ref<engine::GameObject> go_mark;  // the drawn point, hidden until a key is used
  float groundPosY = 0.0f;

  void update() override;
  void onDisable() override;
  void onDestroy() override;

  engine::Vec3 aimPoint() const { return _aim; }
  // The direction asked for this frame: keys, D-pad and stick together, at most 1 long.
  static engine::Vec2 askedDirection();

 private:
  void release();
  engine::Vec3 _aim{0.0f};
  bool _placed = false;
  bool _shown = false;
};
