/*
 * Writes the play tip at start and again only when the input in use changes; a Korean system keeps
 * its one text for good.
 */
#include "game/playscreen/tip_msg.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/ui/ui.h"

const char* TipMsgCS::TipText(InputInUse input) {
  switch (input) {
    case InputInUse::Tap:
      return TAP_TIP;
    case InputInUse::Keys:
      return KEYS_TIP;
    case InputInUse::Click:
      // Leaves for the return below the switch, so every path yields a text.
      break;
  }
  return CLICK_TIP;
}

void TipMsgCS::start() {
  _korean = engine::World::current().platform().systemLanguage() == "Korean";
  _input = StartingInputInUse();
  Show();
}

void TipMsgCS::update() {
  if (_korean) return;
  const InputInUse now = FollowInputInUse(_input);
  if (now == _input) return;
  _input = now;
  Show();
}

void TipMsgCS::Show() {
  if (engine::UiText* text = gameObject().getComponent<engine::UiText>())
    text->text = _korean ? Kor_tip : TipText(_input);
}
