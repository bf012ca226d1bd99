#include "engine/core/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace engine {

namespace {

std::string reason(int err) { return std::generic_category().message(err); }

// Closes the descriptor on every way out.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string byteSizeText(std::size_t bytes) {
  constexpr std::size_t kKiB = 1024, kMiB = 1024 * 1024;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB && bytes % kKiB == 0) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

Result<std::string> readBoundedFile(const std::string& path, std::size_t maxBytes, std::string_view what,
                                    const std::string& name) {
  const std::string& file = name.empty() ? path : name;
  const std::string thing(what);
  // Non-blocking, so that a FIFO without a writer cannot hold the open; the kind of file is then
  // asked of the open descriptor, so it cannot change between the check and the read.
  Fd in{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (in.fd < 0) return Error{file, "", "cannot open the " + thing + " (" + reason(errno) + ")"};
  struct stat st {};
  if (::fstat(in.fd, &st) != 0)
    return Error{file, "", "cannot read the " + thing + " (" + reason(errno) + ")"};
  if (S_ISDIR(st.st_mode)) return Error{file, "", "is a directory, not a " + thing};
  if (!S_ISREG(st.st_mode)) return Error{file, "", "is not a regular file"};
  const std::string tooLarge = "the " + thing + " is larger than " + byteSizeText(maxBytes);
  if (st.st_size > 0 && static_cast<unsigned long long>(st.st_size) > maxBytes)
    return Error{file, "", tooLarge};

  // Read until the end rather than trusting the size: a file may grow meanwhile, and some (under
  // /proc) report 0. One byte past the limit is enough to know it is too large.
  std::string text;
  text.resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : std::size_t{4096});
  std::size_t got = 0;
  for (;;) {
    if (got == text.size()) {
      if (got > maxBytes) return Error{file, "", tooLarge};
      text.resize(std::min(text.size() * 2, maxBytes + 1));
      if (got == text.size()) return Error{file, "", tooLarge};
    }
    const ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error{file, "", "cannot read the " + thing + " (" + reason(errno) + ")"};
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) return Error{file, "", tooLarge};
  text.resize(got);
  return text;
}

}  // namespace engine
