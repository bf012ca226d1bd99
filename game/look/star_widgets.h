#pragma once
// Where the stars show over a play: the award on its result dialog (the level map shows each
// level's best on the home screen). One call from its scene.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

class PlayFlowCS;

// Over the result dialog's panel; nothing when the play flow has no play screen.
void buildResultStars(engine::World& w, PlayFlowCS& flow);
