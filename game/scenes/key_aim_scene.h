#pragma once
// The key and pad aim point of a level scene (game/playscreen/key_aim.h) with its drawn mark,
// and the colour-safe unit shapes (game/playscreen/colour_safe_marks.h).
#include "engine/core/world.h"

class PlayUiCs;
class BallCS;

void buildKeyAim(engine::World& w, PlayUiCs& ui, BallCS& ball, float groundY);
