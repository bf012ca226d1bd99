#pragma once
// One game per save folder: an advisory lock (flock) on <dir>/orcpass.lock, held for the whole run.
// Two copies writing one save would each write their own totals over the other's; the second copy
// refuses to start instead. The kernel drops the lock when the process ends, however it ends, so a
// crash or a kill never leaves a stale lock behind.
#include <filesystem>
#include <string>

namespace engine {

class SaveFolderLock {
 public:
  enum class State {
    Held,         // this process holds the folder
    Busy,         // another process holds it
    Unavailable,  // the lock file cannot be opened or locked (a folder in its place, a read-only folder)
  };
  static constexpr const char* kFileName = "orcpass.lock";

  // Tries once; never waits.
  explicit SaveFolderLock(const std::filesystem::path& dir);
  ~SaveFolderLock();
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  State state() const { return state_; }
  const std::filesystem::path& file() const { return file_; }
  // Why the lock is not held ("" when it is).
  const std::string& reason() const { return reason_; }

 private:
  std::filesystem::path file_;
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string reason_;
};

}  // namespace engine
