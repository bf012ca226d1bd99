#include "engine/storage/storage.h"

#include <SDL.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 2;
// Another copy of the game may hold the lock for the length of one commit; wait that out, but
// never stall a frame for long. A lock held longer than this fails the save (logged).
constexpr int kBusyTimeoutMs = 1000;
constexpr const char* kFileName = "orcpass.sqlite";
// SQLite's companions of a database file. Order matters when moving a damaged file aside: the
// companions go first, so a journal is never left next to a file it does not belong to.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm", ""};

// Both tables hold int32 values only; the CHECKs keep anything else out even if someone writes
// to the file by hand. WITHOUT ROWID: the key is the table's own b-tree, no separate index.
constexpr const char* kCreateSchema =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS kv("
    "  key TEXT PRIMARY KEY NOT NULL CHECK(typeof(key) = 'text'),"
    "  type TEXT NOT NULL CHECK(type IN ('int', 'bool')),"
    "  value INTEGER NOT NULL CHECK(typeof(value) = 'integer'"
    "    AND value BETWEEN -2147483648 AND 2147483647"
    "    AND (type = 'int' OR value IN (0, 1)))"
    ") WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS settings("
    "  key TEXT PRIMARY KEY NOT NULL CHECK(typeof(key) = 'text'),"
    "  value INTEGER NOT NULL CHECK(typeof(value) = 'integer'"
    "    AND value BETWEEN -2147483648 AND 2147483647)"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

// Version 2: the leaderboards kept on the device. A plain rowid table: rowid orders equal scores
// posted in the same second.
constexpr const char* kAddScores =
    "BEGIN IMMEDIATE;"
    "CREATE TABLE IF NOT EXISTS scores("
    "  board TEXT NOT NULL CHECK(typeof(board) = 'text'),"
    "  score INTEGER NOT NULL CHECK(typeof(score) = 'integer'),"
    "  at INTEGER NOT NULL CHECK(typeof(at) = 'integer')"
    ");"
    "PRAGMA user_version = 2;"
    "COMMIT;";

// Each of these is one statement in autocommit mode, i.e. one transaction of its own: when step()
// returns SQLITE_DONE the transaction has committed (journal DELETE + synchronous EXTRA).
constexpr const char* kUpsertKv =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteKv = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kUpsertSetting =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// A new score and the trim of its board to the kept top run in one transaction. The order is the
// same as the in-memory copy's: higher score, then earlier time, then earlier row.
constexpr const char* kInsertScore = "INSERT INTO scores(board, score, at) VALUES(?1, ?2, ?3)";
constexpr const char* kTrimScores =
    "DELETE FROM scores WHERE board = ?1 AND rowid NOT IN ("
    "  SELECT rowid FROM scores WHERE board = ?1 ORDER BY score DESC, at ASC, rowid ASC LIMIT ?2)";

bool scoreBefore(const Storage::ScoreEntry& a, const Storage::ScoreEntry& b) {
  return a.score != b.score ? a.score > b.score : a.at < b.at;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
  fs::path r = p;
  r += std::string(suffix);
  return r;
}

// True for anything at the path, also a dangling symlink or an unreadable entry.
bool present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

std::string columnString(sqlite3_stmt* st, int col) {
  // Keys may hold any bytes (even NUL), so go by the byte count, not by strlen.
  const void* text = sqlite3_column_text(st, col);
  const int n = sqlite3_column_bytes(st, col);
  return text ? std::string(static_cast<const char*>(text), static_cast<size_t>(n)) : std::string();
}

std::optional<int32_t> columnInt32(sqlite3_stmt* st, int col) {
  if (sqlite3_column_type(st, col) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 v = sqlite3_column_int64(st, col);
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(v);
}

// (companion suffix, copy of it taken before SQLite opened the file)
using KeptCopies = std::vector<std::pair<std::string, fs::path>>;

// Moves the file and its companions to <file>.corrupt-<n>[-journal|-wal|-shm], the first n with no
// such file. A companion SQLite deleted during the failed open is restored from its kept copy.
// Moved, never deleted: a damaged save may still be recoverable by hand.
std::optional<fs::path> moveAside(const fs::path& file, const KeptCopies& kept, std::string& error) {
  std::error_code ec;
  for (int n = 1; n <= 9999; ++n) {
    const fs::path base = withSuffix(file, ".corrupt-" + std::to_string(n));
    bool taken = false;
    for (const char* c : kCompanions) taken = taken || present(withSuffix(base, c));
    if (taken) continue;
    std::vector<std::pair<fs::path, fs::path>> done;
    for (const char* c : kCompanions) {
      fs::path from = withSuffix(file, c);
      if (!present(from)) {
        auto k = std::find_if(kept.begin(), kept.end(), [&](const auto& e) { return e.first == c; });
        if (k == kept.end()) continue;
        from = k->second;
      }
      const fs::path to = withSuffix(base, c);
      fs::rename(from, to, ec);
      if (ec) {
        error = from.string() + ": " + ec.message();
        // Put back what was already moved, so the set stays together.
        for (auto it = done.rbegin(); it != done.rend(); ++it) fs::rename(it->second, it->first, ec);
        return std::nullopt;
      }
      done.emplace_back(from, to);
    }
    return base;
  }
  error = "no free name";
  return std::nullopt;
}

}  // namespace

struct Storage::OpenResult {
  enum Status { Ok, ReadOnly, InUse, NoMemory, Damaged } status;
  std::string reason;
};

Storage::Storage(fs::path dir) {
  // Absolute, so the name can never be taken for a "file:" URI or depend on a later chdir.
  std::error_code ec;
  fs::path abs = fs::absolute(dir.empty() ? fs::path(".") : dir, ec);
  file_ = (ec ? dir : abs) / kFileName;
  open();
}

std::unique_ptr<Storage> Storage::inMemoryStore() {
  return std::unique_ptr<Storage>(new Storage(MemoryTag{}));
}

Storage::~Storage() { closeDb(); }

void Storage::closeDb() {
  for (sqlite3_stmt** st : {&upsertKv_, &deleteKv_, &upsertSetting_, &insertScore_, &trimScores_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void Storage::open() {
  const std::string name = file_.string();
  const std::string inMemoryNote = "; saves are kept in memory for this run only";

  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  if (ec) {
    logError("storage: cannot create the folder " + file_.parent_path().string() + " (" + ec.message() + ")" +
             inMemoryNote);
    return;
  }

  // SQLite may roll back and delete a journal while it opens the file, and it silently drops a
  // journal it finds invalid. Keep a copy of each until the file has proved sound, so a damaged file
  // can still be moved aside together with the journal it had. Only after a crash is there one.
  // A copy left by a crash during an earlier open counts as kept: it may be all that is left.
  KeptCopies kept;
  for (const char* c : {"-journal", "-wal"}) {
    const fs::path from = withSuffix(file_, c);
    const fs::path copy = withSuffix(file_, std::string(".kept") + c);
    if (present(from) ? fs::copy_file(from, copy, fs::copy_options::overwrite_existing, ec) : present(copy)) {
      kept.emplace_back(c, copy);
    }
  }
  auto dropKept = [&] {
    for (const auto& k : kept) fs::remove(k.second, ec);
    kept.clear();
  };

  OpenResult r = tryOpen();
  if (r.status != OpenResult::Damaged) dropKept();
  switch (r.status) {
    case OpenResult::Ok:
      return;
    case OpenResult::ReadOnly:
      logError("storage: " + name + " is read-only; its values are loaded" + inMemoryNote);
      return;
    case OpenResult::InUse:
      // Another program holds the file: it is not damaged, so it is left exactly as it is.
      logError("storage: " + name + " is locked by another program (" + r.reason + ")" + inMemoryNote);
      return;
    case OpenResult::NoMemory:
      logError("storage: out of memory opening " + name + inMemoryNote);
      return;
    case OpenResult::Damaged:
      break;
  }
  kv_.clear();
  settings_.clear();
  scores_.clear();

  bool anything = !kept.empty();
  for (const char* c : kCompanions) anything = anything || present(withSuffix(file_, c));
  if (!anything) {
    // Nothing there to blame: the folder itself does not let us make the file.
    logError("storage: cannot create " + name + " (" + r.reason + ")" + inMemoryNote);
    return;
  }
  std::string moveError;
  const std::optional<fs::path> moved = moveAside(file_, kept, moveError);
  if (!moved) {
    // Leave things as they were found: a journal SQLite dropped goes back beside its file.
    for (const auto& [c, copy] : kept) {
      if (!present(withSuffix(file_, c))) fs::rename(copy, withSuffix(file_, c), ec);
    }
    dropKept();
    logError("storage: " + name + " is damaged (" + r.reason + ") and could not be moved aside (" +
             moveError + ")" + inMemoryNote);
    return;
  }
  dropKept();
  logWarning("storage: " + name + " is damaged (" + r.reason + "); moved it aside to " + moved->string() +
             " and started a fresh save");

  r = tryOpen();
  if (r.status == OpenResult::Ok) return;
  closeDb();
  kv_.clear();
  settings_.clear();
  scores_.clear();
  logError("storage: cannot create a fresh " + name + " (" + r.reason + ")" + inMemoryNote);
}

Storage::OpenResult Storage::tryOpen() {
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [this](int code, std::string what) {
    closeDb();
    switch (code & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        return OpenResult{OpenResult::InUse, std::move(what)};
      case SQLITE_NOMEM:
        return OpenResult{OpenResult::NoMemory, std::move(what)};
      default:
        return OpenResult{OpenResult::Damaged, std::move(what)};
    }
  };
  auto error = [this](int code) {
    return std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code)) + ", code " + std::to_string(code);
  };
  if (rc != SQLITE_OK) return fail(rc, error(rc));
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

  // Runs the statement; hands each row to `row`. Returns an SQLite code (SQLITE_OK when done).
  auto query = [this](const char* sql, auto&& row) {
    sqlite3_stmt* st = nullptr;
    int code = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    while (code == SQLITE_OK) {
      const int s = sqlite3_step(st);
      if (s == SQLITE_ROW) {
        row(st);
      } else {
        code = s == SQLITE_DONE ? SQLITE_OK : s;
        break;
      }
    }
    sqlite3_finalize(st);
    return code;
  };

  // A garbage file opens fine; the first statement says SQLITE_NOTADB. Damaged pages show up as
  // rows other than "ok" or as SQLITE_CORRUPT. Reading also rolls back a journal left by a crash.
  std::string problem;
  rc = query("PRAGMA quick_check", [&](sqlite3_stmt* st) {
    std::string line = columnString(st, 0);
    if (line != "ok" && problem.empty()) problem = std::move(line);
  });
  if (rc != SQLITE_OK) return fail(rc, error(rc));
  if (!problem.empty()) return fail(SQLITE_CORRUPT, "quick_check: " + problem);

  const bool readOnly = sqlite3_db_readonly(db_, "main") == 1;
  if (!readOnly) {
    // DELETE journal + EXTRA: FULL syncs the journal and the file but not the folder after the
    // journal is unlinked (the commit point), so a power cut could bring the journal back and undo
    // the save; EXTRA syncs the folder too. One save costs a few fsyncs; saves are rare.
    std::string mode;
    rc = query("PRAGMA journal_mode = DELETE", [&](sqlite3_stmt* st) { mode = columnString(st, 0); });
    if (rc != SQLITE_OK) return fail(rc, error(rc));
    if (mode != "delete") logWarning("storage: " + file_.string() + " stays in journal mode " + mode);
    rc = query("PRAGMA synchronous = EXTRA", [](sqlite3_stmt*) {});
    if (rc != SQLITE_OK) return fail(rc, error(rc));

    int version = 0;
    rc = query("PRAGMA user_version", [&](sqlite3_stmt* st) { version = sqlite3_column_int(st, 0); });
    if (rc != SQLITE_OK) return fail(rc, error(rc));
    if (version == 0) {
      rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        std::string what = error(rc);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(rc, what);
      }
    } else if (version > kSchemaVersion) {
      logWarning("storage: " + file_.string() + " has format " + std::to_string(version) +
                 ", newer than this game's " + std::to_string(kSchemaVersion) + "; using what it knows");
    }
    if (version < 2) {
      rc = sqlite3_exec(db_, kAddScores, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) {
        std::string what = error(rc);
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return fail(rc, what);
      }
    }

    for (auto [sql, st] : {std::pair{kUpsertKv, &upsertKv_}, std::pair{kDeleteKv, &deleteKv_},
                           std::pair{kUpsertSetting, &upsertSetting_}, std::pair{kInsertScore, &insertScore_},
                           std::pair{kTrimScores, &trimScores_}}) {
      rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
      if (rc != SQLITE_OK) return fail(rc, "unusable tables: " + error(rc));
    }
  }

  // Load everything once; skip (and report) rows that are not what we write.
  int badRows = 0;
  std::string firstBad;
  auto bad = [&](const std::string& key) {
    if (badRows++ == 0) firstBad = key;
  };
  rc = query("SELECT key, type, value FROM kv", [&](sqlite3_stmt* st) {
    std::string key = columnString(st, 0);
    const std::string type = columnString(st, 1);
    const std::optional<int32_t> value = columnInt32(st, 2);
    if (!value || (type != "int" && type != "bool")) return bad(key);
    const ValueType t = type == "bool" ? ValueType::Bool : ValueType::Int;
    kv_.insert_or_assign(std::move(key), Entry{t, t == ValueType::Bool ? int32_t{*value != 0} : *value});
  });
  if (rc != SQLITE_OK) return fail(rc, "unusable tables: " + error(rc));
  rc = query("SELECT key, value FROM settings", [&](sqlite3_stmt* st) {
    std::string key = columnString(st, 0);
    const std::optional<int32_t> value = columnInt32(st, 1);
    if (!value) return bad(key);
    settings_.insert_or_assign(std::move(key), *value);
  });
  if (rc != SQLITE_OK) return fail(rc, "unusable tables: " + error(rc));
  // A read-only file of version 1 has no scores table yet: it simply has no scores.
  bool hasScores = false;
  rc = query("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'scores'",
             [&](sqlite3_stmt*) { hasScores = true; });
  if (rc != SQLITE_OK) return fail(rc, "unusable tables: " + error(rc));
  if (hasScores) {
    rc = query("SELECT board, score, at FROM scores ORDER BY rowid", [&](sqlite3_stmt* st) {
      std::string board = columnString(st, 0);
      if (sqlite3_column_type(st, 1) != SQLITE_INTEGER || sqlite3_column_type(st, 2) != SQLITE_INTEGER)
        return bad(board);
      scores_[std::move(board)].push_back({sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2)});
    });
    if (rc != SQLITE_OK) return fail(rc, "unusable tables: " + error(rc));
    for (auto& [board, list] : scores_) {
      std::stable_sort(list.begin(), list.end(), scoreBefore);
      if (list.size() > kScoresKept) list.resize(kScoresKept);
    }
  }
  if (badRows > 0) {
    logWarning("storage: " + file_.string() + " has " + std::to_string(badRows) +
               " unreadable value(s), first under key \"" + firstBad + "\"; they read as absent");
  }

  if (readOnly) {
    closeDb();
    return {OpenResult::ReadOnly, {}};
  }
  return {OpenResult::Ok, {}};
}

