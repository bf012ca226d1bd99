#pragma once
// Builds the result dialog of a level's play screen under `root` (the play canvas): a dim
// backdrop, and a panel with the title, the reason a play was lost, the level, the score and the
// gold gained with a coin, the replay / next / home row and the rate button. Hidden; the play
// screen shows it at the end of the play.
#include "engine/core/game_object.h"
#include "engine/core/world.h"

class BallCS;
class ResultDialogCS;
class WatchAgainCS;

// The play flow is set on it afterwards (playFlow), once the flow exists.
ResultDialogCS& buildResultDialog(engine::World& w, engine::Transform* root, int lvNum);

// The slow-motion replay of the play's end for the dialog's "Watch again", with its caption under
// `root`; it records the camera, the ball and every unit from the first frame.
WatchAgainCS& buildWatchAgain(engine::World& w, engine::Transform* root, ResultDialogCS& dialog, BallCS* ball,
                              engine::GameObject* camera);
