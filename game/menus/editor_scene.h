#pragma once
// The level editor's scene (kEditorScene) and the scene that plays a level the player made
// (kCustomLevelScene: a test play from the editor, a check's first clearing play shown again, or
// a level started from "My levels"). Both read the run's editor session (editor_session.h).
#include "engine/core/world.h"

namespace editor_scene {
inline constexpr const char* kCanvas = "EditorCanvas";
inline constexpr const char* kEditor = "Editor";
}  // namespace editor_scene

void buildEditorScene(engine::World& w);
void buildCustomLevelScene(engine::World& w);