bool Storage::write(sqlite3_stmt* st, std::string_view key, const char* type, const int32_t* value,
                    std::string_view what) {
  if (!db_) return true;  // in memory: there is no disk to disagree with
  int rc = SQLITE_OK;
  if (key.size() > static_cast<size_t>(INT_MAX)) {
    rc = SQLITE_TOOBIG;
  } else {
    // Keys and values only ever travel as bound parameters. SQLITE_STATIC: the key outlives the
    // step, and the bindings are cleared before returning.
    int index = 1;
    rc = sqlite3_bind_text(st, index++, key.data() ? key.data() : "", static_cast<int>(key.size()),
                           SQLITE_STATIC);
    if (rc == SQLITE_OK && type) rc = sqlite3_bind_text(st, index++, type, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK && value) rc = sqlite3_bind_int(st, index++, *value);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
  }
  const std::string message = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  if (rc == SQLITE_OK) return true;
  // A failed autocommit statement is rolled back by SQLite; make sure no transaction lingers.
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  logError("storage: could not " + std::string(what) + " \"" + std::string(key) + "\" in " + file_.string() +
           " (" + message + ", code " + std::to_string(rc) + "); the stored value is unchanged");
  return false;
}

void Storage::putEntry(std::string_view key, ValueType type, int32_t value) {
  if (!write(upsertKv_, key, type == ValueType::Bool ? "bool" : "int", &value, "save")) return;
  if (auto it = kv_.find(key); it != kv_.end()) {
    it->second = Entry{type, value};
  } else {
    kv_.emplace(std::string(key), Entry{type, value});
  }
}

