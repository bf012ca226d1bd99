#pragma once
// The run-wide managers come into being in one place: the scenes a run can start on (home, and a
// level when the game starts straight on one) place them as they are built. Nothing else creates
// them; a `instance()` that finds none reads as missing and its caller does nothing.
#include "engine/core/world.h"

// Places the progress store (DataMr) always, as the scenes have always held one: the first one
// made lives on and later copies remove themselves as they wake. SoundManager and GlobalMr are
// placed only while the run has none, so a scene load never makes a second one.
void placeRunManagers(engine::World& w);
