/*
 * Turns the shown model by frame time, wrapping yaw at 360 degrees.
 */
#include "engine/ui/ui_model_view.h"

#include <cmath>

#include "engine/core/time.h"

namespace engine {

void UiModelView::update() { yawDeg = std::fmod(yawDeg + turnDegPerSecond * Time::deltaTime(), 360.0f); }

}  // namespace engine