bool Storage::hasKey(std::string_view key) const { return kv_.find(key) != kv_.end(); }

int32_t Storage::loadInt(std::string_view key, int32_t fallback) const {
  auto it = kv_.find(key);
  return it == kv_.end() ? fallback : it->second.value;  // a bool is stored as 0 or 1
}

void Storage::saveInt(std::string_view key, int32_t value) { putEntry(key, ValueType::Int, value); }

bool Storage::loadBool(std::string_view key, bool fallback) const {
  auto it = kv_.find(key);
  return it == kv_.end() ? fallback : it->second.value != 0;
}

void Storage::saveBool(std::string_view key, bool value) { putEntry(key, ValueType::Bool, value ? 1 : 0); }

void Storage::deleteKey(std::string_view key) {
  if (!write(deleteKv_, key, nullptr, nullptr, "delete")) return;
  if (auto it = kv_.find(key); it != kv_.end()) kv_.erase(it);
}

int32_t Storage::settingInt(std::string_view key, int32_t fallback) const {
  auto it = settings_.find(key);
  return it == settings_.end() ? fallback : it->second;
}

void Storage::setSettingInt(std::string_view key, int32_t value) {
  if (!write(upsertSetting_, key, nullptr, &value, "save the setting")) return;
  if (auto it = settings_.find(key); it != settings_.end()) {
    it->second = value;
  } else {
    settings_.emplace(std::string(key), value);
  }
}

