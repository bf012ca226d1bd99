#pragma once
// Timed input for tests, tools and scripted runs. One event per line, `#` starts a comment:
//   0.50 mouse down px 640 360        (window pixels, origin top-left)
//   0.60 mouse move pitch 3.0 20.0    (a pitch point x, z, projected through the main camera)
//   0.70 mouse up pitch 3.0 20.0
//   1.00 touch 7 began px 100 200     (finger id, phase began|moved|stationary|ended|cancelled)
// Times are seconds of simulated (unscaled) time from the start of the run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/math/math.h"

namespace engine {

class World;

struct ScriptEvent {
  enum class Device { Mouse, Touch };
  enum class Action { Down, Move, Up, Touch };
  float time = 0.0f;
  Device device = Device::Mouse;
  Action action = Action::Move;
  int64_t finger = 0;
  TouchPhase phase = TouchPhase::Began;
  bool onPitch = false;  // point is a pitch x, z rather than pixels
  Vec2 point{0.0f};
  int line = 0;
};

class InputScript {
 public:
  // Parses a whole script; on a bad line returns nullopt and sets `error` to
  // "<source>:<line>: <what is wrong>".
  static std::optional<InputScript> parse(const std::string& text, const std::string& source,
                                          std::string* error);
  static std::optional<InputScript> load(const std::string& file, std::string* error);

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
