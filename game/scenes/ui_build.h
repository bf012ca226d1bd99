#pragma once
// Small builders for screen controls on the 800-unit canvas (y up from the bottom-left), shared
// by the scenes that lay out menus, and the menu colours.
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/ui/ui.h"

namespace ui_build {

namespace colour {
inline const engine::Vec4 dim{0.0f, 0.0f, 0.0f, 0.55f};
inline const engine::Vec4 panel{0.12f, 0.16f, 0.3f, 0.92f};
inline const engine::Vec4 button{0.2f, 0.55f, 0.95f, 1.0f};
inline const engine::Vec4 gold{1.0f, 0.84f, 0.2f, 1.0f};
}  // namespace colour

// A control anchored at one point of its parent, pivot at its centre.
engine::GameObject& uiNode(engine::World& w, const char* name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 pos, engine::Vec2 size);
// A control that fills its parent.
engine::GameObject& uiStretch(engine::World& w, const char* name, engine::Transform* parent);
engine::UiText& uiText(engine::GameObject& g, const std::string& text, int size,
                       engine::Vec4 color = engine::Vec4(1.0f));
engine::UiImage& uiImage(engine::GameObject& g, const char* picture, engine::Vec4 color = engine::Vec4(1.0f));
// A labelled button (220 x 64, menu blue, unless told otherwise).
engine::UiButton& uiButton(engine::World& w, const char* name, engine::Transform* parent, engine::Vec2 anchor,
                           engine::Vec2 pos, const char* label, std::function<void()> onClick,
                           engine::Vec2 size = engine::Vec2(220.0f, 64.0f), int fontSize = 28,
                           engine::Vec4 color = colour::button);

}  // namespace ui_build
