#pragma once
// Opens an output file (the events file, a screenshot) without ever waiting in open(): a FIFO
// that no process reads would hold a plain open for good. Devices and pipes that are read
// (/dev/full, /dev/fd/N) are opened as before, and writes then wait as usual.
#include <cstdio>
#include <string>

#include "engine/core/error.h"

namespace engine {

// `path` opened "wb" (created, or cut to nothing), or the error naming it with why it cannot be
// ("No such file or directory", "a FIFO that nothing reads").
Result<std::FILE*> openForWriting(const std::string& path);

}  // namespace engine
