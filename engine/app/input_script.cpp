/*
 * Turns a text of timed mouse, touch, key and pad events into a list, then plays that list into a
 * world's Input. The parser checks the text line by line, sorts the events by time and walks them
 * again to check how many fingers are down together. Feeding relies on that sort: it moves forward
 * from a kept position and stops at the first event not yet due. Pitch points stay unprojected
 * until they are played, when the main camera turns them into pixels. The first error ends parsing
 * and is returned in place of a script.
 */
#include "engine/app/input_script.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <sstream>
#include <string_view>

#include "engine/core/file_read.h"
#include "engine/core/world.h"
#include "engine/render/render_components.h"

namespace engine {

namespace {
// The whole word must be a finite number. stof throws on "abc" or an out-of-range value, stops
// early on "1.5x" (3 characters used of 4), and accepts "nan" and "inf", which isfinite then
// refuses. On false, out may already have been overwritten.
bool parseFloat(const std::string& s, float& out) {
  try {
    size_t used = 0;
    out = std::stof(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Takes the rest of the line, so a fourth word is an error. For a pitch point, e.point.y holds the
// world Z, not a height; feed supplies the height from groundY.
bool parsePoint(std::istringstream& in, ScriptEvent& e, std::string& why) {
  std::string kind, a, b, extra;
  if (!(in >> kind >> a >> b)) {
    why = "expected 'px X Y' or 'pitch X Z'";
    return false;
  }
  if (kind == "px")
    e.onPitch = false;
  else if (kind == "pitch")
    e.onPitch = true;
  else {
    why = "unknown point kind '" + kind + "' (px or pitch)";
    return false;
  }
  if (!parseFloat(a, e.point.x) || !parseFloat(b, e.point.y)) {
    why = "bad number in point '" + a + " " + b + "'";
    return false;
  }
  if (in >> extra) {
    why = "unexpected '" + extra + "' at the end of the line";
    return false;
  }
  return true;
}
// In the order of the Key and PadButton enumerations.
constexpr const char* kKeyNames[] = {"left", "right", "up", "down", "enter", "escape", "space", "tab"};
constexpr const char* kPadNames[] = {"a", "b", "start", "left", "right", "up", "down"};
// These catch a count that differs, not a changed order: swapping two enumerators still compiles
// and makes names select the wrong key or button.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
static_assert(std::size(kPadNames) == static_cast<size_t>(PadButton::Count));

template <size_t N>
int indexIn(const std::string& name, const char* const (&names)[N]) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) return static_cast<int>(i);
  return -1;
}

int keyByName(const std::string& name) { return indexIn(name, kKeyNames); }
int padButtonByName(const std::string& name) { return indexIn(name, kPadNames); }
}  // namespace

// The value indexes the table unchecked, so it must be a real key, not Key::Count.
const char* scriptKeyName(Key k) { return kKeyNames[static_cast<size_t>(k)]; }
const char* scriptPadName(PadButton b) { return kPadNames[static_cast<size_t>(b)]; }

Result<InputScript> InputScript::parse(const std::string& text, const std::string& source) {
  InputScript script;
  // Editors may start a UTF-8 file with a byte order mark; level files take one as well.
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  std::istringstream lines(text.starts_with(kBom) ? text.substr(kBom.size()) : text);
  std::string line;
  int lineNo = 0;
  // Captures lineNo by reference, so the message names whatever line lineNo holds at the moment of
  // the call.
  auto fail = [&](const std::string& why) { return Error{source, "line " + std::to_string(lineNo), why}; };
  while (std::getline(lines, line)) {
    ++lineNo;
    // A # cuts the line wherever it stands, so a comment may follow an event.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string timeText, device;
    if (!(in >> timeText)) continue;  // blank or comment
    ScriptEvent e;
    e.line = lineNo;
    if (!parseFloat(timeText, e.time) || e.time < 0.0f) return fail("bad time '" + timeText + "'");
    if (!(in >> device)) return fail("missing device (mouse or touch)");
    std::string why;
    if (device == "mouse") {
      std::string action;
      in >> action;
      e.device = ScriptEvent::Device::Mouse;
      if (action == "down")
        e.action = ScriptEvent::Action::Down;
      else if (action == "move")
        e.action = ScriptEvent::Action::Move;
      else if (action == "up")
        e.action = ScriptEvent::Action::Up;
      else if (action == "wheel") {
        std::string a, b, extra;
        if (!(in >> a >> b) || !parseFloat(a, e.point.x) || !parseFloat(b, e.point.y) ||
            std::fabs(e.point.x) > 100.0f || std::fabs(e.point.y) > 100.0f)
          return fail("expected 'mouse wheel X Y' with X and Y in -100..100 notches");
        if (in >> extra) return fail("unexpected '" + extra + "' at the end of the line");
        e.action = ScriptEvent::Action::Wheel;
        // Wheel events are stored here and skip parsePoint, because their two numbers are notches
        // with no px or pitch word before them.
        script.events_.push_back(e);
        continue;
      } else
        return fail("unknown mouse action '" + action + "' (down, move, up or wheel)");
    } else if (device == "touch") {
      std::string id, phase;
      if (!(in >> id >> phase)) return fail("expected 'touch ID PHASE ...'");
      try {
        size_t used = 0;
        e.finger = std::stoll(id, &used);
        // stoll stops at the first non-digit: "3x" uses 1 character of 2. Throwing here sends that
        // case to the same handler as a word with no number or one too large.
        if (used != id.size()) throw std::invalid_argument(id);
      } catch (...) {
        return fail("bad finger id '" + id + "'");
      }
      e.device = ScriptEvent::Device::Touch;
      e.action = ScriptEvent::Action::Touch;
      if (phase == "began")
        e.phase = PointerPhase::Began;
      else if (phase == "moved")
        e.phase = PointerPhase::Moved;
      else if (phase == "stationary")
        e.phase = PointerPhase::Stationary;
      else if (phase == "ended")
        e.phase = PointerPhase::Ended;
      else if (phase == "cancelled" || phase == "canceled")
        e.phase = PointerPhase::Canceled;
      else
        return fail("unknown touch phase '" + phase + "' (began, moved, stationary, ended or cancelled)");
    } else if (device == "key" || device == "pad") {
      const bool pad = device == "pad";
      e.device = pad ? ScriptEvent::Device::Pad : ScriptEvent::Device::Key;
      std::string action, name, extra;
      in >> action;
      // Only a pad can be added, removed or have a stick; for a key these words fall through to
      // the unknown action error.
      if (pad && (action == "added" || action == "removed")) {
        e.action = action == "added" ? ScriptEvent::Action::Added : ScriptEvent::Action::Removed;
      } else if (pad && action == "stick") {
        std::string a, b;
        if (!(in >> a >> b) || !parseFloat(a, e.point.x) || !parseFloat(b, e.point.y) ||
            std::fabs(e.point.x) > 1.0f || std::fabs(e.point.y) > 1.0f)
          return fail("expected 'pad stick X Y' with X and Y in -1..1");
        e.action = ScriptEvent::Action::Stick;
      } else if (action == "down" || action == "up") {
        e.action = action == "down" ? ScriptEvent::Action::Down : ScriptEvent::Action::Up;
        in >> name;
        // A missing name leaves the string empty, which matches no table entry, so it gives -1 and
        // is reported like an unknown name.
        e.button = pad ? padButtonByName(name) : keyByName(name);
        if (e.button < 0)
          return fail("unknown " + device + " '" + name + "' (" +
                      (pad ? "a, b, start, left, right, up or down"
                           : "left, right, up, down, enter, escape, space or tab") +
                      ")");
      } else {
        return fail("unknown " + device + " action '" + action + "' (" +
                    (pad ? "down, up, stick, added or removed" : "down or up") + ")");
      }
      // Key and pad lines carry no point, so the check for leftover words that parsePoint makes
      // for the others is made here.
      if (in >> extra) return fail("unexpected '" + extra + "' at the end of the line");
      script.events_.push_back(e);
      continue;
    } else {
      return fail("unknown device '" + device + "' (mouse, touch, key or pad)");
    }
    // Reached by mouse down, move and up and by touches in each phase, so even an ended touch must
    // give a point.
    if (!parsePoint(in, e, why)) return fail(why);
    script.events_.push_back(e);
  }
  // Events keep their file order within the same time.
  std::stable_sort(script.events_.begin(), script.events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });

