/*
 * Turns the play flow's count of received passes into three label texts. update() works out a
 * single Next whenever that count changes and builds the caption, stars and to-do line from it, so
 * they agree.
 */
#include "game/playscreen/next_star.h"

#include <algorithm>

#include "game/match/play_flow.h"

NextStarCS::Next NextStarCS::NextFor(int receivedPasses, const std::optional<StarThresholds>& t) {
  if (!t) return {1, 0};
  const int now = starsForPlay(true, receivedPasses, t);
  if (now >= kMaxStars) return {kMaxStars, 0};
  // A star comes with more received passes than its threshold.
  const int threshold = now + 1 == 2 ? t->second : t->third;
  // With t->second at 4, a play at one star with 3 passes gives {2, 2}, as 4 + 1 - 3 passes are
  // missing.
  return {now + 1, std::max(0, threshold + 1 - receivedPasses)};
}

const char* NextStarCS::CaptionFor(const Next& n, const std::optional<StarThresholds>& t) {
  if (n.passes > 0) return "NEXT STAR";
  // Zero passes also comes back when there are no thresholds, so t is checked before claiming all
  // stars.
  return t && n.stars >= kMaxStars ? "ALL STARS" : "STAR";
}

std::string NextStarCS::StarsFor(const Next& n) {
  std::string s;
  for (int i = 0; i < n.stars; ++i) s += "★";
  return s;
}

std::string NextStarCS::ToDoFor(const Next& n) {
  if (n.passes <= 0) return "score!";
  return std::to_string(n.passes) + (n.passes == 1 ? " more pass" : " more passes");
}

void NextStarCS::onEnable() {
  // Written before it is first drawn, not a frame later.
  _shownPasses = -1;
  update();
}

void NextStarCS::update() {
  const PlayFlowCS* flow = cs_playFlow.get();
  // Leaving before _shownPasses is stored lets a later frame write the texts once the flow is
  // there.
  if (!flow) return;
  const int passes = flow->receivedPasses();
  if (passes == _shownPasses) return;
  _shownPasses = passes;
  const Next n = NextFor(passes, flow->starPasses);
  if (engine::UiText* t = tx_caption.get()) t->text = CaptionFor(n, flow->starPasses);
  if (engine::UiText* t = tx_stars.get()) t->text = StarsFor(n);
  if (engine::UiText* t = tx_toDo.get()) t->text = ToDoFor(n);
}
