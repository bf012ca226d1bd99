/*
 * Polls the home screen's level and its saved stars, and rewrites the label when either differs
 * from the remembered pair.
 */
#include "game/meta/level_stars_view.h"

#include "game/meta/main_scene.h"
#include "game/services/data_mr.h"
#include "game/services/level_stars.h"

namespace {
const char* const kRows[kMaxStars + 1] = {"☆☆☆", "★☆☆", "★★☆", "★★★"};
}  // namespace

void LevelStarsViewCS::update() {
  const MainSceneCS* home = cs_home.get();
  if (!home) return;
  const int lv = home->playSceneLv();
  const DataMr* data = DataMr::instance();
  const int stars = data ? data->levelStars(lv) : 0;
  if (lv == _shownLv && stars == _shownStars) return;
  _shownLv = lv;
  _shownStars = stars;
  // The count is clamped to 0..kMaxStars because it indexes kRows, so a stored 7 reads the last
  // row.
  if (engine::UiText* t = ui_stars.get())
    t->text = kRows[stars < 0 ? 0 : stars > kMaxStars ? kMaxStars : stars];
}