bool Storage::writeScore(std::string_view board, int64_t score, int64_t at) {
  if (!db_) return true;
  int rc = board.size() > static_cast<size_t>(INT_MAX) ? SQLITE_TOOBIG : SQLITE_OK;
  bool began = false;
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    began = rc == SQLITE_OK;
  }
  const char* text = board.data() ? board.data() : "";
  const int len = static_cast<int>(board.size());
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(insertScore_, 1, text, len, SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(insertScore_, 2, score);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(insertScore_, 3, at);
  if (rc == SQLITE_OK && (rc = sqlite3_step(insertScore_)) == SQLITE_DONE) rc = SQLITE_OK;
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(trimScores_, 1, text, len, SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(trimScores_, 2, static_cast<sqlite3_int64>(kScoresKept));
  if (rc == SQLITE_OK && (rc = sqlite3_step(trimScores_)) == SQLITE_DONE) rc = SQLITE_OK;
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  const std::string message = rc == SQLITE_OK ? std::string() : sqlite3_errmsg(db_);
  for (sqlite3_stmt* st : {insertScore_, trimScores_}) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  if (rc == SQLITE_OK) return true;
  if (began && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  logError("storage: could not save a score of \"" + std::string(board) + "\" in " + file_.string() + " (" +
           message + ", code " + std::to_string(rc) + "); the stored scores are unchanged");
  return false;
}

bool Storage::addScore(std::string_view board, int64_t score, int64_t at) {
  auto it = scores_.find(board);
  const std::vector<ScoreEntry> none;
  const std::vector<ScoreEntry>& list = it == scores_.end() ? none : it->second;
  const ScoreEntry entry{score, at};
  // After every equal entry: the earlier post keeps the higher rank.
  const auto pos = std::upper_bound(list.begin(), list.end(), entry, scoreBefore);
  if (static_cast<size_t>(pos - list.begin()) >= kScoresKept) return false;
  const size_t index = static_cast<size_t>(pos - list.begin());
  if (!writeScore(board, score, at)) return false;
  std::vector<ScoreEntry>& target = it == scores_.end() ? scores_[std::string(board)] : it->second;
  target.insert(target.begin() + static_cast<std::ptrdiff_t>(index), entry);
  if (target.size() > kScoresKept) target.resize(kScoresKept);
  return true;
}

std::vector<Storage::ScoreEntry> Storage::topScores(std::string_view board) const {
  auto it = scores_.find(board);
  return it == scores_.end() ? std::vector<ScoreEntry>{} : it->second;
}

fs::path Storage::defaultDataDir() {
  if (char* pref = SDL_GetPrefPath("orcpass", "orcpass")) {
    fs::path dir(pref);
    SDL_free(pref);
    return dir;
  }
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  logWarning(std::string("storage: no user data folder (") + SDL_GetError() + "); using " +
             (ec ? std::string(".") : cwd.string()));
  return ec ? fs::path(".") : cwd;
}

}  // namespace engine
