#include "game/look/star_widgets.h"

#include <string>

#include "engine/ui/screen_fit.h"
#include "game/look/palette.h"
#include "game/look/ui_build.h"
#include "game/match/play_flow.h"
#include "game/playscreen/play_ui.h"
#include "game/playscreen/result_stars.h"

using engine::Vec2;
using namespace ui_build;

void buildResultStars(engine::World& w, PlayFlowCS& flow) {
  // The result group is hidden until the play ends. The stars stand in a well of the dialog's
  // panel under the level line, one row each, the star beside the rule that earns it; the panel
  // grows on tall screens and the rows go with it (the stars' own size and pop are left to them).
  auto* ui = dynamic_cast<PlayUiCs*>(flow.cs_playUiCs.get());
  engine::GameObject* group = ui ? ui->go_resultGroup.get() : nullptr;
  if (!group) return;
  engine::Transform* box = group->transform().find("ResultBox");
  engine::Transform* parent = box ? box : &group->transform();
  engine::GameObject& g = uiNode(w, "ResultStars", parent, Vec2(0.5f, 1.0f), Vec2(0.0f, -236.0f),
                                 Vec2(460.0f, ResultStarsCS::kPanelHeight));
  uiImage(g, "panel", colour::inset).raycastTarget = false;
  auto& stars = g.addComponent<ResultStarsCS>();
  stars.cs_playFlow = &flow;
  stars.litColor = colour::gold;
  stars.unlitColor = colour::starUnlit;
  stars.ruleColor = engine::Vec4(1.0f);
  stars.ruleUnlitColor = colour::scoreCaption;
  constexpr float kRow = ResultStarsCS::kRowHeight;
  for (int i = 0; i < kMaxStars; ++i) {
    const std::string name = "StarRow" + std::to_string(i + 1);
    engine::GameObject& row = uiNode(w, name.c_str(), &g.transform(), Vec2(0.5f, 1.0f),
                                     Vec2(0.0f, -22.0f - kRow * static_cast<float>(i)), Vec2(440.0f, kRow));
    engine::GameObject& star =
        uiNode(w, "Star", &row.transform(), Vec2(0.0f, 0.5f), Vec2(40.0f, 0.0f), Vec2(44.0f, kRow));
    auto& starText = uiText(star, ResultStarsCS::kUnlit, ResultStarsCS::kTextSize, colour::starUnlit);
    auto& rule =
        uiText(uiNode(w, "Rule", &row.transform(), Vec2(0.0f, 0.5f), Vec2(250.0f, 0.0f), Vec2(360.0f, kRow)),
               "", 22, colour::scoreCaption);
    rule.align = engine::TextAlign::Left;
    rule.outline = false;
    stars.go_rows[static_cast<size_t>(i)] = &row;
    stars.ui_stars[static_cast<size_t>(i)] = &starText;
    stars.ui_rules[static_cast<size_t>(i)] = &rule;
  }
}
