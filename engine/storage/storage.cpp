#include "engine/storage/storage.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 3;
// Another program may hold the lock for the length of one commit; wait that out, but never stall
// a frame for long. A lock held longer than this fails the save (it is tried again later).
constexpr int kBusyTimeoutMs = 1000;
constexpr const char* kFileName = "orcpass.sqlite";
// SQLite's companions of a database file. Order matters when moving a damaged file aside: the
// companions go first, so a journal is never left next to a file it does not belong to.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm", ""};

// The tables hold int32 values only; the CHECKs keep anything else out even if someone writes to
// the file by hand. WITHOUT ROWID: the key is the table's own b-tree, no separate index.
constexpr const char* kCreateKvAndSettings =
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
    ") WITHOUT ROWID;";
// Version 2: the leaderboards kept on the device. A plain rowid table: rowid orders equal scores
// posted in the same second.
constexpr const char* kCreateScores =
    "CREATE TABLE IF NOT EXISTS scores("
    "  board TEXT NOT NULL CHECK(typeof(board) = 'text'),"
    "  score INTEGER NOT NULL CHECK(typeof(score) = 'integer'),"
    "  at INTEGER NOT NULL CHECK(typeof(at) = 'integer')"
    ");";

// Version 3: text values. The same key space as kv: a key is in one of the two, never both.
constexpr const char* kCreateTexts =
    "CREATE TABLE IF NOT EXISTS texts("
    "  key TEXT PRIMARY KEY NOT NULL CHECK(typeof(key) = 'text'),"
    "  value TEXT NOT NULL CHECK(typeof(value) = 'text' AND length(CAST(value AS BLOB)) <= 262144)"
    ") WITHOUT ROWID;";
static_assert(Storage::kMaxTextBytes == 262144, "the texts table's CHECK holds the same limit");

constexpr const char* kUpsertText =
    "INSERT INTO texts(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDeleteText = "DELETE FROM texts WHERE key = ?1";
constexpr const char* kUpsertKv =
    "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteKv = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kUpsertSetting =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
// The order is the same as the in-memory copy's: higher score, then earlier time, then earlier row.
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

