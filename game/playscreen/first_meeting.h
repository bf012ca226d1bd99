#pragma once
// First meetings: the first time the player meets a kind of orc, a card over the play names it
// and says how to beat it, one line. Each kind's card is shown once (the save remembers it, under
// "Met_" and the kind's name); while one shows, game time stands still and the play screen hands
// it the input: a press, a key or a pad button puts it away, and the next kind's card, if any,
// takes its place.
//
// Cards are off unless the run turns them on (SetCardsOn on its world): a scripted run's timings,
// the level checker's plays, the daily proof and the tests' worlds were all made without cards,
// so they go on unaffected.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/match/shared_types.h"
#include "game/playscreen/input_in_use.h"

class FirstMeetingCS : public engine::Behaviour {
 public:
  // Set in the scene.
  engine::Ref<engine::GameObject> go_card;  // hidden while no card shows
  engine::Ref<engine::UiText> tx_card;      // the kind's line
  engine::Ref<engine::UiText> tx_hint;      // how to go on, in the input in use

  // Run state of a world; off in a new one.
  static void SetCardsOn(engine::World& world, bool on);
  static bool CardsOn(const engine::World& world);

  // The card's line for a kind of orc, broken after its name and habit to fit a phone; null for
  // the player's units and unknown kinds.
  static const char* CardText(UnitCharType kind);
  // What the save remembers a met kind under (after "Met_").
  static const char* MetName(UnitCharType kind);
  static const char* HintText(InputInUse input);

  // Queues a card for each kind in `kinds` (first appearance first) that has a card and that the
  // save has not met, shows the first and stops game time. Nothing without the run's progress
  // store, or with cards off. True when a card shows.
  bool Begin(const std::vector<UnitCharType>& kinds);
  bool showing() const { return _showing >= 0; }
  UnitCharType shownKind() const;
  // The play screen's frame while a card shows: a press, a key or a pad button puts it away,
  // stores the kind as met and shows the next; after the last one game time runs again.
  void HandleInput();

  void onDestroy() override;

 private:
  void Show(int index);
  void Close();

  std::vector<UnitCharType> _queue;
  int _showing = -1;  // index into _queue, -1: none shows
  InputInUse _input = InputInUse::Click;
};
