#pragma once
// The four opponent templates (field orc, line keeper, round keeper, goalkeeper): their objects
// and their look. The opponent-kind table (opponent_kinds.h) names them.
namespace engine {
class GameObject;
}  // namespace engine

// Builders: set up a fresh opponent on `root` (tag, body, rigid body, lines, effects, behaviour).
void buildOppUnit1(engine::GameObject& root);
void buildLineKeepOpp(engine::GameObject& root);
void buildRoundKeepOpp(engine::GameObject& root);
void buildGoalKeeper(engine::GameObject& root);
