#pragma once
// What a level scene shows around the play that the play itself never reads: the marks over the
// holder and the receiver, and the marks at the screen's edge for team-mates out of view.
#include "engine/core/world.h"

class BallCS;

// Builds the two marks and the object that moves them; returns that object.
engine::GameObject& buildUnitMarkers(engine::World& w, BallCS& ball);
// Builds one edge mark per player unit on the play canvas under `canvas`.
engine::GameObject& buildMateEdgeMarks(engine::World& w, engine::Transform* canvas, BallCS& ball);
