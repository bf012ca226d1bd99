#pragma once
// The --events file: every game event as one JSON line, in the order emitted. While it is open
// it is the sink of its world's GameEvents; closing it (or destroying it) flushes the file and
// lets go. It goes before its world (declare it after the world).
#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/error.h"

namespace engine {
class World;
}

class EventFile {
 public:
  EventFile() = default;
  ~EventFile();
  EventFile(const EventFile&) = delete;
  EventFile& operator=(const EventFile&) = delete;

  // Creates or truncates the file and becomes the world's event sink; an error naming the file
  // when it cannot be written.
  engine::Status open(const std::string& path, engine::World& world);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  // Empty while every line reached the file; otherwise the first write fault, as one line naming
  // the file ("events.jsonl: the events file could not be written (No space left on device)").
  const std::string& writeError() const { return writeError_; }
  long lines() const { return lines_; }

  // Also told of every event line, whether or not a file is open (the run loop watches for the
  // result this way). Set before open(); listen() installs the sink without a file.
  std::function<void(const std::string& line)> onLine;
  void listen(engine::World& world);

 private:
  void write(const std::string& line);
  std::FILE* file_ = nullptr;
  void noteWriteError();
  std::string path_;
  std::string writeError_;
  long lines_ = 0;
  engine::World* world_ = nullptr;  // whose sink this is, while it is
};
