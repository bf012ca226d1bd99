// The storage layer: saves and settings round-trip and survive reopening and a SIGKILL right after
// the save; damaged files are moved aside (never deleted) and a fresh store works; keys full of SQL
// stay data; folders and files we cannot write never crash the game.
#include "engine/storage/storage.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A fresh folder under /tmp, removed with everything in it afterwards.
class TempDir {
 public:
  // mkdtemp fills in the X characters in place, so the template has to be a writable array on the
  // stack, and the name is copied into path_ before that array goes away. Without a folder no test
  // here can mean anything, so a failure ends the process at once.
  TempDir() {
    char tmpl[] = "/tmp/orcpass-storage-XXXXXX";
    const char* p = mkdtemp(tmpl);
    if (!p) std::abort();
    path_ = p;
    // Traversable by the unprivileged child of the permission tests.
    fs::permissions(path_, fs::perms(0755));
  }
  // Works in two passes, because the tests leave folders at mode 0555 and nothing can be unlinked
  // from such a folder. The walk first gives the owner full rights on each folder it meets, before
  // increment() descends into it; remove_all then clears the tree. The calls that can fail take an
  // error_code, so no exception leaves the destructor.
  ~TempDir() {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(path_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_directory(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::remove_all(path_, ec);
  }
  // A copy would own the same folder, and whichever object died first would delete it under the
  // other.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Files the store keeps only while it opens (copies of journals) must never outlive the open.
std::vector<std::string> strayCopies(const fs::path& dir) {
  // A missing folder sets ec and yields an end iterator, so the result is then an empty list
  // rather than an exception.
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    // Matches anywhere in the name, so "orcpass.sqlite.kept-journal" is caught whatever suffix
    // follows ".kept".
    if (name.find(".kept") != std::string::npos) found.push_back(name);
  }
  return found;
}

// Returns the file's raw bytes, and an empty string when the file is missing or cannot be opened.
// Callers that must tell "empty" from "absent" have to check existence separately, as the damage
// test does for the journal.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// True for anything at the path, a dangling symlink too.
bool present(const fs::path& p) {
  // symlink_status looks at the link itself and does not follow it. An error other than absence
  // gives a type that is not not_found and so counts as present, which makes an
  // EXPECT_FALSE(present(...)) fail instead of passing unnoticed.
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}

// Replaces the whole content. The folder must exist already, which is why tests that plant a file
// before any Storage was opened call create_directories first.
void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A second, raw connection to the same file: to look under the hood and to hold locks.
class RawDb {
 public:
  // SQLite creates a missing file but not a missing folder. The tests that build an old or foreign
  // file by hand rely on the first and create the folder themselves.
  explicit RawDb(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;
  // Runs several statements separated by semicolons, stops at the first that fails and returns its
  // SQLite result code, so one SQLITE_OK covers a whole script.
  int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  // Empty when the table does not exist or cannot be read, which never equals an expected number:
  // a dropped table is thus told apart from an empty one, which gives 0. The table name is pasted
  // into the SQL, so pass only constants.
  std::optional<long long> count(const std::string& table) {
    sqlite3_stmt* st = nullptr;
    std::optional<long long> n;
    if (sqlite3_prepare_v2(db_, ("SELECT count(*) FROM " + table).c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
      n = sqlite3_column_int64(st, 0);
    }
    // Reached on failure too: finalizing a null statement does nothing, and a statement left open
    // would keep the connection from closing.
    sqlite3_finalize(st);
    return n;
  }
  // The first column of the first row, when it is an integer.
  std::optional<long long> scalar(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    std::optional<long long> v;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) == SQLITE_INTEGER) {
      v = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return v;
  }

 private:
  sqlite3* db_ = nullptr;
};

// Runs `body` in a forked child (the child never returns into the test). The child reports each
// failed check as one line through a pipe; the parent gets the lines and the wait status.
class ChildChecks {
 public:
  explicit ChildChecks(int fd) : fd_(fd) {}
  // Writes straight to the pipe with no buffer, so a failure reported before the child is killed
  // still reaches the parent. Passing checks write nothing, hence an empty ChildResult::failures
  // means that no check that ran has failed.
  void check(bool ok, const std::string& what) {
    if (ok) return;
    const std::string line = what + "\n";
    [[maybe_unused]] ssize_t n = ::write(fd_, line.data(), line.size());
  }

 private:
  int fd_;
};

// The status is the raw value from waitpid and has to be read with WIFEXITED, WIFSIGNALED and
// their companions; comparing it with an exit code directly would be wrong.
struct ChildResult {
  int status = 0;
  std::string failures;
};

// The body runs on the child's copy of memory, so anything it changes there is lost to the parent;
// files, the pipe and the wait status are what comes back. A failed gtest expectation inside the
// body would not count in the parent either, which is why bodies report through ChildChecks.
ChildResult runInChild(const std::function<void(ChildChecks&)>& body) {
  int fds[2];
  if (pipe(fds) != 0) std::abort();
  // Empties the stdio buffers before they are duplicated by fork; otherwise text waiting in them
  // could be printed by both processes.
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    ChildChecks checks(fds[1]);
    body(checks);
    // _exit runs no destructors and no exit handlers. A normal return would unwind into the test,
    // whose TempDir copy would delete the folder the parent is still going to look at.
    _exit(0);
  }
  // The parent must give up its own write end, or read below would never see the end of the pipe
  // and the test would hang after the child is gone.
  close(fds[1]);
  ChildResult r;
  char buf[512];
  // Drains the pipe before waiting. In the other order a child with more to report than the pipe
  // holds would block in write while the parent blocks in waitpid.
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.failures.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(pid, &r.status, 0);
  return r;
}

// Permission tests must not be defeated by running as root: the child becomes "nobody" first.
bool dropRootPrivileges() {
  // Returns true at once for an ordinary user. For root the order counts: the supplementary groups
  // and the group id go first, because after setuid the process no longer has the right to change
  // them.
  if (geteuid() != 0) return true;
  return setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

// gtest builds a new fixture object for each test, so each starts with its own empty temporary
// folder. dir() names a folder below it that does not exist yet: either Storage creates it or the
// test does so to plant a file first.
class StorageTest : public ::testing::Test {
 protected:
  fs::path dir() const { return tmp_.path() / "data"; }
  fs::path dbFile() const { return dir() / "orcpass.sqlite"; }
  // Builds the name a damaged file is expected to get: aside(1, "-journal") is
  // "orcpass.sqlite.corrupt-1-journal" in the data folder. The companion goes after the number, so
  // a file and its journal share one.
  fs::path aside(int n, const char* companion = "") const {
    fs::path p = dbFile();
    p += ".corrupt-" + std::to_string(n) + companion;
    return p;
  }

  TempDir tmp_;
};

// Absent keys answer with the caller's fallback, or with 0 and false when none is given. The final
// check of an empty log also pins down that creating a new store is no event worth a message.
TEST_F(StorageTest, FreshStoreGivesTheDefaults) {
  LogCapture log;
  Storage s(dir());
  EXPECT_EQ(s.file(), dbFile());
  EXPECT_FALSE(s.inMemory());
  EXPECT_TRUE(fs::exists(dbFile()));
  EXPECT_FALSE(s.hasKey("GoldAmount"));
  EXPECT_EQ(s.loadInt("GoldAmount"), 0);
  EXPECT_EQ(s.loadInt("SELECTED_BOTTUMUKEY", 100), 100);
  EXPECT_FALSE(s.loadBool("u_3"));
  EXPECT_TRUE(s.loadBool("u_3", true));
  EXPECT_EQ(s.settingInt("KeySound", 1), 1);
  EXPECT_EQ(s.settingInt("KeyMusic", -1), -1);
  EXPECT_EQ(log.text(), "");
}

TEST_F(StorageTest, ValuesRoundTripAndSurviveReopening) {
  // Holds both ends of the 32-bit range and zero, so a narrowing or a "zero means absent" shortcut
  // in the store would show. The fallback 77 used below is not in the list, so a lost key cannot
  // pass for a stored value.
  const std::vector<int32_t> ints = {0, 1, -1, 100, 123456789, INT32_MIN, INT32_MAX};
  {
    Storage s(dir());
    for (size_t i = 0; i < ints.size(); ++i) {
      s.saveInt("int" + std::to_string(i), ints[i]);
      s.setSettingInt("set" + std::to_string(i), ints[i]);
    }
    s.saveBool("yes", true);
    s.saveBool("no", false);
    for (size_t i = 0; i < ints.size(); ++i) {
      EXPECT_TRUE(s.hasKey("int" + std::to_string(i)));
      EXPECT_EQ(s.loadInt("int" + std::to_string(i), 77), ints[i]);
      EXPECT_EQ(s.settingInt("set" + std::to_string(i), 77), ints[i]);
    }
    EXPECT_TRUE(s.loadBool("yes"));
    // The fallback is the opposite of the saved value: only a stored false gives false here, while
    // an absent key would give true.
    EXPECT_FALSE(s.loadBool("no", true));
  }
  LogCapture log;
  Storage s(dir());
  for (size_t i = 0; i < ints.size(); ++i) {
    EXPECT_EQ(s.loadInt("int" + std::to_string(i), 77), ints[i]) << i;
    EXPECT_EQ(s.settingInt("set" + std::to_string(i), 77), ints[i]) << i;
  }
  EXPECT_TRUE(s.hasKey("yes"));
  EXPECT_TRUE(s.hasKey("no"));
  EXPECT_TRUE(s.loadBool("yes"));
  EXPECT_FALSE(s.loadBool("no", true));
  EXPECT_EQ(log.text(), "");
}

TEST_F(StorageTest, OverwriteAndDeleteSurviveReopening) {
  {
    Storage s(dir());
    s.saveInt("GoldAmount", 10);
    s.saveInt("GoldAmount", 25);
    s.saveInt("Best_Score", 3);
    s.deleteKey("Best_Score");
    s.deleteKey("never-saved");  // nothing to delete is fine
    s.setSettingInt("KeySound", 1);
    s.setSettingInt("KeySound", -1);
    EXPECT_FALSE(s.hasKey("Best_Score"));
    EXPECT_EQ(s.loadInt("Best_Score", 9), 9);
  }
  Storage s(dir());
  EXPECT_EQ(s.loadInt("GoldAmount"), 25);
  EXPECT_FALSE(s.hasKey("Best_Score"));
  // The fallback 1 equals the first value written, so this tells the overwrite with -1 from both a
  // stale row and a missing one.
  EXPECT_EQ(s.settingInt("KeySound", 1), -1);
}

TEST_F(StorageTest, IntAndBoolReadAcrossTypes) {
  {
    Storage s(dir());
    s.saveInt("five", 5);
    s.saveInt("zero", 0);
    s.saveInt("minus", -1);
    s.saveBool("t", true);
    s.saveBool("f", false);
    s.saveBool("flip", true);
    s.saveInt("flip", 7);  // the last save decides the type
  }
  Storage s(dir());
  EXPECT_TRUE(s.loadBool("five"));
  EXPECT_FALSE(s.loadBool("zero", true));  // present, so not the fallback
  EXPECT_TRUE(s.loadBool("minus"));
  // A saved bool reads as 1 or 0 through loadInt; the fallback 42 would show if the types were
  // kept strictly apart.
  EXPECT_EQ(s.loadInt("t", 42), 1);
  EXPECT_EQ(s.loadInt("f", 42), 0);
  EXPECT_EQ(s.loadInt("flip"), 7);
  EXPECT_TRUE(s.loadBool("flip"));
}

TEST_F(StorageTest, SettingsAndSavesAreSeparate) {
  Storage s(dir());
  s.setSettingInt("KeySound", -1);
  s.saveInt("GoldAmount", 50);
  EXPECT_FALSE(s.hasKey("KeySound"));
  EXPECT_EQ(s.loadInt("KeySound", 1), 1);
  EXPECT_EQ(s.settingInt("GoldAmount", 7), 7);
  // Deletes in the saves only. The setting of the same name must still read -1 on the next line,
  // not its fallback 1.
  s.deleteKey("KeySound");
  EXPECT_EQ(s.settingInt("KeySound", 1), -1);
}

TEST_F(StorageTest, KeysFullOfSqlAreJustData) {
  const std::vector<std::string> keys = {
      "x'); DROP TABLE kv;--",
      "x'); DROP TABLE settings;--",
      "'",
      "\"",
      "''; DELETE FROM kv; SELECT '",
      "?1",
      ":key",
      "@v $v",
      "%_*",
      "\\",
      "",
      std::string("nul\0inside", 10),
      "u_100",
      "골드",
      std::string(5000, 'k'),
  };
  {
    Storage s(dir());
    for (size_t i = 0; i < keys.size(); ++i) {
      // Key number i holds i + 1 as a save and -(i + 1) as a setting: the lone quote, at index 2,
      // gets 3 and -3. No value is 0 and no two are equal, so mixed-up keys, mixed-up tables and
      // lost rows all show.
      s.saveInt(keys[i], static_cast<int32_t>(i) + 1);
      s.setSettingInt(keys[i], -static_cast<int32_t>(i) - 1);
    }
    // Replaces the 13 that the loop saved under "u_100" (index 12), which is why the integer check
    // further down leaves this key out.
    s.saveBool("u_100", true);
  }
  LogCapture log;
  Storage s(dir());
  EXPECT_EQ(log.text(), "");
  for (size_t i = 0; i < keys.size(); ++i) {
    // Cut to 40 bytes so that the key of 5000 letters does not flood a failure message.
    SCOPED_TRACE(keys[i].substr(0, 40));
    EXPECT_TRUE(s.hasKey(keys[i]));
    if (keys[i] != "u_100") {
      EXPECT_EQ(s.loadInt(keys[i]), static_cast<int32_t>(i) + 1);
    }
    EXPECT_EQ(s.settingInt(keys[i], 0), -static_cast<int32_t>(i) - 1);
  }
  EXPECT_TRUE(s.loadBool("u_100"));
  EXPECT_FALSE(s.hasKey("nul"));  // the key is every byte, not up to the first NUL
  RawDb raw(dbFile());
  // All 15 keys have exactly one row: saving "u_100" twice replaced its row, and no key ran as
  // SQL, as a DROP would leave count() empty and a DELETE would lower it.
  EXPECT_EQ(raw.count("kv"), static_cast<long long>(keys.size()));
  EXPECT_EQ(raw.count("settings"), static_cast<long long>(keys.size()));
}

// --- text values ----------------------------------------------------------------------------

// Texts keep every byte (a kept play is a few hundred of them), live in the same key space as the
// numbers (one value per key, whichever type saved it last, also in the file) and survive reopening.
TEST_F(StorageTest, TextsRoundTripShareTheKeySpaceAndSurviveReopening) {
  const std::string code = "P1." + std::string(600, 'x') + "-_";
  static constexpr char kOdd[] = "a\0b\n'); DROP TABLE kv; --";  // the NUL inside is kept
  // The length is given because building a string from the bare pointer would stop at the NUL
  // after "a". sizeof counts the array's closing NUL too, hence the minus one.
  const std::string odd(kOdd, sizeof kOdd - 1);
  {
    Storage s(dir());
    EXPECT_TRUE(s.saveText("BestPlay_Lv01", code));
    EXPECT_TRUE(s.saveText("odd", odd));
    EXPECT_TRUE(s.saveText("empty", ""));
    s.saveInt("was_int", 5);
    EXPECT_TRUE(s.saveText("was_int", "now text"));
    EXPECT_TRUE(s.saveText("was_text", "gone"));
    s.saveInt("was_text", 9);
    EXPECT_TRUE(s.saveText("deleted", "x"));
    s.deleteKey("deleted");
    EXPECT_EQ(s.loadText("BestPlay_Lv01"), code);
  }
  LogCapture log;
  Storage s(dir());
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(s.loadText("BestPlay_Lv01"), code);
  EXPECT_EQ(s.loadText("odd"), odd);
  EXPECT_TRUE(s.hasKey("empty"));
  // An empty text is a value: with "empty" present, the fallback must not be used.
  EXPECT_EQ(s.loadText("empty", "fallback"), "");
  EXPECT_EQ(s.loadText("was_int"), "now text");
  EXPECT_EQ(s.loadInt("was_int", -1), -1) << "a text is no number";
  EXPECT_EQ(s.loadInt("was_text"), 9);
  EXPECT_EQ(s.loadText("was_text", "none"), "none") << "a number is no text";
  EXPECT_FALSE(s.hasKey("deleted"));
  RawDb raw(dbFile());
  // Each key in exactly one table.
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM kv WHERE key IN ('was_int', 'deleted')"), 0);
  EXPECT_EQ(raw.scalar("SELECT count(*) FROM texts WHERE key IN ('was_text', 'deleted')"), 0);
  // The four are BestPlay_Lv01, odd, empty and was_int. The key was_text moved to kv when an int
  // was saved under it, and deleted is gone.
  EXPECT_EQ(raw.count("texts"), 4);
}

TEST_F(StorageTest, ATextLongerThanASaveMayBeIsRefusedAndChangesNothing) {
  Storage s(dir());
  ASSERT_TRUE(s.saveText("t", "kept"));
  LogCapture log;
  // One byte over the limit is refused with false and a log line, and the earlier "kept" stays.
  // The save of exactly kMaxTextBytes two lines on shows that the limit itself is still allowed.
  EXPECT_FALSE(s.saveText("t", std::string(Storage::kMaxTextBytes + 1, 'y')));
  EXPECT_TRUE(log.contains("longer than a save may be")) << log.text();
  EXPECT_TRUE(s.saveText("full", std::string(Storage::kMaxTextBytes, 'z')));
  // Opened while the first store is still alive, so it answers from the file and not from what the
  // first one holds in memory.
  Storage again(dir());
  EXPECT_EQ(again.loadText("t"), "kept");
  EXPECT_EQ(again.loadText("full").size(), Storage::kMaxTextBytes);
}

// A version 2 file (before texts) keeps its values, gains the texts table in the upgrade and takes
// texts from then on; a text row under a key kv already has (written by hand) reads as absent.
TEST_F(StorageTest, AVersionTwoFileGainsTextsAndBadTextRowsReadAsAbsent) {
  fs::create_directories(dir());
  {
    // Builds the older layout by hand, mark included: kv, settings and scores but no texts table.
    // The inner block closes this connection before Storage opens the file.
    RawDb raw(dbFile());
    ASSERT_EQ(
        raw.exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value INTEGER NOT NULL)"
                 " WITHOUT ROWID;"
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                 "CREATE TABLE scores(board TEXT NOT NULL, score INTEGER NOT NULL, at INTEGER NOT NULL);"
                 "INSERT INTO kv VALUES('GoldAmount', 'int', 42);"
                 "PRAGMA user_version = 2;"
                 "PRAGMA application_id = " +
                 std::to_string(Storage::kApplicationId) + ";"),
        SQLITE_OK);
  }
  {
    LogCapture log;
    Storage s(dir());
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(s.loadInt("GoldAmount"), 42);
    EXPECT_TRUE(s.saveText("BestPlay_Lv02", "P1.abc"));
  }
  {
    RawDb raw(dbFile());
    EXPECT_EQ(raw.scalar("PRAGMA user_version"), 3);
    // By hand: a key that is also in kv (rows the CHECKs refuse count as damage, as in kv).
    ASSERT_EQ(raw.exec("INSERT INTO texts VALUES('GoldAmount', 'twice');"), SQLITE_OK);
  }
  LogCapture log;
  Storage s(dir());
  // The row in kv wins: the key keeps its 42 as an int, and its row in texts is counted as the one
  // unreadable value, so loadText gives the fallback.
  EXPECT_TRUE(log.contains("1 unreadable value(s), first under key \"GoldAmount\"")) << log.text();
  EXPECT_EQ(s.loadText("BestPlay_Lv02"), "P1.abc");
  EXPECT_EQ(s.loadInt("GoldAmount"), 42);
  EXPECT_EQ(s.loadText("GoldAmount", "none"), "none");
}

// --- durability -----------------------------------------------------------------------------

TEST_F(StorageTest, SaveSurvivesSigkillRightAfterItReturns) {
  const fs::path d = dir();
  ChildResult child = runInChild([&](ChildChecks&) {
    Storage s(d);
    s.saveInt("GoldAmount", 4321);
    s.saveBool("u_7", true);
    s.saveText("BestPlay_Lv03", "P1.kept");
    s.setSettingInt("KeyMusic", -1);
    kill(getpid(), SIGKILL);  // no destructor, no close: the OS just drops the process
  });
  // Makes sure the child really died from the signal. Had it ended normally, the store's
  // destructor could have written the data and the test would prove nothing about the saves
  // themselves.
  ASSERT_TRUE(WIFSIGNALED(child.status));
  EXPECT_EQ(WTERMSIG(child.status), SIGKILL);

  LogCapture log;
  Storage s(d);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(s.loadInt("GoldAmount"), 4321);
  EXPECT_TRUE(s.loadBool("u_7"));
  EXPECT_EQ(s.loadText("BestPlay_Lv03"), "P1.kept");
  EXPECT_EQ(s.settingInt("KeyMusic", 1), -1);
}

TEST_F(StorageTest, KillDuringAStreamOfSavesLosesNoReturnedSave) {
  const fs::path d = dir();
  // A pipe for acknowledgements: the child sends the index of each save after it has returned, so
  // the parent knows which saves must be on disk whatever happens next.
  int acks[2];
  ASSERT_EQ(pipe(acks), 0);
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(acks[0]);
    Storage s(d);
    for (int32_t i = 0; i < 5000; ++i) {
      s.saveInt("k" + std::to_string(i), i * 7);
      // Tell the parent only once the save has returned.
      if (::write(acks[1], &i, sizeof i) != sizeof i) break;
    }
    _exit(0);
  }
  // With the parent's write end closed, a child that dies early makes read return 0; the loop then
  // ends and the ASSERT_GE below reports it instead of the test hanging.
  close(acks[1]);
  int32_t last = -1;
  // Stops as soon as index 30 is acknowledged, with 31 saves known to be complete. Testing last
  // before read matters: another read would wait for one more save.
  for (int32_t i; last < 30 && read(acks[0], &i, sizeof i) == sizeof i;) last = i;
  kill(pid, SIGKILL);  // most likely in the middle of the next save
  int status = 0;
  waitpid(pid, &status, 0);
  close(acks[0]);
  ASSERT_GE(last, 30);

