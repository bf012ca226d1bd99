#include "engine/app/headless_app.h"

#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace engine {

bool HeadlessApp::step() {
  if (world_.quitRequested()) return false;
  float now = world_.time().unscaledTime + frameTime_;
  world_.frame(frameTime_, [&] {
    if (script_) script_->feed(world_, now);
    UiSystem::processInput();
  });
  if (afterFrame) afterFrame();
  return !world_.quitRequested();
}

int HeadlessApp::run(int frames) {
  int done = 0;
  while (done < frames && step()) ++done;
  return done;
}

}  // namespace engine
