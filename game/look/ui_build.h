#pragma once
// Small builders for screen controls on the 800-unit canvas (y up from the bottom-left), shared
// by the scenes that lay out menus (their colours are in palette.h).
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/screen_fit.h"
#include "engine/ui/ui.h"
#include "game/look/palette.h"

namespace ui_build {

// A control anchored at one point of its parent, pivot at its centre.
engine::GameObject& uiNode(engine::World& w, const char* name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 pos, engine::Vec2 size);
// A control that fills its parent.
engine::GameObject& uiStretch(engine::World& w, const char* name, engine::Transform* parent);
engine::UiText& uiText(engine::GameObject& g, const std::string& text, int size,
                       engine::Vec4 color = engine::Vec4(1.0f));
engine::UiImage& uiImage(engine::GameObject& g, const char* picture, engine::Vec4 color = engine::Vec4(1.0f));
// A labelled button (220 x 64, menu blue, unless told otherwise) that looks pressed while held
// and grey while it cannot be pressed, and clicks when pressed (unless `click` is false: a
// handler that plays its own tap).
engine::UiButton& uiButton(engine::World& w, const char* name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 pos, const char* label, std::function<void()> onClick,
                           engine::Vec2 size = engine::Vec2(220.0f, 64.0f), int fontSize = 28,
                           engine::Vec4 color = colour::button, bool click = true);
// The menu's tap sound (nothing without the run's sound manager).
void clickSound();
// A switch showing ON or OFF on a green or grey pill; it clicks when turned.
engine::UiToggle& uiSwitch(engine::World& w, const char* name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 pos, engine::Vec2 size = engine::Vec2(120.0f, 60.0f));
// Moves a control (its anchor and position in its parent's units) and zooms its contents by
// `zoom` about it; the control needs a FitToScreen (zoomable()).
engine::FitToScreen& zoomable(engine::GameObject& g);
void arrange(engine::GameObject& g, engine::Vec2 anchor, engine::Vec2 pos, float zoom);

}  // namespace ui_build
