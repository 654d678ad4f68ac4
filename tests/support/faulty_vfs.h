#pragma once
// A SQLite VFS of our own that wraps the default one and fails on demand: writes and syncs
// (a full disk, an I/O error), opening the main file (a file nobody may read), or opening it
// for writing (a read-only file). Open a store with `Preferences::Options{FaultyVfs::kName}`,
// or make it the default for the whole app; the faults hold for every file SQLite opens through
// it until the next `install()`.
#include <sqlite3.h>

#include <cstring>
#include <string>

namespace vantorel::testing {

class FaultyVfs {
 public:
  static constexpr const char* kName = "vantorel-faulty";

  struct Faults {
    int writes_before_failing = -1;  // this many writes land, then every write fails (-1: none fail)
    int write_error = SQLITE_IOERR_WRITE;
    bool fail_syncs = false;
    bool refuse_main_open = false;  // the main file cannot be opened at all
    bool main_read_only = false;    // the main file opens only for reading
    int writes_seen = 0;
    int syncs_failed = 0;
  };

  // Registers the VFS (once) and clears the faults.
  static Faults& install() {
    static bool done = false;
    if (!done) {
      base() = sqlite3_vfs_find(nullptr);
      sqlite3_vfs& v = vfs();
      std::memset(&v, 0, sizeof v);
      v.iVersion = 2;
      v.szOsFile = int(sizeof(File)) + base()->szOsFile;
      v.mxPathname = base()->mxPathname;
      v.zName = kName;
      v.xOpen = open;
      v.xDelete = [](sqlite3_vfs*, const char* n, int d) { return base()->xDelete(base(), n, d); };
      v.xAccess = [](sqlite3_vfs*, const char* n, int f, int* r) { return base()->xAccess(base(), n, f, r); };
      v.xFullPathname = [](sqlite3_vfs*, const char* n, int k, char* o) { return base()->xFullPathname(base(), n, k, o); };
      v.xDlOpen = [](sqlite3_vfs*, const char* n) { return base()->xDlOpen(base(), n); };
      v.xDlError = [](sqlite3_vfs*, int k, char* m) { base()->xDlError(base(), k, m); };
      v.xDlSym = [](sqlite3_vfs*, void* h, const char* s) { return base()->xDlSym(base(), h, s); };
      v.xDlClose = [](sqlite3_vfs*, void* h) { base()->xDlClose(base(), h); };
      v.xRandomness = [](sqlite3_vfs*, int k, char* o) { return base()->xRandomness(base(), k, o); };
      v.xSleep = [](sqlite3_vfs*, int us) { return base()->xSleep(base(), us); };
      v.xCurrentTime = [](sqlite3_vfs*, double* t) { return base()->xCurrentTime(base(), t); };
      v.xGetLastError = [](sqlite3_vfs*, int k, char* m) { return base()->xGetLastError(base(), k, m); };
      v.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* t) { return base()->xCurrentTimeInt64(base(), t); };
      sqlite3_vfs_register(&v, 0);
      done = true;
    }
    faults() = Faults{};
    return faults();
  }
  // Makes this VFS the one every SQLite open uses without naming one (the app's own store), or
  // gives that place back to the VFS it wrapped.
  static void make_default(bool on) {
    install();
    sqlite3_vfs_register(on ? &vfs() : base(), 1);
  }
  static Faults& faults() {
    static Faults f;
    return f;
  }

 private:
  struct File {
    sqlite3_file head;  // must come first: SQLite sees a File as a sqlite3_file
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };
  static sqlite3_vfs*& base() {
    static sqlite3_vfs* b = nullptr;
    return b;
  }
  static sqlite3_vfs& vfs() {
    static sqlite3_vfs v;
    return v;
  }
  static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

  static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* out, int flags, int* out_flags) {
    File* f = reinterpret_cast<File*>(out);
    f->head.pMethods = nullptr;
    Faults& k = faults();
    const bool main = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (main && k.refuse_main_open) return SQLITE_CANTOPEN;
    if (main && k.main_read_only && (flags & SQLITE_OPEN_READWRITE)) {
      // What the default VFS does for a file it may only read: open it read-only, quietly.
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = base()->xOpen(base(), name, f->real(), flags, out_flags);
    if (f->real()->pMethods) f->head.pMethods = &methods();
    return rc;
  }

  static const sqlite3_io_methods& methods() {
    static const sqlite3_io_methods m = [] {
      sqlite3_io_methods io{};
      io.iVersion = 3;
      io.xClose = [](sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); };
      io.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); };
      io.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        Faults& k = faults();
        if (k.writes_before_failing >= 0 && k.writes_seen >= k.writes_before_failing) return k.write_error;
        ++k.writes_seen;
        return real(f)->pMethods->xWrite(real(f), b, n, o);
      };
      io.xTruncate = [](sqlite3_file* f, sqlite3_int64 s) { return real(f)->pMethods->xTruncate(real(f), s); };
      io.xSync = [](sqlite3_file* f, int fl) {
        Faults& k = faults();
        if (k.fail_syncs) return ++k.syncs_failed, SQLITE_IOERR_FSYNC;
        return real(f)->pMethods->xSync(real(f), fl);
      };
      io.xFileSize = [](sqlite3_file* f, sqlite3_int64* s) { return real(f)->pMethods->xFileSize(real(f), s); };
      io.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
      io.xUnlock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); };
      io.xCheckReservedLock = [](sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); };
      io.xFileControl = [](sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); };
      io.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
      io.xDeviceCharacteristics = [](sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); };
      io.xShmMap = [](sqlite3_file* f, int p, int sz, int e, void volatile** pp) {
        return real(f)->pMethods->xShmMap(real(f), p, sz, e, pp);
      };
      io.xShmLock = [](sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); };
      io.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
      io.xShmUnmap = [](sqlite3_file* f, int d) { return real(f)->pMethods->xShmUnmap(real(f), d); };
      // No memory-mapped reads, so every page goes through xRead and xWrite above.
      io.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** pp) { return *pp = nullptr, SQLITE_OK; };
      io.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
      return io;
    }();
    return m;
  }
};

}  // namespace vantorel::testing
