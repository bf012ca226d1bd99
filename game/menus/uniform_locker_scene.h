#pragma once
// Builds the uniform locker group of the home screen: tabs for tops and bottoms, one carousel
// panel each (arrows, bonus, price, buy and lock buttons), the gold total, the advert and exit
// buttons, and a flat display figure in front view that wears the two showing materials.
//
// The group starts hidden; the home screen shows it (the panels then point at the stored choice)
// and hides it. Its UniformGroupCS sits on the returned object. The exit button (object named
// kUniformExitButton) calls BtnExit; the home screen may wrap that onClick to go back to its menu.
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/meta/uniform_table.h"

class UniformGroupCS;

namespace uniform_locker {
inline constexpr const char* kGroup = "UniformGroup";
inline constexpr const char* kTopPanel = "TopUniformPanel";
inline constexpr const char* kBottumPanel = "BottumUniformPanel";
inline constexpr const char* kUniformExitButton = "UniformExitBtn";
inline constexpr const char* kRewardAdButton = "RewardAdBtn";
// The exit button of a built group (null if it is gone).
engine::UiButton* exitButton(engine::GameObject& group);
}  // namespace uniform_locker

// Under `canvasRoot` (a new canvas of its own when null), with the carousels from `table`.
engine::GameObject& buildUniformLocker(engine::World& w, engine::Transform* canvasRoot,
                                       const UniformTable& table);
// With the bundled content/uniforms.json; a bad file is logged and leaves the carousels empty.
engine::GameObject& buildUniformLocker(engine::World& w, engine::Transform* canvasRoot);
