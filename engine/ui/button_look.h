#pragma once
// How a button or toggle on the same object looks in its state: its picture in `normal` colour,
// darker while a pointer holds it down, grey (and its labels faded) when it cannot be pressed.
// A toggle may also show `on` in place of `normal`. Only a change of state touches the colours.
#include "engine/core/behaviour.h"
#include "engine/math/math.h"

namespace engine {

class ButtonLook : public Behaviour {
 public:
  Vec4 normal{1.0f};
  Vec4 on{1.0f};
  bool useOn = false;  // a toggle that is on shows `on`
  static Vec4 disabledOf(Vec4 c);

  void onEnable() override;
  void lateUpdate() override;

 private:
  void paint(int state);
  int state_ = -1;
};

}  // namespace engine
