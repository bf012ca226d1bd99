#pragma once
// A window can be taken away from outside: another program destroys it, or kills our connection
// to the X server (xkill, a crashed compositor). Xlib's default answer is to print an error and
// exit(1) at once, from inside whatever call noticed, so the run never reaches its quit path.
// Watching for it turns either into an ordinary close: the run loop ends, the world quits (and
// stores what it stores at quit), and the teardown skips what would talk to the lost server.
struct SDL_Window;

namespace engine {

// Starts watching the display of `window` (X11 only; elsewhere nothing happens).
void watchForLostWindow(SDL_Window* window);
// True once the window or the connection to its display has gone.
bool windowLost();

}  // namespace engine
