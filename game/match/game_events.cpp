/*
 * Turns game events into single-line JSON objects and hands each one to a callback kept in the
 * current world's run state. An emit looks the callback up first, then takes the frame and time
 * from that same world, formats the line and calls it synchronously. Formatting itself touches no
 * world.
 */
#include "game/match/game_events.h"

#include <cassert>
#include <cmath>
#include <cstdio>

#include "engine/core/world.h"

namespace {
struct EventSink {
  GameEvents::Sink sink;
};

// Null when there is no world, no stored state or an empty function, so storing an empty sink is
// how listening is switched off. The pointer refers to the world's own copy.
const GameEvents::Sink* currentSink() {
  engine::World* w = engine::World::currentOrNull();
  EventSink* s = w ? w->findRunState<EventSink>() : nullptr;
  return s && s->sink ? &s->sink : nullptr;
}

void appendNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";  // JSON has no infinities
    return;
  }
  char buf[32];
  // Six significant digits, not six decimals: 1234.567 is written as 1234.57.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  out += buf;
}

void appendString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}
}  // namespace

void GameEvents::setSink(engine::World& world, Sink sink) {
  world.runState<EventSink>().sink = std::move(sink);
}
void GameEvents::setSink(Sink sink) {
  engine::World* w = engine::World::currentOrNull();
  // A sink set with no world would hear nothing, silently: a caller's mistake.
  assert((w || !sink) && "GameEvents::setSink: no current world to hear the events");
  if (w) setSink(*w, std::move(sink));
}
bool GameEvents::listening() { return currentSink() != nullptr; }

std::string GameEvents::format(long frame, float time, std::string_view name,
                               std::initializer_list<EventField> fields) {
  std::string out = "{\"frame\":" + std::to_string(frame) + ",\"t\":";
  // Four decimals survive only below 100 seconds, since appendNumber then cuts to six digits:
  // 123.45678 becomes 123.4568, then 123.457.
  appendNumber(out, std::round(static_cast<double>(time) * 1e4) / 1e4);
  out += ",\"event\":";
  appendString(out, name);
  for (const EventField& f : fields) {
    out += ",";
    appendString(out, f.key);
    out += ":";
    std::visit(
        [&](auto&& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>)
            out += std::to_string(v);
          else if constexpr (std::is_same_v<T, float>)
            appendNumber(out, v);
          else if constexpr (std::is_same_v<T, bool>)
            out += v ? "true" : "false";
          else if constexpr (std::is_same_v<T, std::string_view>)
            appendString(out, v);
          else {
            // The remaining alternative is Vec2; a type added to the variant lands here too unless
            // given its own branch.
            out += "[";
            appendNumber(out, v.x);
            out += ",";
            appendNumber(out, v.y);
            out += "]";
          }
        },
        f.value);
  }
  out += "}";
  return out;
}

void GameEvents::emit(std::string_view name, std::initializer_list<EventField> fields) {
  const Sink* sink = currentSink();
  if (!sink) return;
  // A non-null sink proves there is a current world.
  const engine::TimeState& time = engine::World::current().time();
  (*sink)(format(time.frameCount, time.time, name, fields));
}
