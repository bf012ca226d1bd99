#pragma once
// "My levels": the player's own level files, kept in <data folder>/levels/<name>.json with the
// outcome of their last check beside them (<name>.check, valid only while the file is unchanged).
// Every file read here, made in the editor or brought from outside, goes through parseLevelFile
// as a shipped level does. Names come from the player and from dropped files, so a name is made
// safe before it becomes part of a path.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/error.h"
#include "game/levels/level_file.h"

namespace my_levels {

inline constexpr std::size_t kMaxNameBytes = 40;
// The list shows this many files at most (a folder filled by hand is not read without end).
inline constexpr std::size_t kMaxListed = 200;

enum class CheckState { Unchecked, Clearable, NotClearable };

struct CheckMark {
  CheckState state = CheckState::Unchecked;
  int plays = 0;  // clearing plays found, when clearable
};

struct Entry {
  std::string name;  // the file's stem, already a safe name
  std::filesystem::path file;
  CheckMark check;
  std::string error;     // the file does not load: its one-line message
  bool pending = false;  // not read yet (Index): its check and error are still to come
};

// The player's text as a file name: letters, digits, spaces, '-' and '_' kept, anything else
// (separators, dots, control characters) turned into '_', trimmed, at most kMaxNameBytes bytes;
// "level" when nothing is left.
std::string safeName(std::string_view text);

std::filesystem::path folder(const std::filesystem::path& dataDir);
std::filesystem::path fileOf(const std::filesystem::path& dataDir, const std::string& name);

// Every level file of the folder, by name.
std::vector<Entry> list(const std::filesystem::path& dataDir);
// The folder's levels as a list shows them, each file read once for as long as it stays the same
// (the same name, size, time and file, and the same of its check mark's file). Reading is done on
// a worker thread, so a folder of large files never holds a frame: what is not read yet is listed
// pending, and collect() hands over what the worker has read since.
class Index {
 public:
  Index() = default;
  ~Index() { stop(); }
  Index(const Index&) = delete;
  Index& operator=(const Index&) = delete;

  // Lists the folder (its names, sizes and times: no level is opened here) and has the worker
  // read what is new or changed. The entries by name: those known with their outcome, the rest
  // pending.
  std::vector<Entry> refresh(const std::filesystem::path& dataDir);
  // Fills in the entries the worker has read since; true when any changed.
  bool collect(std::vector<Entry>& entries);
  // Whether the worker still has files of the last refresh to read.
  bool reading() const { return reading_.load(); }
  // Waits for the worker, which gives up before its next file; what it has not read is read at
  // the next refresh.
  void stop();
  // Files the worker has read since the index was made (tests see what a refresh reads again).
  int reads() const { return reads_.load(); }

  struct Stamp {
    std::uintmax_t size = 0, inode = 0;
    int64_t time = 0;  // nanoseconds
    bool exists = false;
    bool operator==(const Stamp&) const = default;
  };

 private:
  struct Job {
    std::string name;
    Stamp level, check;
  };
  struct Known {
    Stamp level, check;
    CheckMark mark;
    std::string error;
  };
  void read(std::filesystem::path dataDir, std::vector<Job> jobs);

  std::filesystem::path dir_;
  std::map<std::string, Known> known_;  // read, by name (the main thread's)
  mutable std::mutex mutex_;
  std::vector<std::pair<Job, Known>> done_;  // read by the worker, not collected yet
  std::thread worker_;
  std::atomic<bool> cancel_{false}, reading_{false};
  std::atomic<int> reads_{0};
};

// A name not yet taken: `base` (made safe), or "base 2", "base 3"...
std::string freeName(const std::filesystem::path& dataDir, std::string_view base);

// Checks the text with parseLevelFile, then writes it (through a temporary file, so a failed
// write leaves the old file whole). The old check mark goes: it was for other text.
engine::Status save(const std::filesystem::path& dataDir, const std::string& name, const std::string& text);
engine::Result<LevelFile> load(const std::filesystem::path& dataDir, const std::string& name);
engine::Result<std::string> loadText(const std::filesystem::path& dataDir, const std::string& name);

// A level file from anywhere (a file dropped on the window, --level-file): validated, then saved
// under a free name made from its file name. Returns the name it was saved as.
engine::Result<std::string> importFile(const std::filesystem::path& dataDir,
                                       const std::filesystem::path& path);
// A level code (or a link holding one after "#level="), pasted by the player: checked as a
// level file is, then saved under a free name ("Shared level", "Shared level 2"...). The level
// comes without a check mark: only a Check on this device gives it one.
engine::Result<std::string> importCode(const std::filesystem::path& dataDir, std::string_view text);
// The code inside a pasted text: after "#level=" when it is a link, without spaces or line ends.
std::string codeInText(std::string_view text);
// Writes a copy of the level to <data folder>/exports/<name>.json; returns that path.
engine::Result<std::filesystem::path> exportLevel(const std::filesystem::path& dataDir,
                                                  const std::string& name);

// The check mark stored for the level's current text (Unchecked when none or when stale).
CheckMark readCheck(const std::filesystem::path& dataDir, const std::string& name);
void writeCheck(const std::filesystem::path& dataDir, const std::string& name, const std::string& text,
                CheckMark mark);

// "Clearable — 3 plays found", "Not clearable", "Not checked".
std::string checkText(CheckMark mark);

}  // namespace my_levels