// Only these say the bytes themselves are bad; every other failure is about the file's
// surroundings (permissions, locks, space, the device) and may pass.
bool isDamage(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLite's message, the operating system's reason when there is one, and the code.
std::string describe(sqlite3* db, int code) {
  std::string s = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  if (db) {
    if (const int sys = sqlite3_system_errno(db); sys != 0) s += std::string(": ") + std::strerror(sys);
  }
  return s + " (code " + std::to_string(code) + ")";
}

// Binds text by its byte count (keys may hold NUL). SQLITE_STATIC: the text outlives the step.
int bindText(sqlite3_stmt* st, int index, std::string_view text) {
  if (text.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
  return sqlite3_bind_text(st, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                           SQLITE_STATIC);
}

int stepDone(sqlite3_stmt* st) {
  const int rc = sqlite3_step(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void resetStatement(sqlite3_stmt* st) {
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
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

struct Storage::Attempt {
  // Unavailable: not usable for now, left as it is. Foreign: another program's file. Damaged:
  // the bytes are bad.
  enum Kind { Ok, Unavailable, Foreign, Damaged } kind = Ok;
  std::string what;
};

// What a file held, before it is taken into the copy.
struct Storage::Loaded {
  std::map<std::string, Entry, std::less<>> kv;  // ints, bools and texts
  std::map<std::string, int32_t, std::less<>> settings;
  std::map<std::string, std::vector<ScoreEntry>, std::less<>> scores;
};

Storage::Storage(fs::path dir) {
  // Absolute, so the name can never be taken for a "file:" URI or depend on a later chdir.
  std::error_code ec;
  fs::path abs = fs::absolute(dir.empty() ? fs::path(".") : dir, ec);
  file_ = (ec ? dir : abs) / kFileName;
  attach();
}

std::unique_ptr<Storage> Storage::openFile(fs::path file) {
  auto s = std::unique_ptr<Storage>(new Storage(MemoryTag{}));
  std::error_code ec;
  fs::path abs = fs::absolute(file, ec);
  s->file_ = ec ? file : abs;
  s->attach();
  return s;
}

std::unique_ptr<Storage> Storage::inMemoryStore() {
  auto s = std::unique_ptr<Storage>(new Storage(MemoryTag{}));
  s->known_ = true;
  return s;
}

Storage::~Storage() { closeDb(); }

void Storage::closeDb() {
  for (sqlite3_stmt** st :
       {&upsertKv_, &deleteKv_, &upsertText_, &deleteText_, &upsertSetting_, &insertScore_, &trimScores_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  sqlite3_close(db_);
  db_ = nullptr;
}

void Storage::setProblem(Error e, Mode mode) {
  mode_ = mode;
  const bool same = !saves_.ok() && saves_.error().what == e.what;
  saves_ = Status(std::move(e));
  // Every save retries: say it once, not at every attempt.
  if (same) return;
  logError("storage: " + saves_.error().message() +
           (mode == Mode::Retry ? "; saves are kept in memory and the file is tried again at the next save"
                                : "; saves are kept in memory for this run only"));
}

void Storage::reconnect() {
  if (mode_ == Mode::Retry) attach();
}

void Storage::retry() {
  reconnect();
  if (mode_ == Mode::Disk) save("write the saves kept in memory", "");
}

void Storage::attach() {
  const std::string name = file_.string();
  closeDb();
  std::error_code ec;
  fs::create_directories(file_.parent_path(), ec);
  if (ec) {
    known_ = known_ || !present(file_);
    setProblem(
        {name, "", "cannot create the folder " + file_.parent_path().string() + " (" + ec.message() + ")"},
        Mode::Retry);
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
    const bool regular = fs::is_regular_file(fs::symlink_status(from, ec));
    if (regular ? fs::copy_file(from, copy, fs::copy_options::overwrite_existing, ec) : present(copy)) {
      kept.emplace_back(c, copy);
    }
  }
  auto dropKept = [&] {
    for (const auto& k : kept) fs::remove(k.second, ec);
    kept.clear();
  };

  Attempt a = tryOpen();
  if (a.kind != Attempt::Damaged) dropKept();
  if (a.kind != Attempt::Ok) closeDb();
  switch (a.kind) {
    case Attempt::Ok:
      break;
    case Attempt::Unavailable:
      readAround();
      setProblem({name, "", a.what}, Mode::Retry);
      return;
    case Attempt::Foreign:
      setProblem({name, "", a.what}, Mode::Memory);
      return;
    case Attempt::Damaged: {
      bool anything = !kept.empty();
      for (const char* c : kCompanions) anything = anything || present(withSuffix(file_, c));
      if (!anything) {
        // Nothing there to blame: the folder itself does not let us make the file.
        known_ = true;
        setProblem({name, "", "cannot create the file (" + a.what + ")"}, Mode::Retry);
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
        setProblem({name, "", "damaged (" + a.what + ") and could not be moved aside (" + moveError + ")"},
                   Mode::Retry);
        return;
      }
      dropKept();
      logWarning("storage: " + name + " is damaged (" + a.what + "); moved it aside to " + moved->string() +
                 " and started a fresh save");
      // The file is gone: what the copy holds (nothing at start) is all there is, so all of it goes
      // into the fresh file.
      known_ = true;
      for (const auto& [key, e] : kv_) dirtyKv_.insert(key);
      for (const auto& [key, v] : settings_) dirtySettings_.insert(key);
      pendingScores_.clear();
      for (const auto& [board, list] : scores_)
        for (const ScoreEntry& e : list) pendingScores_.emplace_back(board, e);
      a = tryOpen();
      if (a.kind != Attempt::Ok) {
        closeDb();
        setProblem({name, "", "cannot create a fresh file (" + a.what + ")"}, Mode::Retry);
        return;
      }
      break;
    }
  }
  mode_ = Mode::Disk;
  // With saves waiting, an open file proves nothing (a folder may let the file open and refuse
  // the journal every write needs): that it can be written again is said once they are written.
  if (!saves_.ok() && dirtyKv_.empty() && dirtySettings_.empty() && pendingScores_.empty()) {
    logInfo("storage: " + name + " can be written again");
    saves_ = Status();
  }
}

void Storage::readAround() {
  // A journal path SQLite cannot open (a folder in its place) stops every read, though no journal
  // can be there to roll back: the file is read as it stands, so the player's progress shows
  // while nothing can be saved. Only a folder: a real journal must never be read past.
  std::error_code ec;
  if (known_ || !fs::is_directory(fs::symlink_status(withSuffix(file_, "-journal"), ec))) return;
  closeDb();
  (void)tryOpen(true);
  closeDb();
}

Storage::Attempt Storage::tryOpen(bool around) {
  int rc = SQLITE_OK;
  if (around) {
    std::string uri = "file:";
    for (unsigned char c : file_.string()) {
      const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                         c == '/' || c == '.' || c == '-' || c == '_';
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      uri += plain ? std::string(1, static_cast<char>(c)) : std::string(buf);
    }
    uri += "?immutable=1";
    rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  } else {
    rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  auto fail = [this](int code) {
    return Attempt{isDamage(code) ? Attempt::Damaged : Attempt::Unavailable, describe(db_, code)};
  };
  if (rc != SQLITE_OK) return fail(rc);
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
    // SQLite's report runs over lines; the log says it on one.
    std::replace(line.begin(), line.end(), '\n', ' ');
    if (line != "ok" && problem.empty()) problem = std::move(line);
  });
  if (rc != SQLITE_OK) return fail(rc);
  if (!problem.empty()) return {Attempt::Damaged, "quick_check: " + problem};

  // Whose file is it? Ours carry the mark; files of ours from before the mark are known by their
  // tables; an empty file is a fresh one. Anything else belongs to another program.
  int32_t applicationId = 0;
  int version = 0;
  rc = query("PRAGMA application_id", [&](sqlite3_stmt* st) { applicationId = sqlite3_column_int(st, 0); });
  if (rc == SQLITE_OK)
    rc = query("PRAGMA user_version", [&](sqlite3_stmt* st) { version = sqlite3_column_int(st, 0); });
  bool hasKv = false, hasSettings = false, hasScores = false, hasTexts = false;
  std::string otherTable;
  if (rc == SQLITE_OK) {
    rc = query("SELECT type, name FROM sqlite_schema", [&](sqlite3_stmt* st) {
      const std::string type = columnString(st, 0), table = columnString(st, 1);
      if (table == "kv" && type == "table") {
        hasKv = true;
      } else if (table == "settings" && type == "table") {
        hasSettings = true;
      } else if (table == "scores" && type == "table") {
        hasScores = true;
      } else if (table == "texts" && type == "table") {
        hasTexts = true;
      } else if (table.rfind("sqlite_", 0) != 0 && otherTable.empty()) {
        otherTable = table;
      }
    });
  }
  if (rc != SQLITE_OK) return fail(rc);
  const bool empty = !hasKv && !hasSettings && !hasScores && !hasTexts && otherTable.empty();
  const bool marked = applicationId == kApplicationId;
  if (!marked && applicationId != 0)
    return {Attempt::Foreign,
            "not a save of this game (application id " + std::to_string(applicationId) + "); left as it is"};
  if (!marked && !empty && (!hasKv || !hasSettings || !otherTable.empty()))
    return {Attempt::Foreign, "not a save of this game (it holds the table \"" +
                                  (otherTable.empty() ? std::string(hasKv ? "kv" : "settings") : otherTable) +
                                  "\"); left as it is"};
  if (marked && !empty && (!hasKv || !hasSettings)) return {Attempt::Damaged, "our tables are missing"};
  if (!empty) {
    // Our tables must have our columns: broken in a marked file, another program's otherwise.
    for (const char* sql : {"SELECT key, type, value FROM kv", "SELECT key, value FROM settings",
                            hasScores ? "SELECT board, score, at FROM scores" : nullptr,
                            hasTexts ? "SELECT key, value FROM texts" : nullptr}) {
      if (!sql) continue;
      sqlite3_stmt* st = nullptr;
      rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
      const std::string why = rc == SQLITE_OK ? std::string() : describe(db_, rc);
      sqlite3_finalize(st);
      if (rc == SQLITE_OK) continue;
      if ((rc & 0xff) != SQLITE_ERROR) return fail(rc);
      if (marked) return {Attempt::Damaged, "our tables are broken: " + why};
      return {Attempt::Foreign, "not a save of this game (its tables differ: " + why + "); left as it is"};
    }
  }

  if (!known_) {
    // Load everything once; skip (and report) rows that are not what we write.
    Loaded loaded;
    int badRows = 0;
    std::string firstBad;
    auto bad = [&](const std::string& key) {
      if (badRows++ == 0) firstBad = key;
    };
    if (!empty) {
      rc = query("SELECT key, type, value FROM kv", [&](sqlite3_stmt* st) {
        std::string key = columnString(st, 0);
        const std::string type = columnString(st, 1);
        const std::optional<int32_t> value = columnInt32(st, 2);
        if (!value || (type != "int" && type != "bool")) return bad(key);
        const ValueType t = type == "bool" ? ValueType::Bool : ValueType::Int;
        loaded.kv.insert_or_assign(std::move(key),
                                   Entry{t, t == ValueType::Bool ? int32_t{*value != 0} : *value, {}});
      });
      if (rc != SQLITE_OK) return fail(rc);
      // Files before version 3 have no texts. A key in both tables (only a hand edit makes one)
      // keeps its number.
      if (hasTexts) {
        rc = query("SELECT key, value FROM texts", [&](sqlite3_stmt* st) {
          std::string key = columnString(st, 0);
          if (sqlite3_column_type(st, 1) != SQLITE_TEXT || loaded.kv.count(key) != 0 ||
              static_cast<size_t>(sqlite3_column_bytes(st, 1)) > kMaxTextBytes)
            return bad(key);
          std::string text = columnString(st, 1);
          loaded.kv.emplace(std::move(key), Entry{ValueType::Text, 0, std::move(text)});
        });
        if (rc != SQLITE_OK) return fail(rc);
      }
      rc = query("SELECT key, value FROM settings", [&](sqlite3_stmt* st) {
        std::string key = columnString(st, 0);
        const std::optional<int32_t> value = columnInt32(st, 1);
        if (!value) return bad(key);
        loaded.settings.insert_or_assign(std::move(key), *value);
      });
      if (rc != SQLITE_OK) return fail(rc);
    }
    // A file of version 1 has no scores table yet: it simply has no scores.
    if (hasScores) {
      rc = query("SELECT board, score, at FROM scores ORDER BY rowid", [&](sqlite3_stmt* st) {
        std::string board = columnString(st, 0);
        if (sqlite3_column_type(st, 1) != SQLITE_INTEGER || sqlite3_column_type(st, 2) != SQLITE_INTEGER)
          return bad(board);
        loaded.scores[std::move(board)].push_back({sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2)});
      });
      if (rc != SQLITE_OK) return fail(rc);
    }
    if (badRows > 0) {
      logWarning("storage: " + file_.string() + " has " + std::to_string(badRows) +
                 " unreadable value(s), first under key \"" + printable(firstBad) +
                 "\"; they read as absent");
    }
    takeLoaded(loaded);
  }

  if (sqlite3_db_readonly(db_, "main") == 1) return {Attempt::Unavailable, "the file is read-only"};
  return prepareForWriting(empty ? 0 : version, applicationId, hasTexts);
}

Storage::Attempt Storage::prepareForWriting(int version, int32_t applicationId, bool hasTexts) {
  auto fail = [this](int code) {
    const std::string what = describe(db_, code);
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return Attempt{isDamage(code) ? Attempt::Damaged : Attempt::Unavailable, what};
  };
  auto exec = [this](const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  };
  // DELETE journal + EXTRA: FULL syncs the journal and the file but not the folder after the
  // journal is unlinked (the commit point), so a power cut could bring the journal back and undo
  // the save; EXTRA syncs the folder too. One save costs a few fsyncs; saves are rare.
  std::string mode;
  {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode = DELETE", -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      mode = columnString(st, 0);
      rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) return fail(rc);
  }
  if (mode != "delete") logWarning("storage: " + file_.string() + " stays in journal mode " + mode);
  if (int rc = exec("PRAGMA synchronous = EXTRA"); rc != SQLITE_OK) return fail(rc);

  if (version > kSchemaVersion) {
    logWarning("storage: " + file_.string() + " has format " + std::to_string(version) +
               ", newer than this game's " + std::to_string(kSchemaVersion) + "; using what it knows");
  }
  // The whole upgrade (or the first schema) and the mark are one transaction: when it fails, the
  // file stays as it was.
  // A newer file without texts (a format yet to come may drop them) gets the table too: every save
  // needs it.
  if (version < kSchemaVersion || applicationId != kApplicationId || !hasTexts) {
    std::string sql = "BEGIN IMMEDIATE;";
    if (version < 1) sql += kCreateKvAndSettings;
    if (version < 2) sql += kCreateScores;
    if (!hasTexts) sql += kCreateTexts;
    if (version < kSchemaVersion) sql += "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
    if (applicationId != kApplicationId)
      sql += "PRAGMA application_id = " + std::to_string(kApplicationId) + ";";
    sql += "COMMIT;";
    if (int rc = exec(sql); rc != SQLITE_OK) return fail(rc);
  }

  for (auto [sql, st] : {std::pair{kUpsertKv, &upsertKv_}, std::pair{kDeleteKv, &deleteKv_},
                         std::pair{kUpsertText, &upsertText_}, std::pair{kDeleteText, &deleteText_},
                         std::pair{kUpsertSetting, &upsertSetting_}, std::pair{kInsertScore, &insertScore_},
                         std::pair{kTrimScores, &trimScores_}}) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
    if (rc == SQLITE_OK) continue;
    if ((rc & 0xff) == SQLITE_ERROR) return {Attempt::Damaged, "our tables are broken: " + describe(db_, rc)};
    return fail(rc);
  }
  return {};
}

void Storage::takeLoaded(Loaded& loaded) {
  // Saves made while the file could not be read lose to what the file holds: they were made on
  // a copy that did not know it. Those the file has no value for stay, to be written.
  for (auto& [key, e] : loaded.kv) {
    dirtyKv_.erase(key);
    kv_.insert_or_assign(key, e);
  }
  for (auto& [key, v] : loaded.settings) {
    dirtySettings_.erase(key);
    settings_.insert_or_assign(key, v);
  }
  for (auto& [board, list] : loaded.scores) {
    std::vector<ScoreEntry>& mine = scores_[board];
    list.insert(list.end(), mine.begin(), mine.end());
    std::stable_sort(list.begin(), list.end(), scoreBefore);
    if (list.size() > kScoresKept) list.resize(kScoresKept);
    mine = std::move(list);
  }
  known_ = true;
  ++loads_;
}

void Storage::flush(std::string_view what, std::string_view key) {
  if (mode_ == Mode::Memory) return;
  if (dirtyKv_.empty() && dirtySettings_.empty() && pendingScores_.empty()) return;
  if (mode_ != Mode::Disk || !db_) {
    logError("storage: could not " + std::string(what) + (key.empty() ? "" : " \"" + printable(key) + "\"") +
             " in " + file_.string() + " (" + (!saves_.ok() ? saves_.error().what : std::string("not open")) +
             "); kept in memory, the file is tried again at the next save");
    return;
  }
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (auto it = dirtyKv_.begin(); rc == SQLITE_OK && it != dirtyKv_.end(); ++it) {
    // A key lives in one table: its value goes to the table of its type, and leaves the other.
    auto e = kv_.find(*it);
    const bool isText = e != kv_.end() && e->second.type == ValueType::Text;
    const bool isNumber = e != kv_.end() && !isText;
    for (sqlite3_stmt* st : {isNumber ? upsertKv_ : deleteKv_, isText ? upsertText_ : deleteText_}) {
      if (rc != SQLITE_OK) break;
      rc = bindText(st, 1, *it);
      if (rc == SQLITE_OK && st == upsertKv_) {
        rc = sqlite3_bind_text(st, 2, e->second.type == ValueType::Bool ? "bool" : "int", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 3, e->second.value);
      } else if (rc == SQLITE_OK && st == upsertText_) {
        rc = bindText(st, 2, e->second.text);
      }
      if (rc == SQLITE_OK) rc = stepDone(st);
      resetStatement(st);
    }
  }
  for (auto it = dirtySettings_.begin(); rc == SQLITE_OK && it != dirtySettings_.end(); ++it) {
    rc = bindText(upsertSetting_, 1, *it);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsertSetting_, 2, settings_.find(*it)->second);
    if (rc == SQLITE_OK) rc = stepDone(upsertSetting_);
    resetStatement(upsertSetting_);
  }
  for (auto it = pendingScores_.begin(); rc == SQLITE_OK && it != pendingScores_.end(); ++it) {
    rc = bindText(insertScore_, 1, it->first);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(insertScore_, 2, it->second.score);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(insertScore_, 3, it->second.at);
    if (rc == SQLITE_OK) rc = stepDone(insertScore_);
    resetStatement(insertScore_);
    // Each board is trimmed to its top once its last new score is in.
    const bool lastOfBoard =
        std::none_of(it + 1, pendingScores_.end(), [&](const auto& p) { return p.first == it->first; });
    if (rc == SQLITE_OK && lastOfBoard) {
      rc = bindText(trimScores_, 1, it->first);
      if (rc == SQLITE_OK) rc = sqlite3_bind_int64(trimScores_, 2, static_cast<sqlite3_int64>(kScoresKept));
      if (rc == SQLITE_OK) rc = stepDone(trimScores_);
      resetStatement(trimScores_);
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    dirtyKv_.clear();
    dirtySettings_.clear();
    pendingScores_.clear();
    if (!saves_.ok()) {
      logInfo("storage: " + file_.string() + " can be written again");
      saves_ = Status();
    }
    return;
  }
  const std::string why = describe(db_, rc);
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  logError("storage: could not " + std::string(what) + (key.empty() ? "" : " \"" + printable(key) + "\"") +
           " in " + file_.string() + " (" + why +
           "); kept in memory, the file is tried again at the next save");
  closeDb();
  mode_ = Mode::Retry;
  saves_ = Error{file_.string(), "", why};
}

void Storage::putEntry(std::string_view key, ValueType type, int32_t value, std::string_view text) {
  reconnect();
  if (auto it = kv_.find(key); it != kv_.end()) {
    it->second = Entry{type, value, std::string(text)};
  } else {
    kv_.emplace(std::string(key), Entry{type, value, std::string(text)});
  }
  if (mode_ == Mode::Memory) return;
  if (dirtyKv_.find(key) == dirtyKv_.end()) dirtyKv_.emplace(key);
  save("save", key);
}

void Storage::save(std::string_view what, std::string_view key) {
  if (batchDepth_ == 0) flush(what, key);
}

void Storage::endBatch() {
  if (--batchDepth_ == 0) flush("save the values changed together", "");
}

bool Storage::hasKey(std::string_view key) const { return kv_.find(key) != kv_.end(); }

int32_t Storage::loadInt(std::string_view key, int32_t fallback) const {
  auto it = kv_.find(key);
  // A bool is stored as 0 or 1; a text is no number.
  return it == kv_.end() || it->second.type == ValueType::Text ? fallback : it->second.value;
}

void Storage::saveInt(std::string_view key, int32_t value) { putEntry(key, ValueType::Int, value); }

bool Storage::loadBool(std::string_view key, bool fallback) const {
  auto it = kv_.find(key);
  return it == kv_.end() || it->second.type == ValueType::Text ? fallback : it->second.value != 0;
}

void Storage::saveBool(std::string_view key, bool value) { putEntry(key, ValueType::Bool, value ? 1 : 0); }

std::string Storage::loadText(std::string_view key, std::string_view fallback) const {
  auto it = kv_.find(key);
  return std::string(it == kv_.end() || it->second.type != ValueType::Text ? fallback : it->second.text);
}

bool Storage::saveText(std::string_view key, std::string_view value) {
  if (value.size() > kMaxTextBytes) {
    logError("storage: a text of " + std::to_string(value.size()) + " bytes under \"" + printable(key) +
             "\" is longer than a save may be (" + std::to_string(kMaxTextBytes) + "); not saved");
    return false;
  }
  putEntry(key, ValueType::Text, 0, value);
  return true;
}

void Storage::deleteKey(std::string_view key) {
  reconnect();
  if (auto it = kv_.find(key); it != kv_.end()) kv_.erase(it);
  if (mode_ == Mode::Memory) return;
  if (dirtyKv_.find(key) == dirtyKv_.end()) dirtyKv_.emplace(key);
  save("delete", key);
}

int32_t Storage::settingInt(std::string_view key, int32_t fallback) const {
  auto it = settings_.find(key);
  return it == settings_.end() ? fallback : it->second;
}

void Storage::setSettingInt(std::string_view key, int32_t value) {
  reconnect();
  if (auto it = settings_.find(key); it != settings_.end()) {
    it->second = value;
  } else {
    settings_.emplace(std::string(key), value);
  }
  if (mode_ == Mode::Memory) return;
  if (dirtySettings_.find(key) == dirtySettings_.end()) dirtySettings_.emplace(key);
  save("save the setting", key);
}

bool Storage::addScore(std::string_view board, int64_t score, int64_t at) {
  reconnect();
  auto it = scores_.find(board);
  const std::vector<ScoreEntry> none;
  const std::vector<ScoreEntry>& list = it == scores_.end() ? none : it->second;
  const ScoreEntry entry{score, at};
  // After every equal entry: the earlier post keeps the higher rank.
  const auto pos = std::upper_bound(list.begin(), list.end(), entry, scoreBefore);
  if (static_cast<size_t>(pos - list.begin()) >= kScoresKept) return false;
  const size_t index = static_cast<size_t>(pos - list.begin());
  std::vector<ScoreEntry>& target = it == scores_.end() ? scores_[std::string(board)] : it->second;
  target.insert(target.begin() + static_cast<std::ptrdiff_t>(index), entry);
  if (target.size() > kScoresKept) target.resize(kScoresKept);
  if (mode_ == Mode::Memory) return true;
  pendingScores_.emplace_back(std::string(board), entry);
  save("save a score of", board);
  return true;
}

std::vector<Storage::ScoreEntry> Storage::topScores(std::string_view board) const {
  auto it = scores_.find(board);
  return it == scores_.end() ? std::vector<ScoreEntry>{} : it->second;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {
// SDL_GetPrefPath's folder, made here so that finding it does not load SDL and the fifty
// libraries it brings: $XDG_DATA_HOME/org/app/, else $HOME/.local/share/org/app/, each
// missing folder made private to the user. Empty with `why` set when it cannot be had.
fs::path prefPath(const std::string& org, const std::string& app, std::string& why) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else if (home && *home) {
    base = std::string(home) + (home[std::strlen(home) - 1] == '/' ? "" : "/") + ".local/share";
  } else {
    why = "neither XDG_DATA_HOME nor HOME is set";
    return {};
  }
  if (base.back() != '/') base += '/';
  const std::string dir = base + org + "/" + app + "/";
  for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1)) {
    const std::string part = dir.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      why = "cannot make " + part + ": " + std::strerror(errno);
      return {};
    }
  }
  return dir;
}
}  // namespace
#endif

fs::path Storage::defaultDataDir(SystemFolder systemFolder) {
  std::string why;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  const fs::path pref = prefPath("orcpass", "orcpass", why);
  if (!pref.empty()) return pref;
  (void)systemFolder;
#else
  if (!systemFolder) {
    why = "no platform backend";
  } else if (const std::string pref = systemFolder("orcpass", "orcpass", &why); !pref.empty()) {
    return pref;
  }
#endif
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  logWarning("storage: no user data folder (" + why + "); using " + (ec ? std::string(".") : cwd.string()));
  return ec ? fs::path(".") : cwd;
}

}  // namespace engine
