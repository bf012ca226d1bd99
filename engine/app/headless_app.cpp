#include "engine/app/headless_app.h"

#include "engine/app/quit_signal.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace engine {

bool HeadlessApp::step() {
  if (world_.quitRequested() || quitSignalled()) return false;
  world_.frame(frameTime_, [&] {
    // The clock has moved on to this frame's time already.
    if (script_) script_->feed(world_, world_.time().unscaledTime);
    UiSystem::processInput();
  });
  if (afterFrame) afterFrame();
  return !world_.quitRequested() && !quitSignalled();
}

int HeadlessApp::run(int frames) {
  int done = 0;
  while (done < frames && step()) ++done;
  // A frame during which the quit arrives has run but is not counted.
  return done;
}

}  // namespace engine
