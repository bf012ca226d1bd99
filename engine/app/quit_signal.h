#pragma once
// SIGTERM, SIGINT and SIGHUP end the run the way closing the window does: the loops stop at the
// end of the frame and the world quits normally, so what must be stored on the way out is stored.
namespace engine {

// Installs the handlers (the app calls it once, before its loop). A second signal while the
// first is being handled is left to the default action, so a stuck exit can still be ended.
void installQuitSignals();
// True once one of those signals has arrived.
bool quitSignalled();

}  // namespace engine
