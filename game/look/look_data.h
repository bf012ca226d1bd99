#pragma once
// The game's look that the engine draws as data: the figures' animation states and gestures (the
// states the units play: "C_Run", "UnitMove", "UnitSliding", "OrcUnit", "Idle"; the "Kick"), and
// the pictures of its own (the seven kits, the football, the coin). The engine knows none of
// them by name; every run hands them in once at set-up, before the first scene is drawn.
#include <span>

#include "engine/render/pictures.h"
#include "engine/render/poses.h"

// Hands the pose table and the picture recipes to the engine (again: nothing changes).
void installLookData();

engine::PoseTable lookPoses();
std::span<const engine::PictureRecipe> lookPictures();
