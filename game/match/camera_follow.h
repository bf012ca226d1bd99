#pragma once
// The following camera: after every frame's updates it eases toward its target, keeping its own
// height and its start distance along z, and follows only a quarter of the target's sideways
// position so the pitch stays in view. That quarter is measured from the pitch's centre line, so
// a pitch laid off the world's x = 0 (a ball placed sideways in the editor) is framed as well.
//
// Our addition for tall (portrait) screens: the same rule from a second pose, closer and looking
// more steeply down with a narrower view, so the holder stands large and low with the pitch ahead
// filling the height of the screen instead of empty ground and sky. So close, a quarter of the
// sideways position would lose a holder on the wing, so that pose follows a larger share. Between
// 16:9 and 9:16 the two poses are blended by the screen's shape; for one shape the height, the
// distance and the share stay fixed, and at 16:9 and wider the share is the quarter.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/math/math.h"

class CameraFollowCS : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> tr_target;  // set in the scene; normally the ball
  float centreLineX = 0.0f;                  // set in the scene: the x of the pitch's centre line

  // The pose on a screen of 9:16 or taller; height 0 keeps the start pose at every shape.
  struct TallPose {
    float height = 0.0f;       // over the target's start height
    float back = 0.0f;         // behind the target along z
    float pitchDeg = 0.0f;     // below the horizon
    float widthFovDeg = 0.0f;  // the horizontal field of view the camera holds
    // The share of the target's sideways position followed: a narrow screen close enough for
    // large figures cannot keep a holder on the wing in view with a quarter.
    float followX = 0.25f;
    // Where a screen narrower than the camera's held aspect puts its extra height (the camera's
    // own setting at 16:9, this one at 9:16).
    float extraHeightBelow = 0.5f;
  };
  TallPose tall;

  // 0 on a screen of 16:9 or wider, 1 at 9:16 or taller, linear in the aspect between.
  static float Tallness(float aspect);

  // Our addition: follow another target from the next frame, there at once rather than eased
  // into (a cut, as after a goal to the side's cheer).
  void CutTo(engine::Transform* target);

  void awake() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  friend struct CameraFollowCSTestAccess;
  static constexpr float FOLLOW_PERCENT_X = 0.25f;
  static constexpr float WIDE_ASPECT = 16.0f / 9.0f;
  static constexpr float TALL_ASPECT = 9.0f / 16.0f;
  // Takes the pose for a screen of this aspect: height, distance, pitch, view and follow share.
  void TakeShape(float aspect);

  engine::Ref<engine::Transform> _itsT;
  engine::Vec3 _offsetWithPlayerPos{0.0f};
  // The pose the scene gave, and the shape the pose was last taken for.
  float _startY = 0.0f;
  engine::Quat _startRot{1.0f, 0.0f, 0.0f, 0.0f};
  float _startFovDeg = 0.0f;
  float _startExtraBelow = 0.5f;
  float _offsetZ = 0.0f;
  float _tallness = 0.0f;
  float _aspect = 0.0f;
  float _followX = FOLLOW_PERCENT_X;
  bool _cut = false;
};
