#pragma once
// Builds a level scene from a level file: the ball, the pitch and its lines (laid out by the goal
// post's layout tool), the goal with solid posts and crossbar, the aim marks, the following
// camera, the play screen on the 800-unit canvas, the play flow with every reference set, and
// the opponents the level places. Every value a scene editor would have set is set here, before
// the engine wakes the scene.
#include "engine/core/error.h"
#include "game/levels/level_file.h"

namespace engine {
class World;
}

namespace level_scene {
// Names of the scene objects (tests and tools find them by name).
inline constexpr const char* kBall = "Ball";
inline constexpr const char* kPlayFlow = "PlayFlow";
inline constexpr const char* kGoalPost = "GoalPost";
inline constexpr const char* kGoal = "Goal";
inline constexpr const char* kMainCamera = "MainCamera";
inline constexpr const char* kKickLine = "KickDirLine";
inline constexpr const char* kPlayCanvas = "PlayCanvas";
inline constexpr const char* kResumeButton = "ResumeBtn";
inline constexpr const char* kHomeButton = "HomeBtn";
inline constexpr const char* kPauseButton = "PauseBtn";
inline constexpr const char* kGoldLabel = "GoldLbl";
inline constexpr const char* kScoreLabel = "ScoreLbl";
inline constexpr const char* kStarLabel = "StarLbl";

// Template paths.
inline constexpr const char* kPlayerUnitTemplate = "UNIT/PLAYER_U";
inline constexpr const char* kFlashTemplate = "FX/Flash";
inline constexpr const char* kGoalinEffectTemplate = "FX/GoalIn";
// Opponent kinds are registered under their template path (opponent_kinds.h), "OPP/<kind>".

// The ball's sphere: it rests on the pitch surface, the ball's y being the surface + this.
inline constexpr float kBallRadius = 0.24f;

// Colours of the look (the renderer draws what is set here).
}  // namespace level_scene

// Registers the templates every level scene refers to (player unit, effects, every opponent
// kind of the table, the object-pool paths). Safe to call again: existing ones are kept.
void registerLevelTemplates(engine::World& world);

// Builds the scene into `world` (call it from a scene builder, before the scene wakes). The level
// was checked when it was parsed; an error here is an opponent without a kind in a level made in
// code, and the rest of the scene is still built.
engine::Status buildLevelScene(engine::World& world, const LevelFile& level);
