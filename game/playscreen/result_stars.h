#pragma once
// The stars a play earned, on the result dialog: "☆☆☆" when it opens, then one star lit after
// another, each with a small pop, so the award is seen. A play without a goal shows none. Woken
// when the dialog is first shown.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class PlayFlowCS;

class ResultStarsCS : public engine::Behaviour {
 public:
  static constexpr float kStepTime = 0.35f;  // between two stars lighting up
  static constexpr int kTextSize = 34;
  static constexpr int kPopSize = 46;  // the size a star lights up at, easing back to kTextSize

  // Set in the scene.
  engine::Ref<PlayFlowCS> cs_playFlow;
  engine::Ref<engine::UiText> ui_stars;

  void onEnable() override;
  void update() override;

  int shownStars() const { return _shown; }

 private:
  void Show(int lit);

  int _earned = 0;
  int _shown = -1;
  float _clock = 0.0f;
};