  LogCapture log;
  Storage s(d);
  EXPECT_FALSE(log.contains("damaged")) << log.text();
  EXPECT_FALSE(s.inMemory());
  // Checks every acknowledged save: k30 must read 210. The fallback -1 is no multiple of 7, so a
  // lost row cannot look right.
  for (int32_t i = 0; i <= last; ++i) EXPECT_EQ(s.loadInt("k" + std::to_string(i), -1), i * 7) << i;
  // The save in flight is either all there or not there at all.
  const std::string next = "k" + std::to_string(last + 1);
  if (s.hasKey(next)) {
    EXPECT_EQ(s.loadInt(next), (last + 1) * 7);
  }
  // A journal the kill left behind was rolled back (or was empty); the next save clears it.
  s.saveInt("after", 1);
  EXPECT_FALSE(fs::exists(dbFile().string() + "-journal"));
  EXPECT_EQ(strayCopies(d), std::vector<std::string>());
}

// Saves made under one Batch reach the file together: killed before the batch ends, none of them
// is there (and the saves before it are); killed right after, all of them.
TEST_F(StorageTest, ABatchOfSavesSurvivesAKillWholeOrNotAtAll) {
  for (const bool killInside : {true, false}) {
    SCOPED_TRACE(killInside ? "killed inside the batch" : "killed after it");
    // The second round needs an untouched folder, or the values of the first one could satisfy its
    // checks.
    fs::remove_all(dir());
    const fs::path d = dir();
    ChildResult child = runInChild([&](ChildChecks& checks) {
      Storage s(d);
      s.saveInt("GoldAmount", 10);
      {
        // The saves below join the batch until this object is destroyed at the closing brace. The
        // two kills stand on either side of that brace, so the only difference between the rounds
        // is whether the batch was ended.
        Storage::Batch together(s);
        s.saveInt("GoldAmount", 25);
        s.saveInt("maxClearedLv", 4);
        s.saveInt("Best_Score", 3007);
        s.saveText("BestPlay_Lv04", "P1.together");
        s.setSettingInt("KeySound", -1);
        // Inside a batch a load must already see the new value, although the file does not have it
        // yet.
        checks.check(s.loadInt("GoldAmount") == 25, "the copy does not have the batch's save");
        if (killInside) kill(getpid(), SIGKILL);
      }
      kill(getpid(), SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(child.status));
    EXPECT_EQ(child.failures, "");
    LogCapture log;
    Storage s(d);
    EXPECT_FALSE(log.contains("damaged")) << log.text();
    // The 10 was saved before the batch and has to survive in both rounds. A mixture, such as gold
    // 25 without maxClearedLv, would mean the batch was written in parts.
    EXPECT_EQ(s.loadInt("GoldAmount"), killInside ? 10 : 25);
    EXPECT_EQ(s.hasKey("maxClearedLv"), !killInside);
    EXPECT_EQ(s.hasKey("Best_Score"), !killInside);
    EXPECT_EQ(s.hasKey("BestPlay_Lv04"), !killInside);
    EXPECT_EQ(s.settingInt("KeySound", 1), killInside ? 1 : -1);
  }
}

TEST_F(StorageTest, CrashInsideATransactionIsRolledBackNotTakenForDamage) {
  {
    Storage s(dir());
    s.saveInt("key_0", 0);
  }
  const fs::path file = dbFile();
  // Enough rows to span many pages, in one transaction: 3000 durable saves took seconds.
  ASSERT_EQ(RawDb(file).exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
                             "INSERT INTO kv(key, type, value) SELECT 'key_' || i, 'int', i FROM n;"),
            SQLITE_OK);
  ChildResult child = runInChild([&](ChildChecks&) {
    // Someone's big transaction spills half-done pages into the file, then the process dies.
    RawDb raw(file);
    // With a cache of one page SQLite has to write changed pages into the database before the
    // commit, keeping the old contents in the journal. That leaves a file that is wrong without
    // its journal when the process dies on the next line.
    raw.exec("PRAGMA cache_size = 1; BEGIN; UPDATE kv SET value = value + 100000;");
    kill(getpid(), SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(child.status));
  const std::string journal = readFile(file.string() + "-journal");
  ASSERT_FALSE(journal.empty());
  ASSERT_NE(journal[0], '\0');  // a hot journal: the file must not be read without it

  LogCapture log;
  Storage s(dir());
  EXPECT_EQ(log.text(), "");
  EXPECT_FALSE(s.inMemory());
  // Samples every 37th of the 3000 rows. A row left over from the dead transaction would be off by
  // 100000: key_37 would read 100037.
  for (int i = 0; i < 3000; i += 37) EXPECT_EQ(s.loadInt("key_" + std::to_string(i)), i) << i;
  EXPECT_FALSE(fs::exists(file.string() + "-journal"));
  EXPECT_FALSE(fs::exists(aside(1)));
  EXPECT_EQ(strayCopies(dir()), std::vector<std::string>());
}

// --- damaged files ------------------------------------------------------------------------------

// A real store with enough keys to span several pages.
void makeBigStore(const fs::path& dir) {
  // The store is closed when this function returns, so the callers can rewrite the file's bytes
  // with no connection open on it.
  Storage s(dir);
  for (int i = 0; i < 400; ++i) s.saveInt("some_fairly_long_key_name_to_fill_pages_" + std::to_string(i), i);
  s.setSettingInt("KeySound", -1);
}

// SQLite's header keeps the page size in bytes 16 and 17, high byte first: 0x10 0x00 gives 4096.
// The casts keep a byte above 0x7f from turning negative. The string must hold at least 18 bytes.
size_t pageSize(const std::string& db) {
  return (static_cast<unsigned char>(db[16]) << 8) | static_cast<unsigned char>(db[17]);
}

// Overwrites four bytes in place, the highest first as SQLite's header wants them: v = 3 is
// written as 00 00 00 03. The string must already reach to at + 4, since nothing is appended.
void putBigEndian32(std::string& db, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) db[at + static_cast<size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

// Damage that reading row by row never meets: every key still reads, only SQLite's check sees it.
void onlyTheCheckSeesIt(const fs::path& file) {
  RawDb raw(file);
  ASSERT_EQ(raw.count("kv"), 400);
  ASSERT_EQ(raw.count("settings"), 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // Copied into a string because SQLite's pointer to the text is no longer valid after the
  // finalize on the next line.
  const std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
  sqlite3_finalize(st);
  sqlite3_close(db);
  ASSERT_NE(verdict, "ok");
}

// One way to ruin a store. apply gets the path of a folder that does not exist yet and must leave
// a bad database at file; withJournal says that it also leaves a "-journal" beside it, which then
// has to be moved along.
struct Damage {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& file)> apply;
  bool withJournal = false;
};

const Damage kDamages[] = {
    {"GarbageText",
     [](const fs::path& dir, const fs::path& file) {
       fs::create_directories(dir);
       std::string text;
       for (int i = 0; i < 200; ++i) text += "this is not a database, it is a shopping list\n";
       writeFile(file, text);
     }},
    {"Zeros",
     [](const fs::path& dir, const fs::path& file) {
       fs::create_directories(dir);
       writeFile(file, std::string(8192, '\0'));
     }},
    {"TruncatedDatabase",
     [](const fs::path& dir, const fs::path& file) {
       makeBigStore(dir);
       const std::string db = readFile(file);
       ASSERT_GT(db.size(), 4 * pageSize(db));
       // Half of a file made of whole pages ends on a page or in the middle of one; the 100 extra
       // bytes make sure that the cut falls inside a page and not on its edge.
       writeFile(file, db.substr(0, db.size() / 2 + 100));
     }},
    {"DamagedPages",
     [](const fs::path& dir, const fs::path& file) {
       makeBigStore(dir);
       std::string db = readFile(file);
       const size_t page = pageSize(db);
       ASSERT_GT(db.size(), 2 * page);
       // Starts at the second page, so the first one with the file's header stays whole: the file
       // still looks like a database when opened, and the damage lies in the pages behind it. The
       // pattern changes with i, so the pages are not simply filled with one byte.
       for (size_t i = page; i < db.size(); ++i) db[i] = static_cast<char>(0xA5 ^ (i * 31));
       writeFile(file, db);
     }},
    {"DamagedHeader",
     [](const fs::path& dir, const fs::path& file) {
       makeBigStore(dir);
       std::string db = readFile(file);
       // Leaves the 16 bytes by which SQLite knows its files and spoils the rest of the 100-byte
       // header. The page size, for one, becomes 0x7f7f or 32639, which is no power of two as
       // SQLite requires.
       for (size_t i = 16; i < 100; ++i) db[i] = '\x7f';
       writeFile(file, db);
     }},
    {"APageNothingUses",  // the header counts one page more than any table or the free list holds
     [](const fs::path& dir, const fs::path& file) {
       makeBigStore(dir);
       std::string db = readFile(file);
       const size_t page = pageSize(db);
       // Offset 28 is the header's count of pages. It is worked out before the append, so a file
       // of 10 pages gets the count 11 and then really has 11: the sizes agree, and only the
       // unused page is wrong.
       putBigEndian32(db, 28, static_cast<uint32_t>(db.size() / page + 1));
       db.append(page, '\0');
       writeFile(file, db);
       onlyTheCheckSeesIt(file);
     }},
    {"FreeListMiscounted",  // the header says three pages are free; none is
     [](const fs::path& dir, const fs::path& file) {
       makeBigStore(dir);
       std::string db = readFile(file);
       // Offset 36 is the header's count of free pages. The pointer to the list itself is not
       // touched, so the count no longer matches the list.
       putBigEndian32(db, 36, 3);
       writeFile(file, db);
       onlyTheCheckSeesIt(file);
     }},
    {"OurTablesBroken",
     [](const fs::path& dir, const fs::path& file) {
       makeBigStore(dir);
       RawDb raw(file);
       // This file was made by Storage and so carries its application_id, which is why wrong
       // columns count as damage here. The same kind of tables without the mark, in kForeignFiles
       // below, make the file someone else's.
       ASSERT_EQ(raw.exec("DROP TABLE kv; CREATE TABLE kv(a, b);"), SQLITE_OK);
     }},
    {"GarbageWithJournal",
     [](const fs::path& dir, const fs::path& file) {
       fs::create_directories(dir);
       writeFile(file, std::string(3000, 'G'));
       writeFile(file.string() + "-journal", std::string(1000, 'J'));
     },
     true},
};

// gtest finds this by overload and prints the name of the case; without it the parameter would
// appear as raw bytes.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

class StorageDamageTest : public StorageTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(StorageDamageTest, IsMovedAsideAndAFreshStoreWorks) {
  GetParam().apply(dir(), dbFile());
  // An ASSERT that fails inside apply returns from that function alone, so the test has to look
  // for the failure itself before going on with a half-prepared file.
  if (HasFatalFailure()) return;
  // Both are read before any Storage sees them, to be compared byte for byte with what ends up
  // aside. Where there is no journal the second string is simply empty.
  const std::string damaged = readFile(dbFile());
  const std::string journal = readFile(dbFile().string() + "-journal");

  {
    LogCapture log;
    Storage s(dir());
    EXPECT_TRUE(log.contains(dbFile().string() + " is damaged")) << log.text();
    EXPECT_TRUE(log.contains(aside(1).string())) << log.text();
    EXPECT_FALSE(s.inMemory());
    EXPECT_FALSE(s.hasKey("some_fairly_long_key_name_to_fill_pages_0"));
    EXPECT_EQ(s.settingInt("KeySound", 1), 1);
    s.saveInt("GoldAmount", 77);
    s.setSettingInt("KeyMusic", -1);
    EXPECT_EQ(s.loadInt("GoldAmount"), 77);
  }
  // Nothing was deleted: the damaged file (and its journal) sit aside, byte for byte.
  EXPECT_EQ(readFile(aside(1)), damaged);
  EXPECT_EQ(fs::exists(aside(1, "-journal")), GetParam().withJournal);
  if (GetParam().withJournal) {
    EXPECT_EQ(readFile(aside(1, "-journal")), journal);
  }
  EXPECT_FALSE(fs::exists(dbFile().string() + "-journal"));
  EXPECT_EQ(strayCopies(dir()), std::vector<std::string>());

  LogCapture log;
  Storage s(dir());
  // The second open says nothing: the damage is reported once, and the fresh store is an ordinary
  // one from then on.
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(s.loadInt("GoldAmount"), 77);
  EXPECT_EQ(s.settingInt("KeyMusic", 1), -1);
}

// The names become part of the test names, so they have to be unique and made of letters and
// digits only. The same holds for the other parameter tables.
INSTANTIATE_TEST_SUITE_P(Storage, StorageDamageTest, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, EachDamagedFileGetsItsOwnName) {
  fs::create_directories(dir());
  writeFile(dbFile(), "first bad file");
  { Storage s(dir()); }
  // Overwrites the fresh store that the first open left behind. The number 1 is taken by then, so
  // this file has to become number 2 and leave the first one as it is.
  writeFile(dbFile(), "second bad file");
  LogCapture log;
  Storage s(dir());
  EXPECT_TRUE(log.contains(aside(2).string())) << log.text();
  EXPECT_EQ(readFile(aside(1)), "first bad file");
  EXPECT_EQ(readFile(aside(2)), "second bad file");
  EXPECT_FALSE(s.inMemory());
}

TEST_F(StorageTest, JournalCopyLeftByAnEarlierOpenGoesWithTheFile) {
  // The game died while opening: the journal SQLite dropped survives only as our copy.
  const fs::path copy = dbFile().string() + ".kept-journal";
  {
    Storage s(dir());
    s.saveInt("GoldAmount", 5);
  }
  // Beside a sound file such a copy has no use: the open must drop it without a word and keep the
  // saved 5.
  writeFile(copy, "stale copy beside a sound file");
  {
    LogCapture log;
    Storage s(dir());
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(s.loadInt("GoldAmount"), 5);
    EXPECT_FALSE(fs::exists(copy));
  }
  writeFile(dbFile(), "now the file is damaged too");
  // This time the database is bad, so the copy is the only journal left of it. It must follow the
  // file under the plain "-journal" name, not under its ".kept" one.
  writeFile(copy, "the journal it had");
  LogCapture log;
  Storage s(dir());
  EXPECT_TRUE(log.contains("damaged")) << log.text();
  EXPECT_EQ(readFile(aside(1)), "now the file is damaged too");
  EXPECT_EQ(readFile(aside(1, "-journal")), "the journal it had");
  EXPECT_EQ(strayCopies(dir()), std::vector<std::string>());
}

TEST_F(StorageTest, UnreadableRowsReadAsAbsent) {
  // A file written by hand (or by someone else's tool) without our constraints.
  fs::create_directories(dir());
  {
    RawDb raw(dbFile());
    // The value columns have no type, so SQLite stores what it is given. Four rows of kv are
    // unusable: a text, 1099511627776 (2 to the 40th, too big for 32 bits), the fraction 2.5 and
    // the unknown type 'float'. In settings it is 'on'. The others must still load, and the file
    // must not be taken for damaged.
    ASSERT_EQ(raw.exec("CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT, value);"
                       "CREATE TABLE settings(key TEXT PRIMARY KEY, value);"
                       "INSERT INTO kv VALUES('good', 'int', 5), ('flag', 'bool', 1), ('text', 'int', 'abc'),"
                       "  ('big', 'int', 1099511627776), ('real', 'int', 2.5), ('odd', 'float', 1);"
                       "INSERT INTO settings VALUES('s1', 3), ('s2', 'on');"
                       "PRAGMA user_version = 1;"),
              SQLITE_OK);
  }
  {
    LogCapture log;
    Storage s(dir());
    EXPECT_TRUE(log.contains("unreadable")) << log.text();
    EXPECT_FALSE(log.contains("damaged")) << log.text();
    EXPECT_EQ(s.loadInt("good"), 5);
    EXPECT_TRUE(s.loadBool("flag"));
    for (const char* k : {"text", "big", "real", "odd"}) {
      EXPECT_FALSE(s.hasKey(k)) << k;
      EXPECT_EQ(s.loadInt(k, -9), -9) << k;
    }
    EXPECT_EQ(s.settingInt("s1", 0), 3);
    EXPECT_EQ(s.settingInt("s2", 1), 1);
    s.saveInt("text", 8);  // a save repairs the row
  }
  Storage s(dir());
  EXPECT_EQ(s.loadInt("text"), 8);
}

// --- the device's leaderboards --------------------------------------------------------------------

std::vector<std::pair<int64_t, int64_t>> board(const Storage& s, std::string_view name) {
  // Turns the entries into pairs, which compare and print without further help, in the order
  // topScores gives them.
  std::vector<std::pair<int64_t, int64_t>> out;
  for (const auto& e : s.topScores(name)) out.emplace_back(e.score, e.at);
  return out;
}

TEST_F(StorageTest, ScoresKeepTheTopTenOfEachBoardAndSurviveReopening) {
  // A board name full of SQL stays a name.
  const std::string evil = "b'); DROP TABLE kv; --";
  using Board = std::vector<std::pair<int64_t, int64_t>>;
  Board want;
  {
    Storage s(dir());
    s.saveInt("GoldAmount", 7);
    // (score, time): equal scores rank the earlier post first; the extremes of 64 bits keep their value.
    const Board posts = {{5, 10}, {INT64_MIN, 11}, {9, 12}, {5, 9},  {-1, 13}, {INT64_MAX, 14},
                         {0, 15}, {5, 9},          {3, 16}, {4, 17}, {2, 18},  {1, 19}};
    // Twelve posts go in, of which -1 and INT64_MIN fall off the end, leaving 0 as the tenth. So
    // -5 is refused next, while 6 is taken between 9 and the fives and pushes the 0 out. The two
    // equal posts (5, 9) are both kept.
    for (const auto& [score, at] : posts) s.addScore(evil, score, at);
    EXPECT_FALSE(s.addScore(evil, -5, 20)) << "below the tenth: not kept";
    EXPECT_TRUE(s.addScore(evil, 6, 21));
    EXPECT_TRUE(s.addScore("other", 1, 1));
    want = {{INT64_MAX, 14}, {9, 12}, {6, 21}, {5, 9}, {5, 9}, {5, 10}, {4, 17}, {3, 16}, {2, 18}, {1, 19}};
    EXPECT_EQ(board(s, evil), want);
    EXPECT_EQ(board(s, "other"), (Board{{1, 1}}));
    EXPECT_TRUE(board(s, "none").empty());
  }
  Storage again(dir());
  EXPECT_EQ(board(again, evil), want);
  EXPECT_EQ(again.loadInt("GoldAmount"), 7);
  RawDb raw(dbFile());
  // Ten rows for the first board and one for "other".
  EXPECT_EQ(raw.count("scores"), 11) << "the file keeps only the top of each board";
}

TEST_F(StorageTest, AVersionOneFileGainsTheScoresTable) {
  fs::create_directories(dir());
  {
    RawDb raw(dbFile());
    ASSERT_EQ(
        raw.exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value INTEGER NOT NULL)"
                 " WITHOUT ROWID;"
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
                 "INSERT INTO kv VALUES('GoldAmount', 'int', 42);"
                 "PRAGMA user_version = 1;"),
        SQLITE_OK);
  }
  {
    LogCapture log;
    Storage s(dir());
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(s.loadInt("GoldAmount"), 42);
    EXPECT_TRUE(s.topScores("b").empty());
    EXPECT_TRUE(s.addScore("b", 12, 3));
  }
  Storage s(dir());
  EXPECT_EQ(board(s, "b"), (std::vector<std::pair<int64_t, int64_t>>{{12, 3}}));
  EXPECT_EQ(s.loadInt("GoldAmount"), 42);
  RawDb raw(dbFile());
  // Goes from version 1 to 3 in one open, so the scores and the texts tables are both added, and
  // the mark that this file never had is set.
  EXPECT_EQ(raw.scalar("PRAGMA user_version"), 3);
  EXPECT_EQ(raw.scalar("PRAGMA application_id"), Storage::kApplicationId);
}

TEST_F(StorageTest, ScoresInMemoryKeepTheSameOrder) {
  auto s = Storage::inMemoryStore();
  // Eleven scores for ten places: the 1 is dropped, so the best is 11 and the last one kept is 2.
  for (int64_t v = 1; v <= 11; ++v) s->addScore("b", v, v);
  ASSERT_EQ(s->topScores("b").size(), Storage::kScoresKept);
  EXPECT_EQ(s->topScores("b").front().score, 11);
  EXPECT_EQ(s->topScores("b").back().score, 2);
}

// --- folders and files we cannot write ----------------------------------------------------------

void expectWorksInMemory(Storage& s) {
  // Run against a store that has no usable file: saving, loading and deleting have to work as
  // usual so that the game can go on.
  EXPECT_TRUE(s.inMemory());
  s.saveInt("GoldAmount", 12);
  s.saveBool("u_1", true);
  s.setSettingInt("KeySound", -1);
  EXPECT_EQ(s.loadInt("GoldAmount"), 12);
  EXPECT_TRUE(s.loadBool("u_1"));
  EXPECT_EQ(s.settingInt("KeySound", 1), -1);
  s.deleteKey("u_1");
  EXPECT_FALSE(s.hasKey("u_1"));
}

TEST_F(StorageTest, FolderUnderAFileRunsInMemory) {
  writeFile(tmp_.path() / "plain-file", "x");
  // A path below a plain file can be created by nobody, not even root, so this test needs no child
  // without privileges.
  const fs::path d = tmp_.path() / "plain-file" / "data";
  LogCapture log;
  Storage s(d);
  EXPECT_TRUE(log.contains("cannot create")) << log.text();
  EXPECT_TRUE(log.contains("in memory")) << log.text();
  expectWorksInMemory(s);
}

TEST_F(StorageTest, UnwritableFolderRunsInMemory) {
  fs::create_directories(dir());
  // Mode bits do not stop root, so the store is opened in a child that gives up root first; the
  // parent then checks that no file appeared.
  fs::permissions(dir(), fs::perms(0555));
  const fs::path d = dir(), file = dbFile();
  ChildResult child = runInChild([&](ChildChecks& c) {
    c.check(dropRootPrivileges(), "could not become nobody");
    LogCapture log;
    Storage s(d);
    c.check(s.inMemory(), "not in memory");
    c.check(log.contains(file.string()), "log does not name the file: " + log.text());
    c.check(log.contains("in memory"), "log does not say in memory: " + log.text());
    s.saveInt("GoldAmount", 12);
    s.setSettingInt("KeySound", -1);
    c.check(s.loadInt("GoldAmount") == 12, "int not kept in memory");
    c.check(s.settingInt("KeySound", 1) == -1, "setting not kept in memory");
  });
  EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status;
  EXPECT_EQ(child.failures, "");
  EXPECT_FALSE(fs::exists(dbFile()));
}

// A good save that cannot be used for now is never taken for damage: it stays byte for byte, the
// store runs on in memory and says why, and once the cause is gone the next save writes it all.
struct Obstacle {
  // put and lift are called in the child, as the user who owns the files, and lift has to undo put
  // completely: the test expects a normal store afterwards.
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& file)> put;
  std::function<void(const fs::path& dir, const fs::path& file)> lift;
  bool readable;  // the file's values can still be read while the obstacle is there
};

const Obstacle kObstacles[] = {
    {"ReadOnlyFile", [](const fs::path&, const fs::path& f) { fs::permissions(f, fs::perms(0444)); },
     [](const fs::path&, const fs::path& f) { fs::permissions(f, fs::perms(0644)); }, true},
    {"ReadOnlyFolder", [](const fs::path& d, const fs::path&) { fs::permissions(d, fs::perms(0555)); },
     [](const fs::path& d, const fs::path&) { fs::permissions(d, fs::perms(0755)); }, true},
    {"UnreadableFile", [](const fs::path&, const fs::path& f) { fs::permissions(f, fs::perms::none); },
     [](const fs::path&, const fs::path& f) { fs::permissions(f, fs::perms(0644)); }, false},
    // No journal can be in a folder: the file is read as it stands (it read as empty).
    {"JournalIsAFolder",
     [](const fs::path&, const fs::path& f) { fs::create_directory(f.string() + "-journal"); },
     [](const fs::path&, const fs::path& f) { fs::remove(f.string() + "-journal"); }, true},
    {"JournalIsASymlinkToAFile",
     [](const fs::path& d, const fs::path& f) {
       writeFile(d / "elsewhere", "a file of the player's that must stay as it is");
       fs::create_symlink(d / "elsewhere", f.string() + "-journal");
     },
     [](const fs::path&, const fs::path& f) { fs::remove(f.string() + "-journal"); }, false},
    {"JournalIsADanglingSymlink",
     [](const fs::path& d, const fs::path& f) { fs::create_symlink(d / "nowhere", f.string() + "-journal"); },
     [](const fs::path&, const fs::path& f) { fs::remove(f.string() + "-journal"); }, true},
};

void PrintTo(const Obstacle& o, std::ostream* os) { *os << o.name; }

class StorageObstacleTest : public StorageTest, public ::testing::WithParamInterface<Obstacle> {};

TEST_P(StorageObstacleTest, LeavesTheFileAloneRunsInMemoryAndWritesOnceItCan) {
  // The child (never root) owns the folder, so it can put the obstacle there and lift it again.
  fs::permissions(tmp_.path(), fs::perms(0777));
  // A folder of its own, made by the child's Storage, so that the child owns it and may change its
  // mode. The parent opens up the temporary folder for that purpose first.
  const fs::path d = tmp_.path() / "own-data", file = d / "orcpass.sqlite";
  const Obstacle& o = GetParam();
  ChildResult child = runInChild([&](ChildChecks& c) {
    c.check(dropRootPrivileges(), "could not become nobody");
    {
      Storage s(d);
      s.saveInt("GoldAmount", 900);
      s.setSettingInt("KeyMusic", -1);
      s.addScore("b", 7, 1);
    }
    std::error_code ec;
    // Taken before the obstacle is put there, since afterwards the file may no longer be readable.
    const std::string bytes = readFile(file);
    o.put(d, file);
    {
      LogCapture log;
      Storage s(d);
      // Where the file can be read its 900 shows; where it cannot, the key is absent and the
      // fallback -1 comes back.
      c.check(s.loadInt("GoldAmount", -1) == (o.readable ? 900 : -1), "gold read wrongly");
      c.check(s.settingInt("KeyMusic", 1) == (o.readable ? -1 : 1), "setting read wrongly");
      // Some obstacles show only when the first write needs the journal.
      s.saveInt("GoldAmount", 950);
      c.check(s.inMemory(), "not in memory");
      c.check(!s.saveStatus().ok(), "no problem reported");
      c.check(!log.contains("damaged"), "taken for damage: " + log.text());
      c.check(log.contains(file.string()), "the log does not name the file: " + log.text());
      s.saveBool("u_4", true);
      c.check(s.loadInt("GoldAmount") == 950 && s.loadBool("u_4"), "saves not kept in memory");
      c.check(!s.saveStatus().ok(), "the problem went away by itself");
      // The unreadable case would hide the file from the comparison as well, so read permission is
      // added for a moment. The old mode is put back right after, or this check would lift the
      // obstacle itself.
      const fs::perms mode = fs::status(file, ec).permissions();
      fs::permissions(file, fs::perms::owner_read, fs::perm_options::add, ec);
      c.check(readFile(file) == bytes, "the file changed");
      fs::permissions(file, mode, ec);
      for (int n = 1; n <= 2; ++n)
        c.check(!present(file.string() + ".corrupt-" + std::to_string(n)), "a file was moved aside");
      if (std::string(o.name) == "JournalIsASymlinkToAFile")
        c.check(readFile(d / "elsewhere") == "a file of the player's that must stay as it is",
                "the journal's target changed");

      o.lift(d, file);
      // The next save is what makes the store try the file again, and it must bring along all that
      // was held in memory so far, not just this one value.
      s.saveInt("Best_Score", 3000);
      c.check(!s.inMemory(), "still in memory once the obstacle is gone: " + log.text());
      c.check(s.saveStatus().ok(), "the problem stays");
      // Read at last: what the file held wins over what was saved without knowing it.
      c.check(s.loadInt("GoldAmount") == (o.readable ? 950 : 900), "gold after the obstacle");
    }
    Storage again(d);
    c.check(!again.inMemory() && again.saveStatus().ok(), "reopening fails");
    c.check(again.loadInt("GoldAmount") == (o.readable ? 950 : 900), "gold on disk");
    c.check(again.loadBool("u_4"), "a save made in memory was not written");
    c.check(again.loadInt("Best_Score") == 3000, "the last save was not written");
    c.check(again.settingInt("KeyMusic", 1) == -1, "the setting was lost");
    c.check(again.topScores("b").size() == 1, "the score was lost");
  });
  EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status;
  EXPECT_EQ(child.failures, "");
}

INSTANTIATE_TEST_SUITE_P(Storage, StorageObstacleTest, ::testing::ValuesIn(kObstacles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, WriteFailingMidRunIsKeptInMemoryAndWrittenLater) {
  fs::permissions(tmp_.path(), fs::perms(0777));  // the child (nobody) owns what it makes below
  const fs::path d = tmp_.path() / "nobody-data";
  ChildResult child = runInChild([&](ChildChecks& c) {
    c.check(dropRootPrivileges(), "could not become nobody");
    Storage s(d);
    c.check(!s.inMemory(), "could not open");
    s.saveInt("GoldAmount", 10);
    s.saveBool("u_2", true);
    s.setSettingInt("KeySound", 1);
    // Now the folder refuses the journal every write needs.
    std::error_code ec;
    // Done while the store is open and working, so the failure hits a running game rather than the
    // start. The database file itself stays writable; it is the new journal file that the folder
    // refuses.
    fs::permissions(d, fs::perms(0555), ec);
    c.check(!ec, "chmod failed");
    LogCapture log;
    s.saveInt("GoldAmount", 20);
    s.deleteKey("u_2");
    s.setSettingInt("KeySound", -1);
    c.check(log.contains("could not save \"GoldAmount\""), "no error for the save: " + log.text());
    c.check(log.contains("could not delete \"u_2\""), "no error for the delete: " + log.text());
    c.check(log.contains("\"KeySound\""), "no error for the setting: " + log.text());
    // The file opens each time, but nothing was written: it said "can be written again" at each.
    c.check(!log.contains("can be written again"), "said writable while no save was written: " + log.text());
    c.check(!s.saveStatus().ok(), "no problem reported");
    c.check(s.loadInt("GoldAmount") == 20, "the game does not go on with its save (int)");
    c.check(!s.hasKey("u_2"), "the game does not go on with its save (delete)");
    c.check(s.settingInt("KeySound", 0) == -1, "the game does not go on with its save (setting)");
    {
      RawDb raw(d / "orcpass.sqlite");
      // Asks the file through a separate connection: the store answers 20 from memory while the
      // disk must still hold 10.
      c.check(raw.scalar("SELECT value FROM kv WHERE key = 'GoldAmount'") == 10, "the disk changed");
    }
    fs::permissions(d, fs::perms(0755), ec);
    s.saveInt("Best_Score", 30);
    c.check(s.saveStatus().ok(), "the problem stays after recovery");
    const std::string said = log.text();
    const size_t at = said.find("can be written again");
    // Wants the message exactly once: the second search starts one character after the first hit.
    // The test for npos comes first, so that search is not made when nothing was found.
    c.check(at != std::string::npos && said.find("can be written again", at + 1) == std::string::npos,
            "not said once the saves were written: " + said);
  });
  EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 0) << child.status;
  EXPECT_EQ(child.failures, "");
  Storage s(d);
  EXPECT_EQ(s.loadInt("GoldAmount"), 20);
  EXPECT_FALSE(s.hasKey("u_2"));
  EXPECT_EQ(s.settingInt("KeySound", 0), -1);
  EXPECT_EQ(s.loadInt("Best_Score"), 30);
}

TEST_F(StorageTest, SaveBlockedByAnotherProgramsLockIsWrittenAtTheNextSave) {
  Storage s(dir());
  s.saveInt("GoldAmount", 10);
  s.setSettingInt("KeySound", 1);
  {
    RawDb other(dbFile());
    // An exclusive transaction keeps all other connections from reading or writing until the
    // rollback below, as another program working on the file would.
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    LogCapture log;
    s.saveInt("GoldAmount", 20);
    s.setSettingInt("KeySound", -1);
    EXPECT_TRUE(log.contains("could not save \"GoldAmount\"")) << log.text();
    EXPECT_TRUE(log.contains("\"KeySound\"")) << log.text();
    EXPECT_TRUE(log.contains("locked")) << log.text();
    EXPECT_EQ(s.loadInt("GoldAmount"), 20);
    EXPECT_EQ(s.settingInt("KeySound", 0), -1);
    ASSERT_FALSE(s.saveStatus().ok());
    EXPECT_NE(s.saveStatus().error().message().find("locked"), std::string::npos);
    other.exec("ROLLBACK");
  }
  // Saving an unrelated key is enough to write the backlog: the 20 and the -1 refused under the
  // lock must be in the file when it is opened again.
  s.saveInt("Best_Score", 30);
  EXPECT_TRUE(s.saveStatus().ok());
  Storage again(dir());
  EXPECT_EQ(again.loadInt("GoldAmount"), 20);
  EXPECT_EQ(again.settingInt("KeySound", 0), -1);
  EXPECT_EQ(again.loadInt("Best_Score"), 30);
}

// --- a full disk, through a file system whose writes fail on demand --------------------------

// Wraps the default VFS: while `full` is set, every write says the disk is full.
struct FullDiskVfs {
  // Static because SQLite calls back through plain function pointers, which carry no object. One
  // FullDiskVfs can therefore exist at a time.
  static inline bool full = false;
  static inline sqlite3_vfs* real = nullptr;
  static inline sqlite3_vfs vfs{};
  static inline sqlite3_io_methods methods{};
  struct File {
    // Has to be the first member: SQLite knows the file by a pointer to this part, and the casts
    // to File rely on both having the same address.
    sqlite3_file base;
    sqlite3_file* real;
  };
  static sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    // The wrapped file lives directly behind this struct, in the same block that SQLite allocates;
    // szOsFile below asks for enough room for both.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    // SQLite closes a file whose pMethods is set even if the open failed. So it starts as null and
    // is set only if the real file has its methods, which keeps xClose from being forwarded to a
    // file that was never set up.
    file->base.pMethods = nullptr;
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    if (file->real->pMethods) file->base.pMethods = &methods;
    return rc;
  }

  FullDiskVfs() {
    real = sqlite3_vfs_find(nullptr);
    // Copying the default VFS keeps all its other functions, such as deleting a file and checking
    // access, as they are; just the name, the file size and xOpen are replaced.
    vfs = *real;
    vfs.zName = "full-disk";
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.xOpen = open;
    // Version 1 has no shared-memory or mapping methods, so SQLite does not look for entries
    // beyond those filled in here.
    methods.iVersion = 1;
    methods.xClose = [](sqlite3_file* f) { return inner(f)->pMethods->xClose(inner(f)); };
    methods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 at) {
      return inner(f)->pMethods->xRead(inner(f), b, n, at);
    };
    methods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 at) {
      // Only writes fail. Reads, locks and syncs still go through, so an existing file can be
      // opened and read while nothing can be added to it.
      return full ? SQLITE_FULL : inner(f)->pMethods->xWrite(inner(f), b, n, at);
    };
    methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
      return inner(f)->pMethods->xTruncate(inner(f), n);
    };
    methods.xSync = [](sqlite3_file* f, int flags) { return inner(f)->pMethods->xSync(inner(f), flags); };
    methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
      return inner(f)->pMethods->xFileSize(inner(f), n);
    };
    methods.xLock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xLock(inner(f), l); };
    methods.xUnlock = [](sqlite3_file* f, int l) { return inner(f)->pMethods->xUnlock(inner(f), l); };
    methods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
      return inner(f)->pMethods->xCheckReservedLock(inner(f), r);
    };
    methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return inner(f)->pMethods->xFileControl(inner(f), op, arg);
    };
    methods.xSectorSize = [](sqlite3_file* f) { return inner(f)->pMethods->xSectorSize(inner(f)); };
    methods.xDeviceCharacteristics = [](sqlite3_file* f) {
      return inner(f)->pMethods->xDeviceCharacteristics(inner(f));
    };
    // The 1 makes this the default, so connections that name no VFS go through it. It has to be
    // registered before the store under test is opened, as a connection keeps the VFS it was
    // opened with.
    sqlite3_vfs_register(&vfs, 1);
  }
  // Stores and connections opened through this VFS must be closed first. The tests see to it by
  // declaring the disk before them, since locals are destroyed in reverse order.
  ~FullDiskVfs() {
    full = false;
    sqlite3_vfs_unregister(&vfs);
  }
};

