#pragma once
// The end of a play said at once, large, in the middle of the pitch: "GOAL!" when the ball goes
// in, "OUT" over a line, "TACKLED" when an orc takes it. It pops in at the moment the play ends
// and stays until the result dialog opens; "Watch again" shows it again when its replay reaches
// that moment. OUT and TACKLED play a short sound of their own as they pop. Only shown and heard:
// the end sequence and the dialog keep their own timing.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "game/match/shared_types.h"

class BallCS;
class WatchAgainCS;

class PlayBannerCS : public engine::Behaviour {
 public:
  engine::Ref<BallCS> cs_ball;
  engine::Ref<engine::UiText> tx_banner;
  engine::Ref<engine::GameObject> go_resultGroup;  // the banner steps aside once it shows
  engine::Ref<WatchAgainCS> cs_watchAgain;         // may be absent

  static constexpr float POP_SECONDS = 0.35f;
  static constexpr float POP_OVERSHOOT = 1.3f;
  // The word's height on the screen (0 bottom, 1 top) at 16:9 and wider, and at 9:16.
  static constexpr float LOW_ANCHOR_Y = 0.66f;
  static constexpr float TALL_ANCHOR_Y = 0.8f;

  void lateUpdate() override;

  // The banner's words for the ball's state when the play ended, or none.
  static const char* TextFor(BallStateType endState);
  // The banner's size t seconds after it appeared: from nothing past full size and back.
  static float PopScale(float t);

  // What shows now ("" when nothing does), for tests.
  const char* shown() const { return _shown ? _text : ""; }

 private:
  bool _ended = false;
  float _endTime = 0.0f;
  const char* _text = nullptr;
  bool _shown = false;
};
