/*
 * Packs one play into a text code and unpacks it again. The writer puts down level, seed, bonuses
 * and events in one fixed order and the reader takes them back in that same order, so a change to
 * one side needs the same change on the other. Both sides turn each event into a script line
 * through the same helper and have InputScript parse the lines: the writer compares the result
 * with the input it was given, the reader returns it as the play's script.
 */
#include "game/levels/play_code.h"

#include <cmath>
#include <cstdio>

#include "engine/storage/packed_code.h"
#include "game/levels/level_code.h"

namespace {

using engine::ScriptEvent;
using Device = ScriptEvent::Device;
using Action = ScriptEvent::Action;

constexpr double kTimeStep = 1e-4;   // script times: four decimals
constexpr double kPointStep = 1e-3;  // points: three decimals
// The reader refuses a larger count before it starts on the events.
constexpr std::size_t kMaxEvents = 100000;

// Indexed by the number of the TouchPhase, so the order here must follow that enum.
const char* const kPhases[] = {"began", "moved", "stationary", "ended", "cancelled"};

// One event as a script line (time in ten-thousandths of a second).
std::string lineOf(int64_t time, const ScriptEvent& e, int64_t px, int64_t py) {
  char t[32], p[96];
  std::snprintf(t, sizeof t, "%.4f", static_cast<double>(time) * kTimeStep);
  std::snprintf(p, sizeof p, "%s %.3f %.3f", e.onPitch ? "pitch" : "px", static_cast<double>(px) * kPointStep,
                static_cast<double>(py) * kPointStep);
  const std::string at = t;
  switch (e.device) {
    case Device::Mouse: {
      const char* a = e.action == Action::Down ? "down" : e.action == Action::Up ? "up" : "move";
      return at + " mouse " + a + " " + p;
    }
    case Device::Touch:
      return at + " touch " + std::to_string(e.finger) + " " + kPhases[static_cast<int>(e.phase)] + " " + p;
    case Device::Key:
      return at + " key " + (e.action == Action::Down ? "down " : "up ") +
             engine::scriptKeyName(static_cast<engine::Key>(e.button));
    case Device::Pad:
      if (e.action == Action::Added) return at + " pad added";
      if (e.action == Action::Removed) return at + " pad removed";
      if (e.action == Action::Stick) {
        char s[64];
        std::snprintf(s, sizeof s, " pad stick %.3f %.3f", static_cast<double>(px) * kPointStep,
                      static_cast<double>(py) * kPointStep);
        return at + s;
      }
      return at + " pad " + (e.action == Action::Down ? "down " : "up ") +
             engine::scriptPadName(static_cast<engine::PadButton>(e.button));
  }
  return at;
}

// Writer and reader both ask this whether two coordinates follow an event, so the reader must have
// set device and action before it calls.
bool hasPoint(const ScriptEvent& e) {
  return e.device == Device::Mouse || e.device == Device::Touch ||
         (e.device == Device::Pad && e.action == Action::Stick);
}

// Floats are compared exactly on purpose: an event that comes back even slightly different counts
// as changed.
bool sameEvent(const ScriptEvent& a, const ScriptEvent& b) {
  return a.time == b.time && a.device == b.device && a.action == b.action && a.finger == b.finger &&
         a.phase == b.phase && a.button == b.button && a.onPitch == b.onPitch && a.point == b.point;
}

// Rounds to the nearest step, since a float often lies just beside its decimal: 0.7f is about
// 0.69999999, which gives 7000 time steps, where cutting off would give 6999.
int64_t steps(float v, double step) {
  return static_cast<int64_t>(std::llround(static_cast<double>(v) / step));
}

}  // namespace

engine::Result<std::string> playCode(const LevelFile& level, uint32_t seed, const engine::InputScript& script,
                                     const PlayBonuses& bonuses) {
  engine::ByteWriter w;
  writeLevelBytes(w, level);
  w.varint(seed);
  // Without bonuses only the flag 0 is written, and the reader then keeps the defaults of
  // PlayBonuses.
  const bool withBonuses = !(bonuses == PlayBonuses{});
  w.varint(withBonuses ? 1 : 0);
  if (withBonuses) {
    w.f32(bonuses.runSpeedTop);
    w.f32(bonuses.runSpeedBottom);
  }
  const auto& events = script.events();
  w.varint(events.size());
  int64_t last = 0;
  std::string text;
  for (const ScriptEvent& e : events) {
    const int64_t t = steps(e.time, kTimeStep);
    const int64_t px = hasPoint(e) ? steps(e.point.x, kPointStep) : 0;
    const int64_t py = hasPoint(e) ? steps(e.point.y, kPointStep) : 0;
    // The gap is taken between rounded times, so rounding errors do not add up: events at 1.0000
    // and 1.0166 store 10000 and then 166.
    w.varint(static_cast<uint64_t>(t - last));
    last = t;
    // Device and action share one number, which the reader splits with / 8 and % 8: device 2 with
    // action 1 gives 17. This holds only while actions stay below 8.
    w.varint(static_cast<uint64_t>(e.device) * 8 + static_cast<uint64_t>(e.action));
    switch (e.device) {
      case Device::Mouse:
        w.varint(e.onPitch ? 1 : 0);
        break;
      case Device::Touch:
        w.signedVarint(e.finger);
        // The lowest bit is onPitch, the rest the phase: phase 3 on the pitch gives 7.
        w.varint(static_cast<uint64_t>(e.phase) * 2 + (e.onPitch ? 1 : 0));
        break;
      case Device::Key:
      case Device::Pad:
        if (e.action == Action::Down || e.action == Action::Up) w.varint(static_cast<uint64_t>(e.button));
        break;
    }
    if (hasPoint(e)) {
      w.signedVarint(px);
      w.signedVarint(py);
    }
    text += lineOf(t, e, px, py) + "\n";
  }
  // The code must replay this very input: read the lines back and compare.
  engine::Result<engine::InputScript> again = engine::InputScript::parse(text, "play code");
  // A failed parse or another event count settles it first, so the loop below never indexes past
  // either list.
  bool same = again && again->events().size() == events.size();
  for (std::size_t i = 0; same && i < events.size(); ++i) same = sameEvent(events[i], again->events()[i]);
  if (!same)
    return engine::Error{level.source, "",
                         "this play's input is finer than a play code keeps; it cannot be shared"};
  return engine::packCode(kPlayCodeTag, w.bytes());
}