void writeVersionOneFile(const fs::path& dir, const fs::path& file) {
  fs::create_directories(dir);
  RawDb raw(file);
  ASSERT_EQ(
      raw.exec("CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value INTEGER NOT NULL)"
               " WITHOUT ROWID;"
               "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID;"
               "INSERT INTO kv VALUES('GoldAmount', 'int', 42);"
               "PRAGMA user_version = 1;"),
      SQLITE_OK);
}

TEST_F(StorageTest, FullDiskDuringTheUpgradeLeavesTheOldFileAsItWas) {
  // Written while the ordinary VFS is still in place, as the full one would refuse it.
  writeVersionOneFile(dir(), dbFile());
  if (HasFatalFailure()) return;
  const std::string before = readFile(dbFile());
  FullDiskVfs disk;
  FullDiskVfs::full = true;
  {
    LogCapture log;
    Storage s(dir());
    EXPECT_FALSE(log.contains("damaged")) << log.text();
    EXPECT_TRUE(log.contains("full")) << log.text();
    EXPECT_TRUE(s.inMemory());
    ASSERT_FALSE(s.saveStatus().ok());
    // The upgrade could not be written, but the old values were read and the game goes on with
    // them in memory.
    EXPECT_EQ(s.loadInt("GoldAmount"), 42);
    s.saveInt("GoldAmount", 50);
    EXPECT_EQ(s.loadInt("GoldAmount"), 50);
    EXPECT_EQ(readFile(dbFile()), before);
    EXPECT_FALSE(present(dbFile().string() + "-journal"));
    EXPECT_FALSE(present(aside(1)));

    FullDiskVfs::full = false;
    // With room again, one save makes up for everything: the checks after reopening find version
    // 3, the mark, the new tables, the 50 saved meanwhile and this score.
    s.saveInt("Best_Score", 4003);
    EXPECT_TRUE(s.saveStatus().ok());
  }
  Storage s(dir());
  EXPECT_EQ(s.loadInt("GoldAmount"), 50);
  EXPECT_EQ(s.loadInt("Best_Score"), 4003);
  RawDb raw(dbFile());
  EXPECT_EQ(raw.scalar("PRAGMA user_version"), 3);
  EXPECT_EQ(raw.scalar("PRAGMA application_id"), Storage::kApplicationId);
  EXPECT_EQ(raw.count("scores"), 0);
  EXPECT_EQ(raw.count("texts"), 0);
}

