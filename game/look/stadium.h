#pragma once
// The stadium around the pitch: advertising boards along the lines, stands on both sides and
// behind the goal, and a crowd on them. Only drawn: nothing here has a body, so the play never
// meets it and no play changes with it.
#include "engine/core/world.h"

struct StadiumPlan {
  float centreX = 0.0f;  // the pitch's middle across
  float groundY = 0.0f;
  float bottomZ = 0.0f;  // the bottom line
  float goalZ = 0.0f;    // the goal line
  float width = 50.0f;   // between the side lines
};

// How far out the stands begin (from the side lines; from the goal line behind the goal), how
// deep they are, and how far the ground in front of them reaches toward the near end.
inline constexpr float kStandGap = 12.0f;
inline constexpr float kStandDepth = 8.0f;
inline constexpr float kStadiumNearMargin = 30.0f;
// The stands' top tier, over the ground.
inline constexpr float kStandTopHeight = 6.0f;

// Builds the boards, stands and crowd; returns the object they hang under.
engine::GameObject& buildStadium(engine::World& w, const StadiumPlan& plan);
