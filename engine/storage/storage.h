#pragma once
// The engine's storage: the game's key-value saves and the engine's stored settings, both in one
// SQLite file, <dir>/orcpass.sqlite. Main loop only (one connection, no locking of our own).
//
// File format (schema version 2, PRAGMA user_version):
//   kv(key TEXT PRIMARY KEY, type TEXT 'int'|'bool', value INTEGER in int32 range)   -- the saves
//   settings(key TEXT PRIMARY KEY, value INTEGER in int32 range)                     -- the settings
//   scores(board TEXT, score INTEGER, at INTEGER)          -- the device's leaderboards (version 2)
// A version 1 file gains the scores table when it is opened.
//
// Types: every value is stored as an integer; a bool is 0 or 1. The type column only records which
// save wrote the key (handy when reading a save file by hand). Reads convert instead of failing:
// an int read as a bool is `value != 0`, a bool read as an int is 0 or 1. hasKey() is true for
// either type. Settings and saves are separate namespaces: a setting never answers hasKey().
//
// Reads come from an in-memory copy loaded (and validated) at open, so a read during play never
// touches the disk and never fails. A save writes the disk first and changes the copy only once
// the write has committed: a failed write logs an error and the copy still matches the disk.
// Because of that copy, open one Storage per file: a second one would not see the first's saves.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Storage {
 public:
  // Opens (creating if needed) <dir>/orcpass.sqlite. Never fails: a damaged or unreadable file is
  // moved aside with its -journal/-wal/-shm files (orcpass.sqlite.corrupt-<n>...), a warning naming
  // it is logged and a fresh save starts. If no file can be written there, the store runs in memory
  // (an error is logged) and behaves the same for the rest of the run.
  explicit Storage(std::filesystem::path dir);
  // A store that never touches the disk (tests, and worlds that were given no data folder).
  static std::unique_ptr<Storage> inMemoryStore();
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // True when nothing reaches the disk (the file could not be opened for writing).
  bool inMemory() const { return db_ == nullptr; }

  // Key-value save facility (the game's saves). Every save is durable when it returns.
  bool hasKey(std::string_view key) const;
  int32_t loadInt(std::string_view key, int32_t fallback = 0) const;
  void saveInt(std::string_view key, int32_t value);
  bool loadBool(std::string_view key, bool fallback = false) const;
  void saveBool(std::string_view key, bool value);
  void deleteKey(std::string_view key);

  // The engine's stored settings: an int under a string key with a default (a separate table).
  int32_t settingInt(std::string_view key, int32_t fallback) const;
  void setSettingInt(std::string_view key, int32_t value);

  // The device's leaderboards: the best kScoresKept scores of each board, highest first, the
  // earlier one first on a tie. `at` is seconds since 1970 (shown as the score's date).
  struct ScoreEntry {
    int64_t score = 0;
    int64_t at = 0;
  };
  static constexpr size_t kScoresKept = 10;
  // Adds a score; true when it made the board's top (and so is stored, durably, when this returns).
  bool addScore(std::string_view board, int64_t score, int64_t at);
  std::vector<ScoreEntry> topScores(std::string_view board) const;

  // The user's data folder: SDL_GetPrefPath("orcpass", "orcpass"); callers override it with their
  // own directory (the binary's --data-dir). Falls back to the working directory, with a warning.
  static std::filesystem::path defaultDataDir();

 private:
  enum class ValueType : uint8_t { Int, Bool };
  struct Entry {
    ValueType type;
    int32_t value;
  };
  struct OpenResult;

  struct MemoryTag {};
  explicit Storage(MemoryTag) {}
  void open();
  OpenResult tryOpen();
  void closeDb();
  bool write(sqlite3_stmt* stmt, std::string_view key, const char* type, const int32_t* value,
             std::string_view what);
  void putEntry(std::string_view key, ValueType type, int32_t value);
  bool writeScore(std::string_view board, int64_t score, int64_t at);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  // Prepared once at open and reused by every save (saves happen during play).
  sqlite3_stmt* upsertKv_ = nullptr;
  sqlite3_stmt* deleteKv_ = nullptr;
  sqlite3_stmt* upsertSetting_ = nullptr;
  sqlite3_stmt* insertScore_ = nullptr;
  sqlite3_stmt* trimScores_ = nullptr;
  std::map<std::string, Entry, std::less<>> kv_;
  std::map<std::string, int32_t, std::less<>> settings_;
  std::map<std::string, std::vector<ScoreEntry>, std::less<>> scores_;
};

}  // namespace engine
