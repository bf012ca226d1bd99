#include "engine/storage/folder_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>

namespace engine {

SaveFolderLock::SaveFolderLock(const std::filesystem::path& dir) : file_(dir / kFileName) {
  // O_NOFOLLOW: a symlink planted here must not make us create or lock a file elsewhere.
  fd_ = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd_ < 0) {
    reason_ = std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
    return;
  }
  const int err = errno;
  state_ = err == EWOULDBLOCK ? State::Busy : State::Unavailable;
  reason_ = std::strerror(err);
  ::close(fd_);
  fd_ = -1;
}

SaveFolderLock::~SaveFolderLock() {
  // Closing releases the lock. The file stays: removing it would race with a copy starting now.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
