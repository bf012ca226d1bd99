#pragma once
// Input of the current frame. Backends (SDL, input scripts, tests) feed fingers and the left
// mouse button before the frame's callbacks; the game reads one stream of pointers: the fingers
// on a touch platform, the held left mouse button elsewhere. Each pointer has an id, a phase and
// a position in pixels, and the screen control (if any) that took its press.
#include <cstdint>
#include <vector>

#include "engine/core/object_id.h"
#include "engine/core/world_service.h"
#include "engine/math/math.h"

namespace engine {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the engine reads; what each means is the game's (and the focus helper's) choice.
enum class Key : uint8_t { Left, Right, Up, Down, Enter, Escape, Space, Tab, Count };
// A game controller's buttons in SDL's layout (A at the bottom, B on the right).
enum class PadButton : uint8_t { A, B, Start, DpadLeft, DpadRight, DpadUp, DpadDown, Count };
// Backends and input scripts speak of fingers.
using TouchPhase = PointerPhase;

// One pointer as the current frame sees it.
struct PointerEvent {
  int64_t id = 0;  // the finger's id, or Input::kMousePointerId
  PointerPhase phase = PointerPhase::Began;
  Vec2 position{0.0f};  // pixels, origin bottom-left
  // The screen control (button, toggle, overlay) that was under the pointer when it went down;
  // none when the press is the game's. Set by the UI layer in the frame the pointer begins.
  ObjectId control{};
};

class Input : public WorldService {
 public:
  // A screen follows this many fingers at once; further fingers are not followed.
  static constexpr int kMaxTouches = 10;
  // The left mouse button as a pointer (there is only one on platforms that read the mouse).
  static constexpr int64_t kMousePointerId = 0;

  Input() { touches_.reserve(2 * kMaxTouches); }

  // ---- backend side
  // Starts a new frame: ended/cancelled pointers go, the others become stationary, and an edge
  // that had to wait (a press and its release within one frame) is shown now.
  void beginFrame() override;
  // A finger event in pixels from the top-left (like window coordinates).
  void touchEvent(int64_t fingerId, PointerPhase phase, Vec2 windowPixels);
  // Ends every finger that is down as cancelled (the window lost focus mid-touch).
  void cancelTouches();
  void mouseMove(Vec2 windowPixels);
  void mouseButton(bool down);
  void setScreenSize(int w, int h) {
    screenWidth_ = w;
    screenHeight_ = h;
  }
  void setTouchPlatform(bool t) { touchPlatform_ = t; }
  // A key or pad button goes down or up. `repeat` is the keyboard's own auto-repeat of a held
  // key: it counts as another press (menus step on) but never as a second hold.
  void keyEvent(Key k, bool down, bool repeat = false);
  void padButtonEvent(PadButton b, bool down);
  // The left stick, each axis -1..1 with +y up (backends flip SDL's y-down axis).
  void padStickEvent(Vec2 v);
  // A game controller was plugged in or pulled out.
  void padConnected(bool on);
  // While a recorded play is shown its input is the only one: the devices' own events are held
  // back (the backend only notes a press), so a stray mouse move cannot change the play on
  // screen, and a press can ask to stop it. Pads still come and go.
  void setDevicesHeld(bool on) { devicesHeld_ = on; }
  bool devicesHeld() const { return devicesHeld_; }
  void heldDevicePress() { heldPress_ = true; }
  // Whether a held device was pressed (a button, a finger, a key) in this frame.
  bool heldPressThisFrame() const { return heldPress_; }
  // The mouse wheel turned by this many notches (+y away from the player, +x to the right).
  void wheelEvent(Vec2 notches) { wheel_ += notches; }
  // Hold positions to the screen. Off by default so that test scripts may name any pitch point;
  // tools that must only make plays a person could make (the level checker) turn it on.
  void setHoldOnScreen(bool h) { holdOnScreen_ = h; }

