#pragma once
// The four opponent templates (field orc, line keeper, round keeper, goalkeeper): their objects,
// their look, and the fields a level file may override. They plug into the level scene builder
// through the opponent registry.
#include <nlohmann/json.hpp>
#include <string>

#include "game/scenes/opponent_registry.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

// Builders: set up a fresh opponent on `root` (tag, body, rigid body, lines, effects, behaviour).
void buildOppUnit1(engine::GameObject& root);
void buildLineKeepOpp(engine::GameObject& root);
void buildRoundKeepOpp(engine::GameObject& root);
void buildGoalKeeper(engine::GameObject& root);

// Every kind, by the name a level file gives it ("OppUnit1CS", "LineKeepOppCS", ...).
void registerOpponentKinds(OpponentRegistry& registry);

// Registers each kind as a template under "OPP/<kind>", and the field orc and the line keeper
// under the pool's paths "UNIT/OPP1" and "UNIT/OPP2". Templates already there are kept.
void registerOpponentTemplates(engine::World& world);

// Sets one public field of an opponent of `kind` from a level file's "fields" entry. Returns ""
// when set, otherwise what is wrong ("unknown field", "expected a number from 0 to 60, got -2").
std::string applyOpponentField(engine::GameObject& root, const std::string& kind, const std::string& name,
                               const nlohmann::json& value);
