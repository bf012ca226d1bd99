#pragma once
// Which input the player is using, for texts that tell them what to do: a finger on a touch
// platform; otherwise the mouse, until a key or a pad is used (or a pad is plugged in), and the
// mouse again once its button is pressed.
#include <cstdint>

enum class InputInUse : int32_t { Tap = 0, Click = 1, Keys = 2 };

// Follows this frame's input on from `before` (call once a frame).
InputInUse FollowInputInUse(InputInUse before);
// Where a screen starts, before any input.
InputInUse StartingInputInUse();
