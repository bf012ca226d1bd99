#pragma once
// What a level scene shows around the play that the play itself never reads: the marks over the
// holder and the receiver.
#include "engine/core/world.h"

class BallCS;

// Builds the two marks and the object that moves them; returns that object.
engine::GameObject& buildUnitMarkers(engine::World& w, BallCS& ball);
