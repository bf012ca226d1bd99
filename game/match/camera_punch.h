#pragma once
// A short punch of the play camera on a goal: the view narrows quickly (the pitch jumps toward
// the player) and eases back within half a second. It changes only the field of view, so the
// following camera's own ease is untouched.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/render_components.h"

class CameraPunchCS : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> cam_main;
  float punchShare = 0.1f;   // how much narrower the view gets at the punch's peak
  float punchLength = 0.5f;  // seconds from start to rest

  void Punch();
  bool IsPunching() const { return _active; }
  void lateUpdate() override;

 private:
  bool _active = false;
  float _t = 0.0f;
  float _baseFov = 0.0f;
};
