#pragma once
// The game in a browser page: the same set-up as runGame(), with the saves in the page's
// IndexedDB folder, the events as console lines (one JSON line each, as --events writes them)
// and the frames driven by the browser. Browser build only.
#ifdef __EMSCRIPTEN__
#include "game/app/game_options.h"

// Starts the run and returns at once: 0 while the page plays on, 1 without WebGL 2, 2 for bad
// options or files (the line goes to the console).
int runWebGame(const GameOptions& options);
#endif
