#include "engine/core/file_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace engine {

Result<std::FILE*> openForWriting(const std::string& path) {
  // Non-blocking, so a FIFO without a reader fails at once (ENXIO) instead of waiting for one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    const int err = errno;
    return Error{path, "", err == ENXIO ? "a FIFO that nothing reads" : std::generic_category().message(err)};
  }
  // Writes wait for a slow reader as a plain open's would; only the open must not.
  const int flags = ::fcntl(fd, F_GETFL);
  std::FILE* f = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (!f) {
    const int err = errno;
    ::close(fd);
    return Error{path, "", std::generic_category().message(err)};
  }
  return f;
}

}  // namespace engine
