#pragma once
// Timed input for tests, tools and scripted runs. One event per line, `#` starts a comment:
//   0.50 mouse down px 640 360        (window pixels, origin top-left)
//   0.60 mouse move pitch 3.0 20.0    (a pitch point x, z, projected through the main camera)
//   0.70 mouse up pitch 3.0 20.0
//   0.80 mouse wheel 0 -2             (the wheel turned by x, y notches, +y away from the player)
//   1.00 touch 7 began px 100 200     (finger id, phase began|moved|stationary|ended|cancelled)
//   1.20 key down space               (left right up down enter escape space tab; down|up)
//   1.30 pad added                    (a game controller plugged in; `pad removed` pulls it)
//   1.40 pad down a                   (a b start left right up down: the D-pad; down|up)
//   1.50 pad stick 0.0 1.0            (the left stick, x and y in -1..1, +y up)
// Times are seconds of simulated (unscaled) time from the start of the run. A script holds at
// most Input::kMaxTouches fingers down at once, and a script file is at most kMaxFileBytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/input/input.h"
#include "engine/math/math.h"

namespace engine {

class World;

struct ScriptEvent {
  enum class Device { Mouse, Touch, Key, Pad };
  enum class Action { Down, Move, Up, Touch, Stick, Added, Removed, Wheel };
  float time = 0.0f;
  Device device = Device::Mouse;
  Action action = Action::Move;
  int64_t finger = 0;
  TouchPhase phase = TouchPhase::Began;
  int button = 0;        // Key or PadButton
  bool onPitch = false;  // point is a pitch x, z rather than pixels
  Vec2 point{0.0f};      // also the wheel's notches
  int line = 0;
};

// A point as script lines write it: to a thousandth of a unit (or pixel). A game that acts on
// points rounded so acts on a recorded play's points exactly as it did when it was made, however
// the replay's screen turns them into pixels and back.
inline float scriptPointRound(float v) {
  return static_cast<float>(std::round(static_cast<double>(v) * 1000.0) / 1000.0);
}

// A key's and a pad button's name in script lines ("space", "start").
const char* scriptKeyName(Key k);
const char* scriptPadName(PadButton b);

class InputScript {
 public:
  static constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

  // Parses a whole script (a UTF-8 byte order mark at the start is skipped); a bad line is an
  // error naming `source`, "line N" and what is wrong.
  static Result<InputScript> parse(const std::string& text, const std::string& source);
  // Reads and parses a script file: a regular file of at most kMaxFileBytes.
  static Result<InputScript> load(const std::string& file);

  // Feeds every event due by `now` (unscaled seconds) into the world's input.
  void feed(World& world, float now);
  bool finished() const { return next_ >= events_.size(); }
  const std::vector<ScriptEvent>& events() const { return events_; }
  float groundY = 0.0f;  // height of the plane that pitch points lie on

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
};

}  // namespace engine
