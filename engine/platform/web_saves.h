#pragma once
// Saves in the browser. The page mounts the save folder on IndexedDB (emscripten's IDBFS) and
// loads it before the game starts; SQLite writes into that folder in memory, and the browser
// keeps it only once the folder is flushed back to IndexedDB. So every file write SQLite makes
// is noticed (a wrapping VFS), and after the frame that wrote, the folder is flushed. A save is
// durable once its flush completes; the page counts the completed flushes.
// Browser build only.
#ifdef __EMSCRIPTEN__
#include <string>

namespace engine::web_saves {

// The folder the page mounted ("/save"), or empty when the browser refused the storage
// (private mode, no IndexedDB, quota): the run then goes on without saves.
std::string folder();

// Makes the noticing VFS SQLite's default. Call before the save store opens.
void install();

// True when SQLite wrote since the last call (and clears it).
bool takeWrites();

// Starts a flush to IndexedDB; one runs at a time, a flush asked for during one follows it.
void flush();

// Shows the page's warning line (the run goes on).
void warn(const std::string& text);

}  // namespace engine::web_saves
#endif
