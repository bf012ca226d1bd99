/*
 * Replaces the text on its own object once, at start, when the platform reports exactly "Korean"
 * as system language.
 */
#include "game/playscreen/tip_msg.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"

void TipMsgCS::start() {
  if (engine::World::current().platform().systemLanguage() != "Korean") return;
  if (engine::UiText* text = gameObject().getComponent<engine::UiText>()) text->text = Kor_tip;
}
