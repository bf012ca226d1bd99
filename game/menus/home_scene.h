#pragma once
// The home scene (the first of the app: main menu, settings, uniform locker) and the small
// loading scene that carries the player between scenes.
#include "engine/core/world.h"

namespace home_scene {
inline constexpr const char* kCanvas = "HomeCanvas";
inline constexpr const char* kMainGroup = "MainGroup";
inline constexpr const char* kMainMenu = "MainMenuPanel";
inline constexpr const char* kSettings = "SettingMenuPanel";
}  // namespace home_scene

void buildHomeScene(engine::World& w);
void buildLoadingScene(engine::World& w);

// The loading scene's look: the window shows it too while it starts (engine::StartCard).
namespace loading_look {
inline constexpr engine::Vec4 kBackground{0.06f, 0.1f, 0.2f, 1.0f};
inline constexpr const char* kText = "Loading...";
inline constexpr int kFontSize = 40;
}  // namespace loading_look
