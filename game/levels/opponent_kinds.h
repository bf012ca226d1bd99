#pragma once
// The opponent kinds, one row each: everything the level-file parser, the level scene builder and
// the level checker know about a kind. A new kind is its behaviour in game/units/, its template
// builder in opponent_templates.cpp and one row in opponent_kinds.cpp; nothing else names it.
#include <string>
#include <string_view>
#include <vector>

#include "game/match/shared_types.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

// A public number of the kind's behaviour that a level file may set under "fields".
struct OpponentField {
  std::string_view name;  // the behaviour's field, as the level file spells it: "unitLeapSpeed"
  float lo, hi;           // the values a level may give it (inclusive)
  void (*set)(engine::GameObject& root, float value);
  std::string_view label;  // what the editor shows a person: "Slide speed"
};

struct OpponentKind {
  std::string_view name;   // the level file's "kind" and the behaviour's class: "OppUnit1CS"
  std::string_view label;  // what the editor shows a person: "Field orc"
  UnitCharType type;       // what the built unit's unitType reads
  // Sets up a fresh opponent on `root`: tag, body, rigid body, effects, the behaviour with its
  // references. The level's placement and field values are applied after it.
  void (*build)(engine::GameObject& root);
  std::vector<OpponentField> fields;
  // Public references the template sets; a level that names one is told it cannot change it.
  std::vector<std::string_view> references;
  std::string templatePath;  // "OPP/OppUnit1CS"
  std::string poolPath;      // the object pool's path for this kind ("UNIT/OPP1"), or ""
  // How far the level checker reckons the kind reaches across a ball's path (a leap, a dive, a
  // stretch) and toward a ball that has stopped, when it aims passes and shots around it.
  float pathReach, landingReach;

  const OpponentField* field(std::string_view fieldName) const;
  bool isReference(std::string_view fieldName) const;
};

// Every kind, in the order messages list them.
const std::vector<OpponentKind>& opponentKinds();
// The kind a level file names, or the one a unit's unitType reads; nullptr when there is none.
const OpponentKind* findOpponentKind(std::string_view name);
const OpponentKind* findOpponentKind(UnitCharType type);
// "OppUnit1CS, LineKeepOppCS, ...": the names, for messages.
std::string opponentKindList();

// Registers each kind's template under its template path and, where it has one, its pool path.
// Templates already there are kept.
void registerOpponentTemplates(engine::World& world);
