#include "game/app/event_file.h"

#include <cerrno>
#include <cstring>

#include "engine/core/error.h"
#include "engine/core/file_write.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/match/game_events.h"

EventFile::~EventFile() { close(); }

engine::Status EventFile::open(const std::string& path, engine::World& world) {
  close();
  engine::Result<std::FILE*> opened = engine::openForWriting(path);
  if (!opened) return engine::Error{path, "", "cannot write the events file (" + opened.error().what + ")"};
  file_ = *opened;
  path_ = path;
  writeError_.clear();
  lines_ = 0;
  listen(world);
  return {};
}

void EventFile::listen(engine::World& world) {
  GameEvents::setSink(world, [this](const std::string& line) { write(line); });
  world_ = &world;
}

void EventFile::write(const std::string& line) {
  ++lines_;
  if (file_ && writeError_.empty()) {
    // Whole lines, flushed, so a watching test can read them while the game runs; a full disk
    // shows here (or at the flush), and the run ends with the fault instead of a short file.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF ||
        std::fflush(file_) != 0)
      noteWriteError();
  }
  if (onLine) onLine(line);
}

void EventFile::close() {
  if (world_) {
    GameEvents::setSink(*world_, nullptr);
    world_ = nullptr;
  }
  if (file_) {
    if (std::fclose(file_) != 0 && writeError_.empty()) noteWriteError();
    file_ = nullptr;
  }
}

void EventFile::noteWriteError() {
  writeError_ =
      engine::Error{path_, "",
                    std::string("the events file could not be written (") + std::strerror(errno) + ")"}
          .message();
}
