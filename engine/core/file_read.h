#pragma once
// Reads a whole input file (a level, a script, a content table) with the checks every such
// read needs: only a regular file (a directory, a FIFO or /dev/zero named by mistake is an error,
// not an empty file or an endless read), and no more than a given size.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/error.h"

namespace engine {

// The text of the regular file at `path`, at most `maxBytes` long. An error names the file as
// `name` (the path itself when empty) and says what is wrong in terms of `what` ("level file"):
//   "cannot open the level file (No such file or directory)", "is a directory, not a level file",
//   "is not a regular file", "the level file is larger than 1 MiB", "cannot read the level file (...)".
Result<std::string> readBoundedFile(const std::string& path, std::size_t maxBytes, std::string_view what,
                                    const std::string& name = {});

// "1 MiB", "64 KiB", "1000 bytes": a size limit as a message gives it.
std::string byteSizeText(std::size_t bytes);

}  // namespace engine
