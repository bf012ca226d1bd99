#pragma once
// Screen controls on a canvas 800 reference units wide that scales with the screen width.
// Positions are in reference units with y up (origin bottom-left of the parent's rectangle).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object_id.h"
#include "engine/core/ref.h"
#include "engine/math/math.h"
#include "engine/render/render_components.h"

namespace engine {

inline constexpr float kCanvasReferenceWidth = 800.0f;

// Root of a screen-control tree. Draw order: lower sortOrder first, then the tree in order.
class Canvas final : public Behaviour {
 public:
  int sortOrder = 0;
  // Pixels per reference unit for a screen of this width.
  static float scaleFor(int screenWidth) { return static_cast<float>(screenWidth) / kCanvasReferenceWidth; }
};

// Screen rectangle: anchors (0..1 of the parent), pivot (0..1 of itself), anchored position and
// size in reference units. The scale is the object's local scale.
class RectTransform final : public Behaviour {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f, 100.0f};

  void setAnchor(Vec2 a) { anchorMin = anchorMax = a; }
  // Rectangle in pixels, origin bottom-left, for the given screen (scale applied about the pivot).
  Rect screenRect(int screenW, int screenH) const;
  Rect referenceRect(int screenW, int screenH) const;  // same, in reference units
};

class UiText final : public Behaviour {
 public:
  std::string text;
  int fontSize = 24;  // reference units
  Vec4 color{1.0f};
  TextAlign align = TextAlign::Center;
  bool bold = false;
  bool outline = true;
  // Drawn smaller when it would not fit its box: for texts the game changes as it runs (a status
  // line, a chosen thing's name), whose longest wording no layout can know.
  bool fitBox = false;
};

class UiImage final : public Behaviour {
 public:
  Vec4 color{1.0f};
  std::string picture;  // procedural picture name ("" plain, "round", "hand", "pause", ...)
  bool raycastTarget = true;
  // When set, the image wears this material instead: its main texture, tinted by its colour and
  // `color`, with its texture scale and offset (a preview of what a 3D model wears).
  std::shared_ptr<Material> sharedMaterial;
};

class UiButton final : public Behaviour {
 public:
  std::function<void()> onClick;
  bool interactable = true;
  // Keyboard and pad focus (focus.h): the control a screen's focus starts on, and the one that
  // Escape or B presses (back, close, resume).
  bool focusFirst = false;
  bool cancel = false;
  bool pressed = false;  // held by a pointer that went down on it
  // False: pointers pass through it to what lies under it (a scrolling view's focus stand-in,
  // pressed only by the keys and the pad).
  bool pointerTarget = true;
  // False: the keys and the pad never focus it (the entries of a map or list that the keys
  // reach through the list's own control).
  bool keyTarget = true;
  // While focused, a key or pad move (dx, dy in -1..1, +y up) is offered here first; true keeps
  // the focus on this control (a map or list stepping through what it holds).
  std::function<bool(int dx, int dy)> onFocusMove;
  // Where the focus ring is drawn while this control is focused, when not around the control
  // itself (the chosen entry of a list).
  Ref<GameObject> focusMark;
};

// Its object's rectangle clips what is drawn under it, and a pointer outside it reaches none of
// its controls (a scrolling view's window).
class UiClip final : public Behaviour {};

class UiToggle final : public Behaviour {
 public:
  std::function<void(bool)> onValueChanged;
  bool isOn() const { return isOn_; }
  // Changes the value and tells the listeners (also when the game itself changes it).
  void setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    if (onValueChanged) onValueChanged(on);
  }
  bool interactable = true;
  bool focusFirst = false;  // as on a button
  bool pressed = false;     // held by a pointer that went down on it

 private:
  bool isOn_ = false;
};

// Pointer handling for buttons and toggles. Every pointer that goes down is hit-tested: the
// topmost control under it takes the press (the pointer's `control`, which the game reads to
// tell its own presses from the controls'), and a release of that pointer over the same control
// is a click. Runs after the frame's input, before the game's callbacks.
class UiSystem {
 public:
  // Reads the current world's pointers.
  static void processInput();
  // The topmost shown, interactable button or toggle under a pixel point (origin bottom-left),
  // at the current screen size: a control takes the pixels it is drawn on.
  static Behaviour* hitTest(Vec2 pixel);
  // Every screen text is drawn this much larger (a player's larger-text choice); 1 by default.
  static void setTextScale(float scale);
  static float textScale();
  // Presses a control as a click on it would (the keyboard and pad focus use it).
  static void click(Behaviour* control);
  // Pointer i (this frame's) is taken from the control it went down on, by `taker` (a drag that
  // scrolls a view): the control is let go and its release clicks nothing.
  static void takePointer(int i, ObjectId taker);
  // Whether a pixel lies inside every UiClip above `g` (true when there is none).
  static bool insideClips(const GameObject& g, Vec2 pixel, int screenW, int screenH);
};

}  // namespace engine
