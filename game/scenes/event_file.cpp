/*
 * Writes game events to a file, one line each, by installing itself as the GameEvents sink. open()
 * closes an earlier file first, and listen() alone still counts lines and passes them to onLine
 * without a file.
 */
#include "game/scenes/event_file.h"

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"
#include "game/match/game_events.h"

EventFile::~EventFile() { close(); }

bool EventFile::open(const std::string& path, std::string* error) {
  close();
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    if (error) *error = path + ": cannot write the events file (" + std::strerror(errno) + ")";
    return false;
  }
  path_ = path;
  lines_ = 0;
  listen();
  return true;
}

void EventFile::listen() {
  GameEvents::setSink([this](const std::string& line) { write(line); });
  sinkInstalled_ = true;
}

void EventFile::write(const std::string& line) {
  ++lines_;
  if (file_) {
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);  // whole lines, so a watching test can read them while the game runs
  }
  if (onLine) onLine(line);
}

void EventFile::close() {
  // The sink captures `this`, so it has to go before the object does. The flag keeps close() from
  // clearing a sink this object never installed.
  if (sinkInstalled_) {
    GameEvents::setSink(nullptr);
    sinkInstalled_ = false;
  }
  if (file_) {
    if (std::fclose(file_) != 0) engine::logError(path_ + ": the events file could not be completed");
    file_ = nullptr;
  }
}
