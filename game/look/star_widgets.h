#pragma once
// Where the stars show: the best of the chosen level on the home screen, and the award over a
// play's result dialog. Each builder is one call from its scene.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

class MainSceneCS;
class PlayFlowCS;

// Under the level number of the home screen's level choice box.
void buildLevelStarsView(engine::World& w, engine::GameObject& levelBox, engine::Ref<MainSceneCS> home);
// Over the result dialog's panel; nothing when the play flow has no play screen.
void buildResultStars(engine::World& w, PlayFlowCS& flow);
