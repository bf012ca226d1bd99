#include "game/playscreen/result_stars.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/match/play_flow.h"

std::string ResultStarsCS::RuleFor(int star, const std::optional<StarThresholds>& t) {
  if (star == 1) return "Score a goal";
  if (!t || star < 1 || star > kMaxStars) return "";
  // A star needs more received passes than its threshold.
  const int passes = (star == 2 ? t->second : t->third) + 1;
  return "Score after " + std::to_string(passes) + "+ passes";
}

void ResultStarsCS::onEnable() {
  const PlayFlowCS* flow = cs_playFlow.get();
  _earned = flow ? std::clamp(static_cast<int>(flow->stars()), 0, kMaxStars) : 0;
  _clock = 0.0f;
  _shown = -1;
  const std::optional<StarThresholds> t = flow ? flow->starPasses : std::nullopt;
  for (int i = 0; i < kMaxStars; ++i) {
    const std::string rule = RuleFor(i + 1, t);
    if (engine::UiText* r = ui_rules[i].get()) r->text = rule;
    // A star the level does not have takes its row with it.
    if (engine::GameObject* row = go_rows[i].get()) row->setActive(!rule.empty());
  }
  Show(0);
}

void ResultStarsCS::update() {
  if (_earned == 0) return;
  // Unscaled: the dialog may open over a slowed or stopped game clock.
  _clock += gameObject().world().time().unscaledDeltaTime;
  const int due = std::min(_earned, static_cast<int>(_clock / kStepTime));
  if (due != _shown) Show(due);
  // The star just lit comes in large and eases back within one step.
  const float since = _clock - static_cast<float>(_shown) * kStepTime;
  const float pop = _shown > 0 ? std::clamp(1.0f - since / kStepTime, 0.0f, 1.0f) : 0.0f;
  // Through the star's scale: the panel's fit owns the font size.
  for (int i = 0; i < kMaxStars; ++i)
    if (engine::UiText* s = ui_stars[i].get())
      s->transform().setLocalScale(engine::Vec3(i + 1 == _shown ? 1.0f + (kPopScale - 1.0f) * pop : 1.0f));
}

void ResultStarsCS::Show(int lit) {
  _shown = lit;
  for (int i = 0; i < kMaxStars; ++i) {
    const bool on = i < lit;
    if (engine::UiText* s = ui_stars[i].get()) {
      s->text = on ? kLit : kUnlit;
      s->color = on ? litColor : unlitColor;
    }
    if (engine::UiText* r = ui_rules[i].get()) r->color = on ? ruleColor : ruleUnlitColor;
  }
}
