#pragma once
// Keyboard and game-controller focus for the screen controls. One control of the topmost layer
// (the highest canvas sort order that has any) is focused: the arrows, the D-pad or the stick
// move the focus to the nearest control in that direction, Tab to the next one in tree order,
// Enter, Space or A press it, and Escape or B press the layer's cancel control (a back, close
// or resume button). The focus shows only once a key or pad has been used, and a pointer press
// hides it again. While the input's key pointer is on, the keys belong to the game.
//
// A button with no click handler (a blocker behind an overlay, a press area the game reads
// itself) takes no focus.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/math.h"

namespace engine {

class UiFocus {
 public:
  enum class Move { Left, Right, Up, Down, Next };

  // Reads the current world's keys and pad; UiSystem::processInput calls it after the pointers.
  static void processInput();

  // The focused control, when the focus is on show (the focus ring is drawn around it).
  static Behaviour* shown();
  static Behaviour* focused();
  static void focus(Behaviour* control);
  static void clear();

  // The controls that can take the focus now, in tree order (the topmost layer only).
  static void navigable(std::vector<Behaviour*>& out);
  // The control a move from `from` reaches among `among` (nullptr: none in that direction).
  // Directional moves take the nearest centre in that direction, a sideways offset counting
  // double; Next takes the following control in `among`, wrapping.
  static Behaviour* step(Behaviour* from, Move move, const std::vector<Behaviour*>& among);
  // The control a layer starts on: the first one marked focusFirst, else the first one.
  static Behaviour* initial(const std::vector<Behaviour*>& among);
  // The layer's cancel control, or nullptr.
  static Behaviour* cancelOf(const std::vector<Behaviour*>& among);
};

}  // namespace engine
