#include "game/scenes/star_widgets.h"

#include "game/match/play_flow.h"
#include "game/meta/level_stars_view.h"
#include "game/meta/main_scene.h"
#include "game/playscreen/play_ui.h"
#include "game/playscreen/result_stars.h"
#include "game/scenes/palette.h"
#include "game/scenes/ui_build.h"

using engine::Vec2;
using namespace ui_build;

void buildLevelStarsView(engine::World& w, engine::GameObject& levelBox, engine::Ref<MainSceneCS> home) {
  engine::GameObject& g =
      uiNode(w, "LevelStars", &levelBox.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 13.0f), Vec2(160.0f, 24.0f));
  auto& view = g.addComponent<LevelStarsViewCS>();
  view.cs_home = home;
  view.ui_stars = &uiText(g, "", 20, colour::gold);
}

void buildResultStars(engine::World& w, PlayFlowCS& flow) {
  // The result group is hidden until the play ends; the stars sit in the top right corner of its
  // 480 by 400 panel, beside the title.
  auto* ui = dynamic_cast<PlayUiCs*>(flow.cs_playUiCs.get());
  engine::GameObject* group = ui ? ui->go_resultGroup.get() : nullptr;
  if (!group) return;
  engine::GameObject& g =
      uiNode(w, "ResultStars", &group->transform(), Vec2(0.5f, 0.5f), Vec2(158.0f, 158.0f), Vec2(150.0f, 56.0f));
  auto& stars = g.addComponent<ResultStarsCS>();
  stars.cs_playFlow = &flow;
  stars.ui_stars = &uiText(g, "", ResultStarsCS::kTextSize, colour::gold);
}
