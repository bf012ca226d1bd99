#pragma once
// The play tip: the scene's text, or its Korean translation on a Korean system.
#include "engine/core/behaviour.h"

class TipMsgCS : public engine::Behaviour {
 public:
  static constexpr const char* Kor_tip = "이동하거나 공을 차고자 하는 곳에 \n 탭을 하면 됩니다!";

  void start() override;
};
