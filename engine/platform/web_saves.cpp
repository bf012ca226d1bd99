/*
 * Wraps SQLite's default file system so that writes can be noticed, and passes flushes and
 * warnings to the web page. install puts the wrapper in front of the default VFS; from then on
 * each file call is forwarded to the wrapped one, and those that write, truncate, sync or delete
 * also set one shared flag. The main loop's side reads and clears that flag with takeWrites and
 * calls flush when it was set.
 */
#ifdef __EMSCRIPTEN__
#include "engine/platform/web_saves.h"

#include <emscripten.h>
#include <sqlite3.h>

#include <cstring>

#include "engine/core/log.h"

namespace engine::web_saves {

namespace {

// Set by the file calls and cleared only by takeWrites, so several writes between two calls count
// as one.
bool g_wrote = false;
sqlite3_vfs* g_base = nullptr;
// Static because SQLite keeps the pointer it is given at registration and does not copy the
// struct.
sqlite3_vfs g_vfs;

// A file of ours: the base VFS's file follows it in the same allocation.
struct File {
  // Must stay the first member: SQLite hands back a sqlite3_file pointer, which is cast to File.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int fClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int fRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
  return real(f)->pMethods->xRead(real(f), out, n, at);
}
int fWrite(sqlite3_file* f, const void* in, int n, sqlite3_int64 at) {
  // Marked before the call, so a write that fails part way is still followed by a flush.
  g_wrote = true;
  return real(f)->pMethods->xWrite(real(f), in, n, at);
}
int fTruncate(sqlite3_file* f, sqlite3_int64 size) {
  g_wrote = true;
  return real(f)->pMethods->xTruncate(real(f), size);
}
int fSync(sqlite3_file* f, int flags) {
  g_wrote = true;
  return real(f)->pMethods->xSync(real(f), flags);
}
int fSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fReserved(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fSector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

// Version 1 methods: journal mode DELETE needs no shared memory or memory mapping.
const sqlite3_io_methods kIo = {1,       fClose,  fRead,     fWrite,   fTruncate, fSync,   fSize,
                                fLock,   fUnlock, fReserved, fControl, fSector,   fDevice, nullptr,
                                nullptr, nullptr, nullptr,   nullptr,  nullptr};

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = reinterpret_cast<File*>(f);
  // SQLite allocates szOsFile bytes for each file, so the real file can sit right behind ours and
  // needs no allocation or release of its own.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  // Cleared so that pMethods reads as null if the base open fails before setting it.
  std::memset(file->real, 0, static_cast<size_t>(g_base->szOsFile));
  int rc = g_base->xOpen(g_base, name, file->real, flags, outFlags);
  // SQLite calls xClose after a failed open only when pMethods is set. Copying the base's choice
  // closes the real file exactly when it needs closing.
  file->base.pMethods = file->real->pMethods ? &kIo : nullptr;
  return rc;
}
int vDelete(sqlite3_vfs*, const char* name, int syncDir) {
  g_wrote = true;  // a deleted journal is the commit itself
  return g_base->xDelete(g_base, name, syncDir);
}
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_base->xAccess(g_base, name, flags, out);
}
int vFullPath(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_base->xFullPathname(g_base, name, n, out);
}
int vRandom(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int vSleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int vTime(sqlite3_vfs*, double* out) { return g_base->xCurrentTime(g_base, out); }
int vLastError(sqlite3_vfs*, int n, char* out) { return g_base->xGetLastError(g_base, n, out); }
int vTime64(sqlite3_vfs*, sqlite3_int64* out) { return g_base->xCurrentTimeInt64(g_base, out); }

}  // namespace

EM_JS(int, orc_web_save_folder_ok, (), { return Module["orcSaveFolder"] ? 1 : 0; });
// Does nothing when the page has not supplied the hook.
EM_JS(void, orc_web_flush_saves, (), {
  if (Module["orcFlushSaves"]) Module["orcFlushSaves"]();
});
EM_JS(void, orc_web_warn, (const char* text), {
  if (Module["orcWarn"]) Module["orcWarn"](UTF8ToString(text));
});

std::string folder() { return orc_web_save_folder_ok() ? "/save" : std::string(); }

void install() {
  // A second call must not wrap again: the default VFS would by then be ours, and the forwarding
  // would call itself without end.
  if (g_base) return;
  g_base = sqlite3_vfs_find(nullptr);
  if (!g_base) {
    logError("saves: SQLite has no file system to wrap");
    return;
  }
  g_vfs = sqlite3_vfs{};
  g_vfs.iVersion = 2;
  // Room for our header and the base's file together; vOpen relies on this sum.
  g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_base->szOsFile;
  g_vfs.mxPathname = g_base->mxPathname;
  g_vfs.zName = "orc-web";
  g_vfs.xOpen = vOpen;
  g_vfs.xDelete = vDelete;
  g_vfs.xAccess = vAccess;
  g_vfs.xFullPathname = vFullPath;
  g_vfs.xRandomness = vRandom;
  g_vfs.xSleep = vSleep;
  g_vfs.xCurrentTime = vTime;
  g_vfs.xGetLastError = vLastError;
  // SQLite uses xCurrentTime when this is null, so the wrapper offers the 64-bit clock only if the
  // base has one.
  g_vfs.xCurrentTimeInt64 = g_base->xCurrentTimeInt64 ? vTime64 : nullptr;
  // The 1 makes it the default, so databases opened without naming a VFS go through it.
  if (sqlite3_vfs_register(&g_vfs, 1) != SQLITE_OK) logError("saves: cannot register the browser's VFS");
}

bool takeWrites() {
  bool w = g_wrote;
  g_wrote = false;
  return w;
}

void flush() { orc_web_flush_saves(); }

void warn(const std::string& text) { orc_web_warn(text.c_str()); }

}  // namespace engine::web_saves
#endif