  // ---- game side: this frame's pointers, in the order they went down
  int pointerCount() const;
  const PointerEvent& pointer(int i) const;
  // The UI layer records which control took pointer i's press.
  void setPointerControl(int i, ObjectId control);
  bool touchPlatform() const { return touchPlatform_; }
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // Keys and pad buttons: held now, went down this frame (or auto-repeated), went up this frame.
  bool keyHeld(Key k) const { return keys_[index(k)].held; }
  bool keyPressed(Key k) const { return keys_[index(k)].pressed; }
  bool keyReleased(Key k) const { return keys_[index(k)].released; }
  bool padHeld(PadButton b) const { return pads_[index(b)].held; }
  bool padPressed(PadButton b) const { return pads_[index(b)].pressed; }
  bool padReleased(PadButton b) const { return pads_[index(b)].released; }
  // The left stick with a dead zone: a resting stick that drifts a little reads as (0, 0).
  Vec2 padStick() const;
  static constexpr float kStickDeadZone = 0.25f;
  int padCount() const { return padCount_; }
  // The wheel's turn this frame, in notches, and where the mouse is (pixels, origin bottom-left),
  // also while no button is held.
  Vec2 wheel() const { return wheel_; }
  Vec2 mousePosition() const { return mouseAt_; }
  // Anything from the keyboard or a pad this frame (a stick only beyond its dead zone).
  bool anyKeyOrPad() const { return keyOrPadThisFrame_; }

  // The key pointer: while on, Space and the pad's A button press and release a pointer at
  // `windowPixels` (top-left origin), the same pointer a mouse press or a finger would be, so a
  // player without a mouse or a touch screen plays through the one pointer stream. The game
  // moves it; the focus helper leaves the keys to the game while it is on.
  void setKeyPointer(bool on, Vec2 windowPixels);
  bool keyPointerOn() const { return keyPointerOn_; }
  bool keyPointerHeld() const { return keyPointerHeld_; }
  // The finger the key pointer is on touch platforms.
  static constexpr int64_t kKeyPointerFinger = 0x4b4559;

  // The current world's input.
  static Input& get();

 private:
  // A pointer and the edge it shows next frame. Within one frame a pointer shows one phase, so
  // a press and its release in the same frame (a quick tap, a click between two frames) show as
  // Began now and Ended next frame rather than losing one of the two.
  struct Slot {
    enum class Next : uint8_t { None, Begin, End, Cancel };
    PointerEvent ev;
    Next next = Next::None;
    Vec2 nextPosition{0.0f};
  };
  using Next = Slot::Next;
  static bool shownDown(const Slot& s);
  static bool downAfterFrame(const Slot& s);
  static void apply(Slot& s, PointerPhase phase, Vec2 p);
  static bool advance(Slot& s);  // false: the pointer is gone
  int fingersDownAfterFrame() const;
  Vec2 onScreen(Vec2 windowPixels) const;
  Vec2 toBottomLeft(Vec2 windowPixels) const;

  struct ButtonState {
    bool held = false, pressed = false, released = false;
  };
  template <class E>
  static size_t index(E e) {
    return static_cast<size_t>(e);
  }
  static void press(ButtonState& b, bool down, bool repeat);
  void keyPointerButton(bool down);

  ButtonState keys_[static_cast<size_t>(Key::Count)];
  ButtonState pads_[static_cast<size_t>(PadButton::Count)];
  Vec2 padStick_{0.0f};
  Vec2 wheel_{0.0f};
  int padCount_ = 0;
  bool keyOrPadThisFrame_ = false;
  bool devicesHeld_ = false;
  bool heldPress_ = false;
  bool keyPointerOn_ = false;
  bool keyPointerHeld_ = false;
  bool keyPointerEndDue_ = false;
  int keyPointerHolds_ = 0;  // Space and A both down count once
  Vec2 keyPointerAt_{0.0f};  // window pixels, top-left
  std::vector<Slot> touches_;
  Slot mouse_;
  bool mouseListed_ = false;
  bool mouseHeld_ = false;
  Vec2 mouseAt_{0.0f};  // bottom-left, also while no button is held
  bool touchPlatform_ = false;
  bool holdOnScreen_ = false;
  int screenWidth_ = 1280, screenHeight_ = 720;
};

}  // namespace engine
