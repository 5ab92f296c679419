/*
 * Registers itself as SQLite's default file layer and passes each call on to the layer that was
 * the default before it. SQLite calls the free functions through two tables, kMethods for an open
 * file and gVfs for the layer itself. Open ties each file to its real counterpart and notes its
 * kind; from then on Write and Sync consult the live CountingVfs through gActive, while the other
 * calls go straight through. With gActive null, writes and syncs still reach the real layer,
 * uncounted.
 */
#include "support/counting_vfs.h"

#include <sqlite3.h>

#include <cassert>

namespace tov::testing {
namespace {

CountingVfs* gActive = nullptr;
sqlite3_vfs* gReal = nullptr;

// Our file: the system's one lives right after it.
struct File {
  // Must stay the first member: SQLite hands back a sqlite3_file pointer, and the casts to File
  // rely on both sharing one address.
  sqlite3_file base;
  sqlite3_file* real;
  // Both flags are fixed at open. A rollback journal or temporary file has neither, so its syncs
  // count only in the total.
  bool database;
  bool log;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

int Close(sqlite3_file* f) {
  int rc = Real(f)->pMethods->xClose(Real(f));
  f->pMethods = nullptr;
  return rc;
}
int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) { return Real(f)->pMethods->xRead(Real(f), buf, n, at); }
int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
  // A refused write returns before the real layer is called, so none of its bytes reach the file.
  if (gActive && !gActive->AllowWrite(n)) return SQLITE_IOERR_WRITE;
  return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) {
  const File* file = reinterpret_cast<File*>(f);
  // Counted before the real sync runs, so one that fails is counted too.
  if (gActive) gActive->CountSync(file->database, file->log);
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) {
  // SQLite asks for the file under ours by this (the header check reads through it).
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Characteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 at, int n, void** out) { return Real(f)->pMethods->xFetch(Real(f), at, n, out); }
int Unfetch(sqlite3_file* f, sqlite3_int64 at, void* p) { return Real(f)->pMethods->xUnfetch(Real(f), at, p); }

// Version 3 tells SQLite that the shared-memory calls (since 2) and the Fetch pair (since 3) are
// present.
const sqlite3_io_methods kMethods = {3,         Close,          Read,         Write,       Truncate,   Sync,
                                     FileSize,  Lock,           Unlock,       CheckReserved, FileControl, SectorSize,
                                     Characteristics, ShmMap,   ShmLock,      ShmBarrier,  ShmUnmap,   Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = reinterpret_cast<File*>(f);
  // SQLite allocates szOsFile bytes per file, which covers File plus the real layer's own
  // structure directly behind it.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
  file->log = (flags & SQLITE_OPEN_WAL) != 0;
  int rc = gReal->xOpen(gReal, name, file->real, flags, outFlags);
  // SQLite calls xClose after a failed open if pMethods is set, so this mirrors whether the real
  // file has anything to close.
  f->pMethods = file->real->pMethods ? &kMethods : nullptr;
  return rc;
}

// These calls pass gReal instead of the layer they were given, because the real functions expect
// their own structure.
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return gReal->xDelete(gReal, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return gReal->xAccess(gReal, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return gReal->xFullPathname(gReal, name, n, out); }
void* DlOpen(sqlite3_vfs*, const char* name) { return gReal->xDlOpen(gReal, name); }
void DlError(sqlite3_vfs*, int n, char* out) { gReal->xDlError(gReal, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return gReal->xDlSym(gReal, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { gReal->xDlClose(gReal, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return gReal->xRandomness(gReal, n, out); }
int Sleep(sqlite3_vfs*, int us) { return gReal->xSleep(gReal, us); }
int CurrentTime(sqlite3_vfs*, double* out) { return gReal->xCurrentTime(gReal, out); }
int LastError(sqlite3_vfs*, int n, char* out) { return gReal->xGetLastError(gReal, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return gReal->xCurrentTimeInt64(gReal, out); }

sqlite3_vfs gVfs{};

}  // namespace

CountingVfs::CountingVfs() {
  assert(!gActive && "one CountingVfs at a time");
  if (!gReal) {
    sqlite3_initialize();
    // A null name finds the current default, so this has to run before gVfs is registered. Later
    // instances keep the pointer found the first time.
    gReal = sqlite3_vfs_find(nullptr);
    gVfs = {.iVersion = 2,
            .szOsFile = static_cast<int>(sizeof(File)) + gReal->szOsFile,
            .mxPathname = gReal->mxPathname,
            .pNext = nullptr,
            .zName = "tovarin-counting",
            .pAppData = nullptr,
            .xOpen = Open,
            .xDelete = Delete,
            .xAccess = Access,
            .xFullPathname = FullPathname,
            .xDlOpen = DlOpen,
            .xDlError = DlError,
            .xDlSym = DlSym,
            .xDlClose = DlClose,
            .xRandomness = Randomness,
            .xSleep = Sleep,
            .xCurrentTime = CurrentTime,
            .xGetLastError = LastError,
            .xCurrentTimeInt64 = CurrentTimeInt64};
  }
  gActive = this;
  sqlite3_vfs_register(&gVfs, 1);
}

CountingVfs::~CountingVfs() {
  sqlite3_vfs_unregister(&gVfs);
  // Unregistering a default leaves SQLite to choose another, so the real layer is made the default
  // again explicitly.
  sqlite3_vfs_register(gReal, 1);
  gActive = nullptr;
}

void CountingVfs::CountSync(bool database, bool log) {
  ++syncs_;
  if (database) ++databaseSyncs_;
  if (log) ++logSyncs_;
}

bool CountingVfs::AllowWrite(int bytes) {
  int left = writesLeft_.load();
  // Zero refuses and stays zero; a negative value means no limit and is never counted down. After
  // FailWritesAfter(2) the value goes 2, 1, 0, and the third write fails without adding to
  // bytesWritten_.
  if (left == 0) return false;
  if (left > 0) writesLeft_ = left - 1;
  bytesWritten_ += bytes;
  return true;
}

}  // namespace tov::testing
