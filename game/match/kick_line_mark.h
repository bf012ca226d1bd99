#pragma once
// The aim marks: while the holder waits with the ball and the finger is held, a line from the
// ball to the chosen point and a sign on the point; while a player's kick flies, a mark where it
// will stop.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {
class LineRenderer;
}

class BallCS;

class KickLineMarkCS : public engine::Behaviour {
 public:
  // ---- set in the scene
  engine::Ref<engine::Transform> destSign;
  engine::Ref<engine::GameObject> go_kickDestMark;

  void awake() override;
  // Drawn after the frame's updates, so the marks show this frame's point and ball whatever
  // order the objects ran in: the line is gone in the very frame the finger is lifted.
  void lateUpdate() override;
  void onDestroy() override;

  void DoInit(BallCS* ball);
  void SetValues(engine::Vec3 destPos, engine::Vec3 dir, bool onKickDirMark);
  void DisplayKickMarks();
  void DrawKickLine(engine::Vec3 fromPos, engine::Vec3 toPos, engine::Vec4 c, engine::Vec3 dir, bool isShow);
  void HideGO();

  // The aim colour (r, g, b, a).
  static constexpr engine::Vec4 KICK_LINE_COLOR{1.0f, 0.8f, 0.016f, 0.4f};

 private:
  friend struct KickLineMarkCSTestAccess;

  engine::Ref<engine::Transform> _itsT;
  engine::Ref<engine::LineRenderer> _itsLineRenderer;
  engine::Quat _destSignStartRot{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 _kickDir{0.0f};
  engine::Vec3 _kickDestPos{0.0f};
  bool _onKickDirMark = false;
  engine::Ref<BallCS> _ball;
};
