#include "game/playscreen/play_record.h"

#include <cmath>
#include <cstdio>

#include "engine/app/input_script.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/render_components.h"

bool PlayRecordCS::pitchPoint(engine::Vec2 pixel, engine::Vec2& out) const {
  const engine::Camera* c = cam.get();
  if (!c) return false;
  const engine::Input& in = engine::Input::get();
  const engine::Camera::Ray ray = c->screenPointToRay(pixel, in.screenWidth(), in.screenHeight());
  const float h = groundY - ray.origin.y;
  if (!(h < 0.0f && ray.direction.y < 0.0f)) return false;
  const engine::Vec3 p = ray.origin + ray.direction * (h / ray.direction.y);
  // The point the play acted on (PlayUiCs rounds the same ray's the same way).
  out = engine::Vec2(engine::scriptPointRound(p.x), engine::scriptPointRound(p.z));
  return std::isfinite(out.x) && std::isfinite(out.y);
}

void PlayRecordCS::add(double at, double step, const std::string& what) {
  // Half a step before the frame it came in: a script feeds a line in the first frame whose time
  // reaches it, and the half step keeps rounding to four decimals well clear of the frame before.
  char t[32];
  std::snprintf(t, sizeof t, "%.4f ", std::max(0.0, at - 0.5 * step));
  _lines += t + what + "\n";
}

void PlayRecordCS::update() {
  if (_stopped) return;
  engine::World& w = engine::World::current();
  const engine::TimeState& ts = w.time();
  if (!_started) {
    _started = true;
    _t0 = ts.exactUnscaledTime - static_cast<double>(ts.unscaledDeltaTime);
  }
  const double at = ts.exactUnscaledTime - _t0;
  const double step = static_cast<double>(ts.unscaledDeltaTime);
  // Played back at 1/60 s a frame: a play whose frames followed a clock would go otherwise.
  if (std::fabs(step - static_cast<double>(1.0f / 60.0f)) > 1e-7) _shareable = false;
  const engine::Input& in = w.input();
  for (int i = 0; i < in.pointerCount(); ++i) {
    const engine::PointerEvent& p = in.pointer(i);
    const bool began = p.phase == engine::PointerPhase::Began;
    // The game follows one press at a time (the mouse, or the first finger down): kept as mouse
    // lines, which every platform replays, touch or not.
    if (began && _finger < 0) {
      if (p.control.valid()) {
        _shareable = false;  // a press on a control (the pause button) is not kept
        continue;
      }
      _finger = p.id;
    }
    if (p.id != _finger) continue;
    engine::Vec2 q;
    if (!pitchPoint(p.position, q)) {
      _shareable = false;
      continue;
    }
    // Written out only for a line that is kept: a held finger that stays put costs no printing.
    char point[64];
    auto written = [&]() -> const char* {
      std::snprintf(point, sizeof point, "pitch %.3f %.3f", static_cast<double>(q.x),
                    static_cast<double>(q.y));
      return point;
    };
    switch (p.phase) {
      case engine::PointerPhase::Began:
        add(at, step, std::string("mouse down ") + written());
        _lastPoint = q;
        break;
      case engine::PointerPhase::Moved:
      case engine::PointerPhase::Stationary:
        // Every frame the point changed: the holder turns toward it as it goes.
        if (q == _lastPoint) break;
        add(at, step, std::string("mouse move ") + written());
        _lastPoint = q;
        break;
      case engine::PointerPhase::Ended:
        add(at, step, std::string("mouse up ") + written());
        _finger = -1;
        break;
      case engine::PointerPhase::Canceled:
        _shareable = false;  // a cancelled touch drops its aim; a mouse has no such thing
        _finger = -1;
        break;
    }
  }
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
    const auto key = static_cast<engine::Key>(k);
    if (in.keyPressed(key)) add(at, step, std::string("key down ") + engine::scriptKeyName(key));
    if (in.keyReleased(key)) add(at, step, std::string("key up ") + engine::scriptKeyName(key));
  }
  for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b) {
    const auto button = static_cast<engine::PadButton>(b);
    if (in.padPressed(button)) add(at, step, std::string("pad down ") + engine::scriptPadName(button));
    if (in.padReleased(button)) add(at, step, std::string("pad up ") + engine::scriptPadName(button));
  }
  const engine::Vec2 stick = in.padStick();
  if (stick != _stick) {
    _stick = stick;
    char s[64];
    std::snprintf(s, sizeof s, "pad stick %.3f %.3f", static_cast<double>(stick.x),
                  static_cast<double>(stick.y));
    add(at, step, s);
  }
}