TEST_F(StorageTest, FullDiskOnAFreshFolderLeavesNoHalfMadeSave) {
  FullDiskVfs disk;
  FullDiskVfs::full = true;
  {
    Storage s(dir());
    EXPECT_TRUE(s.inMemory());
    s.saveInt("GoldAmount", 5);
  }
  FullDiskVfs::full = false;
  // Whatever was left (at most an empty file) opens as a fresh save, not as damage.
  LogCapture log;
  Storage s(dir());
  EXPECT_FALSE(log.contains("damaged")) << log.text();
  EXPECT_FALSE(s.inMemory());
  EXPECT_FALSE(present(aside(1)));
  s.saveInt("GoldAmount", 6);
  Storage again(dir());
  EXPECT_EQ(again.loadInt("GoldAmount"), 6);
}

// --- files that are not ours -----------------------------------------------------------------------

struct ForeignFile {
  const char* name;
  const char* sql;
};

// Each entry differs from a save in its own way: unknown tables, an extra table beside ours, our
// names with other columns, another application_id on otherwise fitting tables, and a file with a
// view and no table at all.
const ForeignFile kForeignFiles[] = {
    {"OtherTables", "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('buy milk');"},
    {"OurTablesAndMore",
     "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT, value INTEGER);"
     "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER); CREATE TABLE contacts(name TEXT);"},
    {"OurNamesOtherColumns", "CREATE TABLE kv(a, b); CREATE TABLE settings(c); INSERT INTO kv VALUES(1, 2);"},
    {"AnotherProgramsMark",
     "CREATE TABLE kv(key TEXT PRIMARY KEY, type TEXT, value INTEGER);"
     "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER); PRAGMA application_id = 1234;"},
    {"OnlyAView", "CREATE VIEW v AS SELECT 1;"},
};

