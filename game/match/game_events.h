#pragma once
// Game events as JSON lines for --events files and tests:
//   {"frame":12,"t":0.2,"event":"kick","side":"Players","unit":0,"dist":20.5,"dest":[3,20]}
// Emitting costs nothing while nobody listens.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/math.h"

namespace engine {
class World;
}

struct EventField {
  using Value = std::variant<int, float, bool, std::string_view, engine::Vec2>;
  const char* key;
  Value value;
};

class GameEvents {
 public:
  using Sink = std::function<void(const std::string& line)>;
  // The sink belongs to a world (its run state): a worker's world, playing a proof, writes
  // nowhere near the run's file, and a sink dies with its world. The short form is the current
  // world's (there must be one; clearing with none does nothing).
  static void setSink(engine::World& world, Sink sink);
  static void setSink(Sink sink);
  static bool listening();
  // The frame number and game time come from the current world.
  static void emit(std::string_view name, std::initializer_list<EventField> fields = {});
  // Formats a line without sending it (tests).
  static std::string format(long frame, float time, std::string_view name,
                            std::initializer_list<EventField> fields);
};
