#pragma once
// The play tip: what to do, in the words of the input in use (a tap on a touch platform, a click
// of the mouse, or the keys and the pad's buttons once one of them is used); or the Korean
// translation on a Korean system.
#include "engine/core/behaviour.h"
#include "game/playscreen/input_in_use.h"

class TipMsgCS : public engine::Behaviour {
 public:
  static constexpr const char* Kor_tip = "이동하거나 공을 차고자 하는 곳에 \n 탭을 하면 됩니다!";
  static constexpr const char* TAP_TIP = "Tap where you want to move\nor kick the ball!";
  static constexpr const char* CLICK_TIP = "Click where you want to move\nor kick the ball!";
  static constexpr const char* KEYS_TIP = "Aim with the arrows or the stick,\nthen press Space or A to kick!";
  static const char* TipText(InputInUse input);

  void start() override;
  void update() override;

 private:
  void Show();
  bool _korean = false;
  InputInUse _input = InputInUse::Click;
};
