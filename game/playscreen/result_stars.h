#pragma once
// The stars on the result dialog, each beside the rule that earns it ("Score a goal", "Score after
// 3+ passes", ...), so a player sees what the level asks for. A play's earned stars light one
// after another, each with a small pop; a play without a goal lights none, and its rules still
// say what the next try could earn. A level without star thresholds has only the goal's star.
// Woken when the dialog is first shown.
#include <array>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"
#include "game/services/level_stars.h"

class PlayFlowCS;

class ResultStarsCS : public engine::Behaviour {
 public:
  static constexpr float kStepTime = 0.35f;  // between two stars lighting up
  static constexpr int kTextSize = 30;
  static constexpr float kPopScale = 1.45f;  // a star lights up this much larger, easing back
  static constexpr float kRowHeight = 34.0f;
  static constexpr float kPanelHeight = 10.0f + kRowHeight * 3.0f;
  static constexpr const char* kLit = "★";
  static constexpr const char* kUnlit = "☆";

  // The rule of star `star` (1 to 3); "" for a star the level does not have.
  static std::string RuleFor(int star, const std::optional<StarThresholds>& t);

  // Set in the scene: one row per star, its star and its rule.
  engine::Ref<PlayFlowCS> cs_playFlow;
  std::array<engine::Ref<engine::GameObject>, kMaxStars> go_rows;
  std::array<engine::Ref<engine::UiText>, kMaxStars> ui_stars;
  std::array<engine::Ref<engine::UiText>, kMaxStars> ui_rules;
  engine::Vec4 litColor{1.0f, 0.84f, 0.2f, 1.0f};
  engine::Vec4 unlitColor{0.55f, 0.6f, 0.75f, 1.0f};
  engine::Vec4 ruleColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Vec4 ruleUnlitColor{0.72f, 0.76f, 0.88f, 1.0f};

  void onEnable() override;
  void update() override;

  // Stars lit so far (-1 before the dialog shows).
  int shownStars() const { return _shown; }

 private:
  void Show(int lit);

  int _earned = 0;
  int _shown = -1;
  float _clock = 0.0f;
};