void PrintTo(const ForeignFile& f, std::ostream* os) { *os << f.name; }

class StorageForeignTest : public StorageTest, public ::testing::WithParamInterface<ForeignFile> {};

TEST_P(StorageForeignTest, IsNeverWrittenNorMovedAside) {
  fs::create_directories(dir());
  {
    RawDb raw(dbFile());
    ASSERT_EQ(raw.exec(GetParam().sql), SQLITE_OK);
  }
  const std::string before = readFile(dbFile());
  {
    LogCapture log;
    Storage s(dir());
    EXPECT_TRUE(log.contains("not a save of this game")) << log.text();
    EXPECT_FALSE(log.contains("damaged")) << log.text();
    EXPECT_TRUE(s.inMemory());
    ASSERT_FALSE(s.saveStatus().ok());
    s.saveInt("GoldAmount", 12);
    s.setSettingInt("KeySound", -1);
    s.addScore("b", 1, 1);
    EXPECT_EQ(s.loadInt("GoldAmount"), 12);
    // Asking outright for another try must not change the verdict: the file is still someone
    // else's, and the comparison below shows that it was not written to.
    s.retry();
    EXPECT_TRUE(s.inMemory());
  }
  EXPECT_EQ(readFile(dbFile()), before);
  EXPECT_FALSE(present(aside(1)));
  EXPECT_FALSE(present(dbFile().string() + "-journal"));
}

