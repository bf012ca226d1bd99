#include "game/look/star_widgets.h"

#include "engine/ui/screen_fit.h"
#include "game/look/palette.h"
#include "game/look/ui_build.h"
#include "game/match/play_flow.h"
#include "game/meta/level_stars_view.h"
#include "game/meta/main_scene.h"
#include "game/playscreen/play_ui.h"
#include "game/playscreen/result_stars.h"

using engine::Vec2;
using namespace ui_build;

void buildLevelStarsView(engine::World& w, engine::GameObject& levelBox, engine::Ref<MainSceneCS> home) {
  engine::GameObject& g = uiNode(w, "LevelStars", &levelBox.transform(), Vec2(0.5f, 0.0f), Vec2(0.0f, 13.0f),
                                 Vec2(160.0f, 24.0f));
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
  // In the dialog's panel when it has one, at its top right corner: the panel grows on tall
  // screens and the stars go with it (their own size and pop are left to them).
  engine::Transform* box = group->transform().find("ResultBox");
  engine::GameObject& g =
      box ? uiNode(w, "ResultStars", box, Vec2(1.0f, 1.0f), Vec2(-88.0f, -50.0f), Vec2(150.0f, 56.0f))
          : uiNode(w, "ResultStars", &group->transform(), Vec2(0.5f, 0.5f), Vec2(158.0f, 158.0f),
                   Vec2(150.0f, 56.0f));
  if (box) g.addComponent<engine::FitKeep>();
  auto& stars = g.addComponent<ResultStarsCS>();
  stars.cs_playFlow = &flow;
  stars.ui_stars = &uiText(g, "", ResultStarsCS::kTextSize, colour::gold);
}
