/*
 * Shows cards one after another for the kinds Begin is given, with game time stopped from the
 * first card until the last is put away. Begin fills _queue and shows entry 0; each press that
 * HandleInput sees stores the shown kind as met, then either moves on with Show or ends with
 * Close. _showing indexes _queue, with -1 for no card. The on/off switch lives in the world's run
 * state, not in the component.
 */
#include "game/playscreen/first_meeting.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/match/game_events.h"
#include "game/services/data_mr.h"

namespace {
struct FirstMeetingCards {
  bool on = false;
};

bool anyButtonPressed(const engine::Input& in) {
  for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
    if (in.keyPressed(static_cast<engine::Key>(k))) return true;
  for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b)
    if (in.padPressed(static_cast<engine::PadButton>(b))) return true;
  return false;
}
}  // namespace

void FirstMeetingCS::SetCardsOn(engine::World& world, bool on) {
  world.runState<FirstMeetingCards>().on = on;
}
bool FirstMeetingCS::CardsOn(const engine::World& world) {
  // A world where SetCardsOn was never called may have no such state yet; that reads as off.
  const FirstMeetingCards* cards = world.findRunState<FirstMeetingCards>();
  return cards && cards->on;
}

const char* FirstMeetingCS::CardText(UnitCharType kind) {
  switch (kind) {
    case UnitCharType::Opp1:
      return "Field orc: slides at whoever has the ball;\npass before it arrives";
    case UnitCharType::LineKeeperOrc:
      return "Line keeper: leaps along its line at a pass;\npass wide of its reach";
    case UnitCharType::RoundKeeperOrc:
      return "Round keeper: springs at balls in its circle;\npass round the circle";
    case UnitCharType::GoalKeeper:
      return "Goalkeeper: dives at shots on goal;\nshoot at the side it is not on";
    default:
      return nullptr;
  }
}

// The kinds here and in CardText must stay the same: Begin queues by this name alone, and Show
// then hands CardText's line to the label.
const char* FirstMeetingCS::MetName(UnitCharType kind) {
  switch (kind) {
    case UnitCharType::Opp1:
      return "FieldOrc";
    case UnitCharType::LineKeeperOrc:
      return "LineKeeper";
    case UnitCharType::RoundKeeperOrc:
      return "RoundKeeper";
    case UnitCharType::GoalKeeper:
      return "GoalKeeper";
    default:
      return nullptr;
  }
}

const char* FirstMeetingCS::HintText(InputInUse input) {
  switch (input) {
    case InputInUse::Tap:
      return "Tap to play";
    case InputInUse::Keys:
      return "Press a key or a button to play";
    case InputInUse::Click:
      // Click shares the return below, which also answers a value outside the enum.
      break;
  }
  return "Click to play";
}

UnitCharType FirstMeetingCS::shownKind() const {
  return showing() ? _queue[static_cast<size_t>(_showing)] : UnitCharType::None;
}

bool FirstMeetingCS::Begin(const std::vector<UnitCharType>& kinds) {
  _queue.clear();
  DataMr* data = DataMr::instance();
  if (!CardsOn(engine::World::current()) || !data) return false;
  for (UnitCharType k : kinds) {
    const char* name = MetName(k);
    if (!name || data->HasMet(name)) continue;
    // A kind listed twice gets one card, at its first place: Opp1, GoalKeeper, Opp1 queues Opp1,
    // GoalKeeper.
    if (std::find(_queue.begin(), _queue.end(), k) == _queue.end()) _queue.push_back(k);
  }
  if (_queue.empty()) return false;
  // Set before Show, which picks the hint from it.
  _input = StartingInputInUse();
  Show(0);
  engine::Time::setTimeScale(0.0f);
  return true;
}

void FirstMeetingCS::Show(int index) {
  _showing = index;
  const UnitCharType kind = _queue[static_cast<size_t>(index)];
  if (engine::UiText* t = tx_card.get()) t->text = CardText(kind);
  if (engine::UiText* h = tx_hint.get()) h->text = HintText(_input);
  if (engine::GameObject* card = go_card.get()) card->setActive(true);
  GameEvents::emit("first_meeting", {{"kind", std::string_view(MetName(kind))}});
}

void FirstMeetingCS::HandleInput() {
  if (!showing()) return;
  const engine::Input& in = engine::Input::get();
  // The hint follows the hand the player reaches for.
  const InputInUse now = FollowInputInUse(_input);
  if (now != _input) {
    _input = now;
    if (engine::UiText* h = tx_hint.get()) h->text = HintText(_input);
  }
  bool pressed = anyButtonPressed(in);
  for (int i = 0; i < in.pointerCount() && !pressed; ++i)
    pressed = in.pointer(i).phase == engine::PointerPhase::Began;
  if (!pressed) return;
  // Stored when the card is put away, not when it shows, so a card left up by quitting comes
  // again. It must come before Show or Close, since both change what shownKind returns.
  if (DataMr* data = DataMr::instance()) data->SaveMet(MetName(shownKind()));
  // With two queued, the first press has 0 + 1 < 2 and shows entry 1; the second has 1 + 1 = 2 and
  // closes.
  if (static_cast<size_t>(_showing) + 1 < _queue.size()) {
    Show(_showing + 1);
    return;
  }
  Close();
}

void FirstMeetingCS::Close() {
  _showing = -1;
  _queue.clear();
  if (engine::GameObject* card = go_card.get()) card->setActive(false);
  engine::Time::setTimeScale(1.0f);
  GameEvents::emit("first_meeting_closed");
}

void FirstMeetingCS::onDestroy() {
  // A scene left with a card up (the app quits) does not leave the next one frozen.
  if (showing()) engine::Time::setTimeScale(1.0f);
}