  // In the order they are played, no more fingers may be down at once than a screen follows:
  // the input layer would drop the extra ones, and the play would not be the one written.
  std::vector<int64_t> down;
  down.reserve(Input::kMaxTouches);
  for (const ScriptEvent& e : script.events_) {
    if (e.device != ScriptEvent::Device::Touch) continue;
    auto it = std::find(down.begin(), down.end(), e.finger);
    // A finger is counted once however often it begins, and an end for a finger that is not down
    // changes nothing. Began 1, began 1, began 2, ended 1 leaves one finger down.
    if (e.phase == PointerPhase::Began && it == down.end()) {
      if (down.size() >= static_cast<size_t>(Input::kMaxTouches)) {
        // The reading loop has left lineNo at the last line; put back the event's own line before
        // fail uses it.
        lineNo = e.line;
        return fail("finger " + std::to_string(e.finger) + " goes down while " +
                    std::to_string(Input::kMaxTouches) + " others are down (at most " +
                    std::to_string(Input::kMaxTouches) + " at once)");
      }
      down.push_back(e.finger);
    } else if ((e.phase == PointerPhase::Ended || e.phase == PointerPhase::Canceled) && it != down.end()) {
      down.erase(it);
    }
  }
  return script;
}

Result<InputScript> InputScript::load(const std::string& file) {
  Result<std::string> text = readBoundedFile(file, kMaxFileBytes, "script file");
  if (!text) return text.error();
  return parse(*text, file);
}

// Plays the events due by now, several in one call if a frame spans them. The position is kept
// between calls, so an event is not played twice, even if now goes back. The small slack admits an
// event when rounding leaves now just short of its time.
void InputScript::feed(World& world, float now) {
  Input& input = world.input();
  while (next_ < events_.size() && events_[next_].time <= now + 1e-6f) {
    const ScriptEvent& e = events_[next_++];
    if (e.device == ScriptEvent::Device::Key) {
      // Anything but Down counts as a release, which holds because parse gives keys only Down or
      // Up.
      input.keyEvent(static_cast<Key>(e.button), e.action == ScriptEvent::Action::Down);
      continue;
    }
    if (e.device == ScriptEvent::Device::Pad) {
      if (e.action == ScriptEvent::Action::Added || e.action == ScriptEvent::Action::Removed)
        input.padConnected(e.action == ScriptEvent::Action::Added);
      else if (e.action == ScriptEvent::Action::Stick)
        input.padStickEvent(e.point);
      else
        input.padButtonEvent(static_cast<PadButton>(e.button), e.action == ScriptEvent::Action::Down);
      continue;
    }
    if (e.action == ScriptEvent::Action::Wheel) {
      input.wheelEvent(e.point);  // where the mouse is now
      continue;
    }
    Vec2 window = e.point;  // top-left origin
    if (e.onPitch) {
      // Projected with the camera as it stands at this moment, so the same pitch point can land on
      // different pixels as the camera moves. Without a main camera the event is passed over,
      // since next_ has already advanced.
      Camera* cam = Camera::main();
      if (!cam) continue;
      Vec3 s =
          cam->worldToScreenPoint({e.point.x, groundY, e.point.y}, input.screenWidth(), input.screenHeight());
      // The projected Y grows upwards while window Y grows downwards, hence the flip: on a screen
      // 720 high, 700 becomes 20.
      window = Vec2(s.x, static_cast<float>(input.screenHeight()) - s.y);
    }
    if (e.device == ScriptEvent::Device::Mouse) {
      // The move comes first so that a press or release happens at this event's point, not at the
      // previous one.
      input.mouseMove(window);
      if (e.action == ScriptEvent::Action::Down) input.mouseButton(true);
      if (e.action == ScriptEvent::Action::Up) input.mouseButton(false);
    } else {
      input.touchEvent(e.finger, e.phase, window);
    }
  }
}

}  // namespace engine
