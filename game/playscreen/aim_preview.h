#pragma once
// What an aim will do, shown while the finger is held: a ring where the ball will stop, a ring
// under the team-mate who will run to it, and a dark edge under the aim line that turns to a
// warning red when the ball would stop over a line of the pitch (a shot between the posts is
// not out). It reads the aim line and the ball, and nothing of the play reads it.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"

class BallCS;

class AimPreviewCS : public engine::Behaviour {
 public:
  engine::Ref<BallCS> cs_ball;
  engine::Ref<engine::LineRenderer> line_aim;    // the aim marks' line, read only
  engine::Ref<engine::LineRenderer> line_under;  // drawn under it, wider
  engine::Ref<engine::MeshRenderer> mesh_landing;
  engine::Ref<engine::MeshRenderer> mesh_receiver;
  engine::Vec4 underColor{0.0f, 0.0f, 0.0f, 0.45f};
  engine::Vec4 warningColor{0.95f, 0.12f, 0.08f, 0.9f};
  engine::Vec4 landingColor{1.0f, 0.8f, 0.016f, 0.9f};
  engine::Vec4 receiverColor{1.0f, 0.42f, 0.86f, 0.95f};
  float underWidthScale = 2.4f;

  void lateUpdate() override;

  // Whether a ball that stops at `p` has left the pitch: beyond a side line, behind the bottom
  // line, or over the goal line outside the posts.
  static bool WillLeavePitch(const BallCS& ball, engine::Vec3 p);
  // The team-mate a kick from the holder to `dest` would be received by, or -1 (a dribble, or no
  // holder).
  static int WouldReceive(const BallCS& ball, engine::Vec3 dest);

  // What the preview shows now, for tests.
  bool aiming() const { return _aiming; }
  bool warning() const { return _warning; }
  int receiver() const { return _receiver; }

 private:
  void Show(engine::MeshRenderer* m, bool on);
  bool _aiming = false;
  bool _warning = false;
  int _receiver = -1;
};