INSTANTIATE_TEST_SUITE_P(Storage, StorageForeignTest, ::testing::ValuesIn(kForeignFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StorageTest, OurFileFromBeforeTheMarkGetsItAndAFreshOneIsMarked) {
  {
    Storage s(dir());
    s.saveInt("GoldAmount", 1);
  }
  {
    RawDb raw(dbFile());
    EXPECT_EQ(raw.scalar("PRAGMA application_id"), Storage::kApplicationId);
    // Zero is SQLite's value for a file without any application_id, so this turns the store into
    // one from before the mark while its tables stay right.
    ASSERT_EQ(raw.exec("PRAGMA application_id = 0"), SQLITE_OK);
  }
  {
    LogCapture log;
    Storage s(dir());
    EXPECT_EQ(log.text(), "");
    EXPECT_FALSE(s.inMemory());
    EXPECT_EQ(s.loadInt("GoldAmount"), 1);
  }
  RawDb raw(dbFile());
  EXPECT_EQ(raw.scalar("PRAGMA application_id"), Storage::kApplicationId);
}

TEST_F(StorageTest, OpenFileTakesAnyNameAndAMissingFolder) {
  const fs::path file = tmp_.path() / "deep" / "er" / "any-name.db";
  {
    auto s = Storage::openFile(file);
    EXPECT_EQ(s->file(), file);
    EXPECT_FALSE(s->inMemory());
    s->saveInt("GoldAmount", 8);
  }
  // The first store is closed by now, so this one reads the value from the file.
  EXPECT_EQ(Storage::openFile(file)->loadInt("GoldAmount"), 8);
}

TEST_F(StorageTest, FileLockedAtOpenIsNotTakenForDamaged) {
  {
    Storage s(dir());
    s.saveInt("GoldAmount", 500);
  }
  const std::string before = readFile(dbFile());
  {
    RawDb other(dbFile());
    ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    LogCapture log;
    Storage s(dir());
    EXPECT_TRUE(log.contains("locked")) << log.text();
    EXPECT_FALSE(log.contains("damaged")) << log.text();
    EXPECT_TRUE(s.inMemory());
    other.exec("ROLLBACK");
  }
  // A lock says nothing about the content, so the file must be neither moved nor changed, and it
  // opens normally with its 500 once the lock is gone.
  EXPECT_FALSE(fs::exists(aside(1)));
  EXPECT_EQ(readFile(dbFile()), before);
  Storage s(dir());
  EXPECT_EQ(s.loadInt("GoldAmount"), 500);
}

TEST(StorageDataDir, IsThePrefPathUnderXdgDataHome) {
  TempDir tmp;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because the pointer from getenv may no longer be valid once setenv changes the
  // variable.
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
  const fs::path d = Storage::defaultDataDir();
  // The environment belongs to the whole process, so it is put back before any check can end the
  // test early and leave later tests with a deleted folder.
  if (saved) {
    setenv("XDG_DATA_HOME", saved->c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  // The path ends in a separator, which the empty last part adds on the expected side too. Both
  // sides are normalized so that only the folders count.
  EXPECT_EQ(d.lexically_normal(), (tmp.path() / "orcpass" / "orcpass" / "").lexically_normal());
  EXPECT_TRUE(fs::is_directory(d));
  Storage s(d);
  EXPECT_EQ(s.file().lexically_normal(), tmp.path() / "orcpass" / "orcpass" / "orcpass.sqlite");
}

// Without XDG_DATA_HOME (or with it empty) the folder is under $HOME/.local/share, and every
// folder made on the way is the user's alone.
TEST(StorageDataDir, FallsBackToHomeAndMakesPrivateFolders) {
  // A null pointer stands for "not set" and the empty string for "set to nothing"; the cast gives
  // both entries of the list the same type.
  for (const char* xdg : {static_cast<const char*>(nullptr), ""}) {
    TempDir tmp;
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::optional<std::string> savedXdg = oldXdg ? std::optional<std::string>(oldXdg) : std::nullopt;
    const std::optional<std::string> savedHome = oldHome ? std::optional<std::string>(oldHome) : std::nullopt;
    if (xdg)
      setenv("XDG_DATA_HOME", xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    setenv("HOME", (tmp.path().string() + "/").c_str(), 1);  // a trailing slash is no second one
    const fs::path d = Storage::defaultDataDir();
    if (savedXdg)
      setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    if (savedHome)
      setenv("HOME", savedHome->c_str(), 1);
    else
      unsetenv("HOME");
    // Compared as plain text, not normalized, so a doubled slash after the home folder would be
    // noticed.
    EXPECT_EQ(d.string(), tmp.path().string() + "/.local/share/orcpass/orcpass/")
        << (xdg ? "empty" : "unset");
    // As d ends in a slash, parent_path() strips just that and names the innermost folder itself,
    // not the one above it.
    for (const fs::path& made :
         {tmp.path() / ".local", tmp.path() / ".local/share/orcpass", d.parent_path()}) {
      ASSERT_TRUE(fs::is_directory(made)) << made;
      // Keeps the bits of group and others alone: a folder with mode 0700 gives none, while 0755
      // would leave 0055 and fail.
      EXPECT_EQ(fs::status(made).permissions() & (fs::perms::group_all | fs::perms::others_all),
                fs::perms::none)
          << made;
    }
  }
}

}  // namespace
