#include "game/match/camera_punch.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

void CameraPunchCS::Punch() {
  engine::Camera* cam = cam_main.get();
  if (!cam) return;
  // A second punch while one runs restarts it from the same rest view.
  if (!_active) _baseFov = cam->fieldOfViewDeg;
  _active = true;
  _t = 0.0f;
}

void CameraPunchCS::lateUpdate() {
  engine::Camera* cam = cam_main.get();
  if (!_active || !cam) return;
  _t += engine::Time::deltaTime();
  if (_t >= punchLength) {
    cam->fieldOfViewDeg = _baseFov;
    _active = false;
    return;
  }
  // In within a tenth of the length, then out on a smooth curve.
  const float k = _t / punchLength;
  const float shape = k < 0.1f ? k / 0.1f : 0.5f + 0.5f * std::cos((k - 0.1f) / 0.9f * 3.14159265f);
  cam->fieldOfViewDeg = _baseFov * (1.0f - punchShare * shape);
}
