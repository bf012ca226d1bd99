#include "game/playscreen/result_stars.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/match/play_flow.h"
#include "game/services/level_stars.h"

namespace {
// Lit and unlit stars, by how many are lit (short enough to sit in a string without a heap).
const char* const kRows[kMaxStars + 1] = {"☆☆☆", "★☆☆", "★★☆", "★★★"};
}  // namespace

void ResultStarsCS::onEnable() {
  const PlayFlowCS* flow = cs_playFlow.get();
  _earned = flow ? std::clamp(static_cast<int>(flow->stars()), 0, kMaxStars) : 0;
  _clock = 0.0f;
  _shown = -1;
  if (_earned > 0)
    Show(0);
  else if (engine::UiText* t = ui_stars.get())
    t->text.clear();
}

void ResultStarsCS::update() {
  if (_earned == 0) return;
  // Unscaled: the dialog may open over a slowed or stopped game clock.
  _clock += gameObject().world().time().unscaledDeltaTime;
  const int due = std::min(_earned, static_cast<int>(_clock / kStepTime));
  if (due != _shown) Show(due);
  if (engine::UiText* t = ui_stars.get()) {
    // Each star lights up large and eases back within one step.
    const float since = _clock - static_cast<float>(_shown) * kStepTime;
    const float pop = _shown > 0 ? std::clamp(1.0f - since / kStepTime, 0.0f, 1.0f) : 0.0f;
    t->fontSize = kTextSize + static_cast<int>(static_cast<float>(kPopSize - kTextSize) * pop);
  }
}

void ResultStarsCS::Show(int lit) {
  _shown = lit;
  if (engine::UiText* t = ui_stars.get()) t->text = kRows[lit];
}
