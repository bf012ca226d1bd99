#include "game/playscreen/input_in_use.h"

#include "engine/input/input.h"

InputInUse StartingInputInUse() {
  const engine::Input& in = engine::Input::get();
  if (in.touchPlatform()) return InputInUse::Tap;
  return in.padCount() > 0 ? InputInUse::Keys : InputInUse::Click;
}

InputInUse FollowInputInUse(InputInUse before) {
  const engine::Input& in = engine::Input::get();
  if (in.touchPlatform()) return InputInUse::Tap;
  if (in.anyKeyOrPad()) return InputInUse::Keys;
  // The key pointer is the keys' own press: it leaves them in use.
  for (int i = 0; i < in.pointerCount(); ++i)
    if (in.pointer(i).phase == engine::PointerPhase::Began && !in.keyPointerHeld()) return InputInUse::Click;
  return before;
}
