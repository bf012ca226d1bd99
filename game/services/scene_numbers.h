#pragma once
// The game's scenes by number, defined here once: 0 home, 1 loading, level L is scene L + 1
// (2 to 31), then the scene that plays a level the player made and the level editor.
inline constexpr int kHomeSceneNum = 0;
inline constexpr int kLoadingSceneNum = 1;
inline constexpr int kFirstLevelScene = 2;
inline constexpr int kLastLevelScene = 31;
inline constexpr int kCustomLevelScene = 32;
inline constexpr int kEditorScene = 33;
inline constexpr int sceneOfLevel(int level) { return level + 1; }
