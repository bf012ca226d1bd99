#pragma once
// Screen controls shared by the platform's own overlays (the advert and the leaderboard): a
// full-screen dim panel on a canvas drawn above the game's, which also swallows every click so
// nothing under it reacts while it is up.
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/ui/ui.h"

namespace engine {
class World;
}

namespace engine::overlay_ui {

// Above every canvas of the game.
inline constexpr int kOverlaySortOrder = 1000;

// A hidden canvas object under `parent` with a full-screen dim picture and a full-screen button
// (onClick empty: it only blocks). Returns the canvas object.
GameObject& makeOverlay(GameObject& parent, const std::string& name, Vec4 dim);
// A text line anchored at (anchorX, anchorY) of `parent`'s rectangle.
UiText& addText(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, int fontSize,
                const std::string& text, Vec4 colour = Vec4(1.0f));
// A "panel" picture of `size` in the middle of `parent`'s rectangle; it takes no clicks.
UiImage& addPanel(GameObject& parent, const std::string& name, Vec2 size, Vec4 colour);
// The blocking button made by makeOverlay.
UiButton* overlayButton(GameObject& overlay);

// A short message near the bottom of the screen, over everything, for `seconds` of unscaled time
// (so it also shows while the game is paused). It takes no clicks. A new one replaces the last.
void showNotice(World& world, const std::string& text, float seconds = 2.5f);
// The notice on screen now, or "" (tests and tools read it).
std::string shownNotice(World& world);

}  // namespace engine::overlay_ui