engine::Result<PlayCode> parsePlayCode(const std::string& code, const std::string& source) {
  engine::Result<std::string> bytes = engine::unpackCode(code, kPlayCodeTag, kMaxPlayCodeBytes, source);
  if (!bytes) return bytes.error();
  engine::ByteReader r(*bytes);
  engine::Result<LevelFile> level = readLevelBytes(r, source);
  if (!level) return level.error();
  auto damaged = [&]() -> engine::Result<PlayCode> {
    return engine::Error{source, "", "damaged (its input does not read whole)"};
  };
  PlayCode out;
  out.level = std::move(*level);
  const uint64_t seed = r.varint();
  const uint64_t extras = r.varint();
  // The seed is checked at full width, because the cast to 32 bits further down would silently
  // drop the upper bits.
  if (!r.ok() || seed > 0xFFFFFFFFull || extras > 1) return damaged();
  if (extras & 1) {
    // The range test below is a negated one so that NaN, which fails every comparison, is refused
    // too.
    out.bonuses.runSpeedTop = r.f32();
    out.bonuses.runSpeedBottom = r.f32();
    // Bonuses of the uniforms the locker sells: small, never negative.
    for (float b : {out.bonuses.runSpeedTop, out.bonuses.runSpeedBottom})
      if (!(b >= 0.0f && b <= 100.0f)) return damaged();
  }
  const uint64_t count = r.varint();
  if (!r.ok() || count > kMaxEvents) return damaged();
  out.seed = static_cast<uint32_t>(seed);
  int64_t t = 0;
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t dt = r.varint();
    const uint64_t head = r.varint();
    // A gap may be at most 10000 seconds. With at most kMaxEvents events the sum stays below about
    // 1e13, well inside int64_t.
    if (!r.ok() || dt > 100000000ull) return damaged();
    t += static_cast<int64_t>(dt);
    ScriptEvent e;
    const uint64_t device = head / 8, action = head % 8;
    // Checked before the casts; a device numbered after Pad or an action numbered after Removed is
    // refused.
    if (device > static_cast<uint64_t>(Device::Pad) || action > static_cast<uint64_t>(Action::Removed))
      return damaged();
    e.device = static_cast<Device>(device);
    e.action = static_cast<Action>(action);
    switch (e.device) {
      case Device::Mouse: {
        e.onPitch = r.varint() == 1;
        if (e.action != Action::Down && e.action != Action::Move && e.action != Action::Up) return damaged();
        break;
      }
      case Device::Touch: {
        e.finger = r.signedVarint();
        const uint64_t pp = r.varint();
        // Keeps the phase within the five entries of kPhases, which lineOf indexes unchecked.
        if (pp / 2 > 4 || e.action != Action::Touch) return damaged();
        e.phase = static_cast<engine::TouchPhase>(pp / 2);
        e.onPitch = pp & 1;
        break;
      }
      case Device::Key:
      case Device::Pad: {
        if (e.action == Action::Down || e.action == Action::Up) {
          const uint64_t b = r.varint();
          if (b >= (e.device == Device::Key ? static_cast<uint64_t>(engine::Key::Count)
                                            : static_cast<uint64_t>(engine::PadButton::Count)))
            return damaged();
          e.button = static_cast<int>(b);
        } else if (e.device == Device::Key ||
                   (e.action != Action::Stick && e.action != Action::Added && e.action != Action::Removed)) {
          return damaged();
        }
        break;
      }
    }
    int64_t px = 0, py = 0;
    if (hasPoint(e)) {
      px = r.signedVarint();
      py = r.signedVarint();
    }
    // One check covers the reads since the head, before their values become a script line.
    if (!r.ok()) return damaged();
    out.scriptText += lineOf(t, e, px, py) + "\n";
  }
  // Bytes left over after the last event also count as damage.
  if (!r.atEnd()) return damaged();
  engine::Result<engine::InputScript> script = engine::InputScript::parse(out.scriptText, source);
  if (!script) return script.error();
  out.script = std::move(*script);
  return out;
}
