#pragma once
// The engine's storage: the game's key-value saves and the engine's stored settings, both in one
// SQLite file, <dir>/orcpass.sqlite. Main loop only (one connection). One process per data folder:
// the app takes a SaveFolderLock (folder_lock.h) before it opens the store.
//
// File format (schema version 3, PRAGMA user_version; PRAGMA application_id kApplicationId):
//   kv(key TEXT PRIMARY KEY, type TEXT 'int'|'bool', value INTEGER in int32 range)   -- the saves
//   texts(key TEXT PRIMARY KEY, value TEXT of at most kMaxTextBytes)   -- the text saves (version 3)
//   settings(key TEXT PRIMARY KEY, value INTEGER in int32 range)                     -- the settings
//   scores(board TEXT, score INTEGER, at INTEGER)          -- the device's leaderboards (version 2)
// An older file gains the tables it lacks, and a file of ours written before the mark existed
// gains the mark, in one transaction when it is opened. A file that is neither ours nor empty is
// another program's: it is read for nothing and never written.
//
// Types: an int or a bool is stored as an integer in kv (a bool is 0 or 1; the type column only
// records which save wrote the key, handy when reading a save file by hand), a text in texts. A key
// holds one value of one type: saving a text under a key that held an int replaces the int, in the
// same transaction. Reads convert between int and bool instead of failing (an int read as a bool
// is `value != 0`, a bool read as an int is 0 or 1); a text read as a number, or a number read as
// a text, gives the fallback. hasKey() is true for every type. Settings and saves are separate
// namespaces: a setting never answers hasKey().
//
// Reads come from an in-memory copy loaded (and validated) at open, so a read during play never
// touches the disk and never fails. A save changes the copy, then writes every change not yet on
// disk in one transaction. Only real damage (not a database, corrupt pages, a failed check, our
// tables broken) moves a file aside; any other failure (permissions, a locked or full disk, an I/O
// error) leaves the file exactly as it is: the store runs on in memory, saveStatus() says why, and
// the next save tries the file again and writes everything it missed.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/world_service.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Storage : public WorldService {
 public:
  // 'ORCP': marks a save file as this game's.
  static constexpr int32_t kApplicationId = 0x4F524350;

  // Opens (creating if needed) <dir>/orcpass.sqlite. Never fails: a damaged file is moved aside
  // with its -journal/-wal/-shm files (orcpass.sqlite.corrupt-<n>...), a warning naming it is
  // logged and a fresh save starts; a file that cannot be used for now is loaded if it can be read
  // and left untouched (see saveStatus()).
  explicit Storage(std::filesystem::path dir);
  // The same on exactly this file (any name, any folder): the entry point of the open fuzzer.
  static std::unique_ptr<Storage> openFile(std::filesystem::path file);
  // A store that never touches the disk (tests, and worlds that were given no data folder).
  static std::unique_ptr<Storage> inMemoryStore();
  ~Storage();
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // True while nothing reaches the disk (by design, or because the file cannot be written now).
  bool inMemory() const { return db_ == nullptr; }
  // Whether saves reach the file right now: ok while they do and for a store kept in memory by
  // design, else why not. The home screen shows it to the player.
  const Status& saveStatus() const { return saves_; }
  // Tries the file again now when saves are failing (every save does this first; inside a Batch
  // what is owed is written with the batch). A copy that was
  // never read from the file (it could not be read at open) is then loaded: what the file holds
  // wins over what was saved meanwhile, and loads() counts up.
  void retry();
  // How often the copy in memory has been filled from the file; a caller that keeps values of its
  // own reads them again when this changes.
  int loads() const { return loads_; }

  // Key-value save facility (the game's saves). A save is durable when it returns, unless
  // saveStatus() is set afterwards.
  bool hasKey(std::string_view key) const;
  int32_t loadInt(std::string_view key, int32_t fallback = 0) const;
  void saveInt(std::string_view key, int32_t value);
  bool loadBool(std::string_view key, bool fallback = false) const;
  void saveBool(std::string_view key, bool value);
  // Text values (a few hundred bytes each, such as a kept play): any bytes, at most kMaxTextBytes;
  // a longer text is refused (false, nothing changes).
  static constexpr size_t kMaxTextBytes = 256 * 1024;
  std::string loadText(std::string_view key, std::string_view fallback = {}) const;
  bool saveText(std::string_view key, std::string_view value);
  void deleteKey(std::string_view key);

  // Saves that belong together (a play's gold, level, best score and stars) reach the file in one
  // transaction: while a Batch lives, saves change the copy only; the last Batch to end writes
  // them all. A kill before that commit leaves none of them, after it all of them.
  class Batch {
   public:
    explicit Batch(Storage& s) : s_(s) { ++s_.batchDepth_; }
    ~Batch() { s_.endBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Storage& s_;
  };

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
  // Adds a score; true when it made the board's top (and so is kept, and stored like a save).
  bool addScore(std::string_view board, int64_t score, int64_t at);
  std::vector<ScoreEntry> topScores(std::string_view board) const;

  // The user's data folder, as SDL_GetPrefPath("orcpass", "orcpass") names it: on Linux worked out
  // here, elsewhere asked of the platform backend through `systemFolder` (empty with `why` set
  // when it has none). Callers override it with their own directory (the binary's --data-dir).
  // Falls back to the working directory, with a warning.
  using SystemFolder = std::string (*)(const char* org, const char* app, std::string* why);
  static std::filesystem::path defaultDataDir(SystemFolder systemFolder = nullptr);

 private:
  enum class ValueType : uint8_t { Int, Bool, Text };
  struct Entry {
    ValueType type;
    int32_t value;
    std::string text;  // a Text's value
  };
  // Disk: saves reach the file. Retry: they do not for now; every save tries again. Memory: they
  // never will in this run (a store in memory by design, or another program's file).
  enum class Mode : uint8_t { Disk, Retry, Memory };
  struct Attempt;
  struct Loaded;

  struct MemoryTag {};
  explicit Storage(MemoryTag) {}
  void attach();
  void reconnect();  // attach() again when saves are failing; what is owed is written by the next flush
  // `around`: only to read, past a journal that cannot be opened (see readAround).
  Attempt tryOpen(bool around = false);
  void readAround();
  Attempt prepareForWriting(int version, int32_t applicationId, bool hasTexts);
  void takeLoaded(Loaded& loaded);
  void closeDb();
  void flush(std::string_view what, std::string_view key);
  void setProblem(Error e, Mode mode);
  void putEntry(std::string_view key, ValueType type, int32_t value, std::string_view text = {});
  // Flushes now, or leaves it to the end of the open batch.
  void save(std::string_view what, std::string_view key);
  void endBatch();

  std::filesystem::path file_;
  Mode mode_ = Mode::Memory;
  // The copy holds what the file held (or the file had nothing yet): it may be written back whole.
  bool known_ = false;
  int loads_ = 0;
  int batchDepth_ = 0;
  Status saves_;
  sqlite3* db_ = nullptr;
  // Prepared at open and reused by every save.
  sqlite3_stmt* upsertKv_ = nullptr;
  sqlite3_stmt* deleteKv_ = nullptr;
  sqlite3_stmt* upsertText_ = nullptr;
  sqlite3_stmt* deleteText_ = nullptr;
  sqlite3_stmt* upsertSetting_ = nullptr;
  sqlite3_stmt* insertScore_ = nullptr;
  sqlite3_stmt* trimScores_ = nullptr;
  std::map<std::string, Entry, std::less<>> kv_;
  std::map<std::string, int32_t, std::less<>> settings_;
  std::map<std::string, std::vector<ScoreEntry>, std::less<>> scores_;
  // Changes of the copy not yet on disk: a key missing from kv_ is a delete (of either table).
  std::set<std::string, std::less<>> dirtyKv_;
  std::set<std::string, std::less<>> dirtySettings_;
  std::vector<std::pair<std::string, ScoreEntry>> pendingScores_;
};

}  // namespace engine
