#include "scene/preferences.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <set>

#include "scene/log.h"

namespace vantorel::scene {

namespace fs = std::filesystem;

namespace {

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const char* sql) {
    if (db) sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
  }
  ~Stmt() { sqlite3_finalize(s); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  explicit operator bool() const { return s != nullptr; }
  void bind(int i, const std::string& v) { sqlite3_bind_text(s, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT); }
};

constexpr const char* kCreatePrefs =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
    " int_value INTEGER, text_value TEXT)";
// Damaged files this store has set aside, and whether the user was told.
constexpr const char* kCreateNotes =
    "CREATE TABLE IF NOT EXISTS set_aside (path TEXT PRIMARY KEY NOT NULL, told INTEGER NOT NULL DEFAULT 0)";
constexpr const char* kPutInt =
    "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, 0, ?2, NULL)"
    " ON CONFLICT(key) DO UPDATE SET kind = 0, int_value = ?2, text_value = NULL";
constexpr const char* kPutText =
    "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, 1, NULL, ?2)"
    " ON CONFLICT(key) DO UPDATE SET kind = 1, int_value = NULL, text_value = ?2";

// Far more rows than a store of three slots and a working copy holds (about 3,600 keys): a scan
// of a damaged file that visits more is going round a broken tree.
constexpr long kMaxRowsVisited = 200000;

// SQLite's own checkpoint after a long log leaves the copied pages in the log until the next
// write; damage to the log in that gap would mix old pages with new ones. This one empties the
// log, at SQLite's usual length.
constexpr int kLongLogFrames = 1000;
int empty_long_log(void*, sqlite3* db, const char* name, int frames) {
  if (frames >= kLongLogFrames) sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return SQLITE_OK;
}

// Only these say the file itself is broken; everything else (I/O, permissions, a full disk, a
// lock) is trouble around a file that may be perfectly good.
bool is_damage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

Preferences::Trouble trouble_of(int rc) {
  using T = Preferences::Trouble;
  switch (rc & 0xff) {
    case SQLITE_READONLY: return T::read_only;
    case SQLITE_CANTOPEN: return T::cannot_open;
    case SQLITE_PERM: case SQLITE_AUTH: return T::no_permission;
    case SQLITE_FULL: return T::disk_full;
    case SQLITE_IOERR: return T::disk_error;
    case SQLITE_BUSY: case SQLITE_LOCKED: return T::busy;
    default: return T::other;
  }
}

// What went wrong in a person's words first, then in SQLite's.
std::string describe(sqlite3* db, int rc) {
  std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  const char* plain = Preferences::plain_words(trouble_of(rc));
  std::string sqlite = msg + ", SQLite error " + std::to_string(rc);
  return *plain ? std::string(plain) + " (" + sqlite + ")" : sqlite;
}

// "file:" URI of a path, for the open flags only a URI can give.
std::string file_uri(const std::string& path, const char* query) {
  std::string out = "file:";
  for (unsigned char c : fs::absolute(path).string()) {
    if (c == '?' || c == '#' || c == '%' || c < 0x20) {
      const char* hex = "0123456789ABCDEF";
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out + "?" + query;
}

std::string aside_name(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + ".damaged-" + stamp;
  std::string name = base;
  std::error_code ec;
  // Never rename over an earlier damaged file: it may be the only copy of someone's movies.
  for (int n = 2; fs::exists(fs::symlink_status(name, ec)) || fs::exists(fs::symlink_status(name + "-wal", ec)); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

}  // namespace

Preferences::Salvage::Read Preferences::Salvage::read(const std::string& key, const Entry** entry) const {
  if (doubtful_.count(key)) return Read::unreadable;
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    if (entry) *entry = &it->second;
    return Read::found;
  }
  return complete_ ? Read::absent : Read::unreadable;
}

const char* Preferences::plain_words(Trouble t) {
  switch (t) {
    case Trouble::read_only: return "the file or its folder is read-only";
    case Trouble::cannot_open: return "the file cannot be opened";
    case Trouble::not_a_file: return "a folder or a device has the file's name";
    case Trouble::no_permission: return "no permission";
    case Trouble::disk_full: return "the disk is full";
    case Trouble::disk_error: return "the disk reported an error";
    case Trouble::busy: return "another program is using the file";
    case Trouble::none: case Trouble::other: break;
  }
  return "";
}

std::string Preferences::why_of(sqlite3* db, int rc) {
  last_trouble_ = trouble_of(rc);
  return describe(db, rc);
}

void Preferences::log(const std::string& line) const {
  if (log_) log_->write(line);
}

void Preferences::note_error(int rc) const {
  if (is_damage(rc)) damaged_ = true;
}

bool Preferences::exec(const char* sql) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    note_error(db_ ? sqlite3_extended_errcode(db_) : rc);
    log("preferences: " + path_ + ": " + (msg ? msg : sqlite3_errstr(rc)));
    sqlite3_free(msg);
    return false;
  }
  return true;
}

void Preferences::close() {
  sqlite3_close(db_);
  db_ = nullptr;
}

Preferences::Opened Preferences::check_file(std::string& why) {
  // Damage shows only on the first statement, and some of it (an index out of step with its
  // table) only to the full check; the store is small enough for that at every start.
  Stmt check(db_, "PRAGMA integrity_check(20)");
  int rc = check ? SQLITE_ROW : sqlite3_extended_errcode(db_);
  std::string first;
  if (check) {
    while ((rc = sqlite3_step(check.s)) == SQLITE_ROW) {
      const char* r = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
      if (first.empty()) first = r ? r : "?";
    }
    if (rc != SQLITE_DONE) rc = sqlite3_extended_errcode(db_);
  }
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
    why = why_of(db_, rc);
    return is_damage(rc) ? Opened::damage : Opened::trouble;
  }
  if (first != "ok") {
    why = "the integrity check failed: " + first;
    return Opened::damage;
  }
  return Opened::ok;
}

Preferences::Opened Preferences::check_shape(std::string& why, bool writable) {
  auto fail = [&](int rc) {
    why = why_of(db_, rc);
    return is_damage(rc) ? Opened::damage : Opened::trouble;
  };
  std::string type;
  {
    Stmt st(db_, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
    if (!st) return fail(sqlite3_extended_errcode(db_));
    int rc = sqlite3_step(st.s);
    if (rc == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    else if (rc != SQLITE_DONE) return fail(sqlite3_extended_errcode(db_));
  }
  if (type.empty()) {
    if (!writable) return Opened::ok;  // reads as an empty store
    if (sqlite3_exec(db_, kCreatePrefs, nullptr, nullptr, nullptr) != SQLITE_OK) return fail(sqlite3_extended_errcode(db_));
    return Opened::ok;
  }
  if (type != "table") {
    why = "prefs is a " + type + ", not a table";
    return Opened::damage;
  }
  {
    Stmt st(db_, "SELECT name, pk FROM pragma_table_info('prefs')");
    if (!st) return fail(sqlite3_extended_errcode(db_));
    std::string columns;
    int rc;
    bool key_is_primary = false, other_primary = false;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
      std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
      bool pk = sqlite3_column_int(st.s, 1) != 0;
      (name == "key" ? key_is_primary : other_primary) |= pk;
      columns += (columns.empty() ? "" : ", ") + name;
    }
    if (rc != SQLITE_DONE) return fail(sqlite3_extended_errcode(db_));
    if (columns != "key, kind, int_value, text_value" || !key_is_primary || other_primary) {
      why = "the prefs table has another shape (columns " + columns + (key_is_primary ? "" : "; key is not the primary key") + ")";
      return Opened::damage;
    }
  }
  if (!writable) return Opened::ok;
  // A trial write, rolled back: a CHECK, a trigger or an index that refuses our rows would
  // otherwise make every save fail for good.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail(sqlite3_extended_errcode(db_));
  int rc = SQLITE_DONE;
  const std::string probe = "\x01write check";
  for (const char* sql : {kPutInt, kPutText, "DELETE FROM prefs WHERE key = ?1"}) {
    Stmt st(db_, sql);
    if (!st) {
      rc = sqlite3_extended_errcode(db_);
      break;
    }
    st.bind(1, probe);
    if (sql == kPutText) st.bind(2, "x");
    else sqlite3_bind_int64(st.s, 2, 1);
    if ((rc = sqlite3_step(st.s)) != SQLITE_DONE) {
      rc = sqlite3_extended_errcode(db_);
      break;
    }
  }
  Opened result = Opened::ok;
  if (rc != SQLITE_DONE) {
    why = why_of(db_, rc);
    int primary = rc & 0xff;
    bool shape = primary == SQLITE_CONSTRAINT || primary == SQLITE_ERROR || primary == SQLITE_MISMATCH;
    if (shape) why = "writing into the prefs table fails: " + why;
    result = shape || is_damage(rc) ? Opened::damage : Opened::trouble;
  }
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return result;
}

Preferences::Opened Preferences::open_writable(std::string& why) {
  const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs);
  if (rc != SQLITE_OK) {
    int ext = db_ ? sqlite3_extended_errcode(db_) : rc;
    why = why_of(db_, ext);
    close();
    return is_damage(ext) ? Opened::damage : Opened::trouble;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
  // Until the file is judged sound, closing must not fold its log into it: a damaged file goes
  // aside exactly as it was found, its log beside it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  Opened o = check_file(why);
  if (o == Opened::ok && sqlite3_db_readonly(db_, "main") == 1) {
    why = plain_words(Trouble::read_only);
    last_trouble_ = Trouble::read_only;
    o = Opened::trouble;
  }
  // Judge the file before anything is written to it: a file set aside stays as it was found.
  if (o == Opened::ok) o = check_shape(why, true);
  for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
    if (o != Opened::ok) break;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      int ext = sqlite3_extended_errcode(db_);
      why = why_of(db_, ext);
      o = is_damage(ext) ? Opened::damage : Opened::trouble;
    }
  }
  if (o == Opened::ok && sqlite3_exec(db_, kCreateNotes, nullptr, nullptr, nullptr) != SQLITE_OK) {
    int ext = sqlite3_extended_errcode(db_);
    why = why_of(db_, ext);
    o = is_damage(ext) ? Opened::damage : Opened::trouble;
  }
  if (o != Opened::ok) {
    close();
    return o;
  }
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  sqlite3_wal_hook(db_, empty_long_log, nullptr);
  return o;
}

Preferences::Opened Preferences::open_read_only(std::string& why) {
  const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
  auto attempt = [&](const std::string& name, int flags) {
    int rc = sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READONLY | flags, vfs);
    if (rc != SQLITE_OK) {
      int ext = db_ ? sqlite3_extended_errcode(db_) : rc;
      why = why_of(db_, ext);
      close();
      return is_damage(ext) ? Opened::damage : Opened::trouble;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    Opened o = check_file(why);
    if (o == Opened::ok) o = check_shape(why, false);
    if (o != Opened::ok) close();
    return o;
  };
  Opened o = attempt(path_, 0);
  // Without a write-ahead log beside it (none, or something that is not a file) the main file
  // holds every committed save, so it can be read as it lies, without the log or locks.
  std::error_code ec;
  if (o == Opened::trouble && fs::exists(path_, ec) && !fs::is_regular_file(path_ + "-wal", ec))
    o = attempt(file_uri(path_, "immutable=1"), SQLITE_OPEN_URI);
  return o;
}

Preferences::Salvage Preferences::salvage() const {
  Salvage s;
  const char* vfs = options_.vfs.empty() ? nullptr : options_.vfs.c_str();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, vfs) != SQLITE_OK) {
    sqlite3_close(db);
    return s;
  }
  // Closed after every statement below is finalized: a close with one still open fails and
  // would keep the damaged file open for good.
  struct Closer {
    sqlite3* db;
    ~Closer() { sqlite3_close(db); }
  } closer{db};
  auto take = [&s](sqlite3_stmt* st, int at) {
    if (sqlite3_column_type(st, at) != SQLITE_TEXT) return;
    std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, at)), std::size_t(sqlite3_column_bytes(st, at)));
    Entry e;
    int kind = sqlite3_column_int(st, at + 1);
    bool sound = false;
    if (kind == 0 && sqlite3_column_type(st, at + 2) == SQLITE_INTEGER) {
      e.int_value = sqlite3_column_int64(st, at + 2);
      sound = true;
    } else if (kind == 1 && sqlite3_column_type(st, at + 3) == SQLITE_TEXT) {
      e.is_text = true;
      e.text_value.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, at + 3)),
                          std::size_t(sqlite3_column_bytes(st, at + 3)));
      sound = true;
    }
    if (!sound || s.entries_.count(key)) {
      s.entries_.erase(key);
      s.doubtful_.insert(key);
      return;
    }
    s.entries_.emplace(std::move(key), std::move(e));
  };
  // The table itself in rowid order, not an index that may be what is broken; past a damaged
  // page, seek further and further ahead until rows read again. A broken tree can also lead
  // back to rows already read, round and round: a rowid that does not grow ends the pass, and
  // the rows visited are bounded in all. (A view's rowid reads as null.)
  bool view = false;
  {
    Stmt type(db, "SELECT type FROM sqlite_master WHERE name = 'prefs'");
    if (type && sqlite3_step(type.s) == SQLITE_ROW)
      view = std::string(reinterpret_cast<const char*>(sqlite3_column_text(type.s, 0))) == "view";
  }
  Stmt st(db, view ? "" : "SELECT rowid, key, kind, int_value, text_value FROM prefs NOT INDEXED WHERE rowid > ?1 ORDER BY rowid");
  if (st) {
    s.complete_ = true;
    sqlite3_int64 after = 0, jump = 1;
    long visited = 0;
    for (;;) {
      sqlite3_reset(st.s);
      sqlite3_bind_int64(st.s, 1, after);
      int rc;
      bool went_back = false;
      while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        const sqlite3_int64 id = sqlite3_column_int64(st.s, 0);
        if (id <= after || ++visited > kMaxRowsVisited) {
          went_back = true;
          break;
        }
        take(st.s, 1);
        after = id;
        jump = 1;
      }
      if (rc == SQLITE_DONE && !went_back) break;
      s.complete_ = false;
      if (visited > kMaxRowsVisited || jump > (sqlite3_int64(1) << 40)) break;
      after += jump;
      jump *= 2;
    }
  } else {
    // A view: read it as it comes.
    Stmt plain(db, "SELECT key, kind, int_value, text_value FROM prefs");
    int rc = SQLITE_ERROR;
    long visited = 0;
    while (plain && (rc = sqlite3_step(plain.s)) == SQLITE_ROW && ++visited <= kMaxRowsVisited) take(plain.s, 0);
    s.complete_ = rc == SQLITE_DONE;
  }
  return s;
}

void Preferences::start_in_memory(const std::string& why) {
  close();
  state_ = State::memory;
  problem_ = why;
  if (trouble_ == Trouble::none) trouble_ = Trouble::other;
  sqlite3_open(":memory:", &db_);
  exec(kCreatePrefs);
  exec(kCreateNotes);
  log("preferences: using a store in memory; nothing will be kept");
}

void Preferences::start_fresh(const std::string& why) {
  Salvage found = salvage();
  close();
  std::map<std::string, Entry> rescued;
  if (options_.rescue) rescued = options_.rescue(found);
  const std::string aside = aside_name(path_);
  std::error_code ec;
  // The log goes first: left behind, it would be played back into the fresh store; moved
  // alone (if we are stopped here), the file it belongs to is still whole without it.
  std::error_code probe;
  const bool has_wal = fs::exists(fs::symlink_status(path_ + "-wal", probe));
  if (has_wal) fs::rename(path_ + "-wal", aside + "-wal", ec);
  if (!ec) fs::rename(path_, aside, ec);
  if (ec && has_wal) {
    std::error_code back;
    fs::rename(aside + "-wal", path_ + "-wal", back);
  }
  if (!ec) {
    set_aside_ = aside;
    untold_.push_back(aside);
    // The index of the log is rebuilt from the log; one left behind is only removed.
    std::error_code e2;
    if (fs::exists(fs::symlink_status(path_ + "-shm", probe))) fs::rename(path_ + "-shm", aside + "-shm", e2);
    if (e2) fs::remove(path_ + "-shm", e2);
  }
  std::string again;
  if (ec) {
    log("preferences: " + path_ + " is damaged (" + why + ") but cannot be moved aside (" + ec.message() +
        "); it is left as it is");
    start_in_memory("the damaged file cannot be moved aside (" + ec.message() + ")");
  } else if (open_writable(again) != Opened::ok) {
    log("preferences: " + path_ + " is damaged (" + why + "); moved it to " + aside + " but cannot start a fresh store (" +
        again + ")");
    start_in_memory("a fresh store cannot be made (" + again + ")");
  } else {
    state_ = State::kept;
    problem_.clear();
    damaged_ = false;
    log("preferences: " + path_ + " is damaged (" + why + "); moved it to " + aside + " and started a fresh store");
  }
  bool copied = run_transaction([&] {
    for (auto& [key, e] : rescued) {
      Stmt st(db_, e.is_text ? kPutText : kPutInt);
      if (!st) return false;
      st.bind(1, key);
      if (e.is_text) st.bind(2, e.text_value);
      else sqlite3_bind_int64(st.s, 2, e.int_value);
      if (sqlite3_step(st.s) != SQLITE_DONE) return false;
    }
    if (!set_aside_) return true;
    Stmt note(db_, "INSERT OR IGNORE INTO set_aside (path, told) VALUES (?1, 0)");
    if (!note) return false;
    note.bind(1, *set_aside_);
    return sqlite3_step(note.s) == SQLITE_DONE;
  });
  rescued_.clear();
  if (copied)
    for (auto& kv : rescued) rescued_.insert(kv.first);
  log("preferences: " + std::to_string(copied ? rescued.size() : 0) + " of " + std::to_string(found.entries().size()) +
      " readable keys rescued from the damaged file" + (found.complete() ? "" : " (it could not be read to the end)") +
      (copied ? "" : "; copying them failed"));
}

void Preferences::read_notes() {
  std::set<std::string> known;
  {
    Stmt st(db_, "SELECT path, told FROM set_aside");
    while (st && sqlite3_step(st.s) == SQLITE_ROW) {
      std::string p = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
      known.insert(p);
      if (sqlite3_column_int(st.s, 1) == 0 && std::find(untold_.begin(), untold_.end(), p) == untold_.end())
        untold_.push_back(p);
    }
  }
  // Damaged files beside the store that no note speaks of (set aside while the store was in
  // memory, or by a build that kept no notes) are news too.
  const fs::path me(path_);
  const std::string prefix = me.filename().string() + ".damaged-";
  std::error_code ec;
  fs::path dir = me.has_parent_path() ? me.parent_path() : fs::path(".");
  std::vector<std::string> found;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    auto ends = [&](const char* s) {
      std::string e(s);
      return name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    if (ends("-wal") || ends("-shm") || ends("-journal")) continue;
    std::string full = (dir / name).string();
    if (!known.count(full) && std::find(untold_.begin(), untold_.end(), full) == untold_.end()) found.push_back(full);
  }
  untold_.insert(untold_.end(), found.begin(), found.end());
  // The names carry the time they were set aside.
  std::sort(untold_.begin(), untold_.end());
}

Preferences::Preferences(const std::string& path, Log* logger, Options options)
    : path_(path), log_(logger), options_(std::move(options)) {
  std::error_code ec;
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
  // SQLite calls a folder in the file's place a disk I/O error, and could block on a pipe.
  const fs::file_status st = fs::status(path, ec);
  if (st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular && !ec) {
    const char* what = st.type() == fs::file_type::directory ? "a folder" : "not a regular file";
    log("preferences: " + path + " is " + what + ", not a store; the file is left as it is");
    start_in_memory(path + " is " + what + ", not a save file");
    trouble_ = Trouble::not_a_file;
    read_notes();
    return;
  }
  std::string why;
  Opened o = open_writable(why);
  if (o == Opened::ok) {
    read_notes();
    return;
  }
  if (o == Opened::damage) {
    start_fresh(why);
    read_notes();
    return;
  }
  // Not damage: the file stays where it is, untouched, and is read where it can be.
  const std::string trouble = why;
  const Trouble kind = last_trouble_;
  log("preferences: " + path + " cannot be opened for writing (" + trouble + "); the file is left as it is");
  o = open_read_only(why);
  if (o == Opened::ok) {
    state_ = State::read_only;
    problem_ = trouble;
    trouble_ = kind;
    log("preferences: " + path + " is open read-only; nothing saved now will be kept");
  } else if (o == Opened::damage) {
    start_fresh(why);
  } else {
    log("preferences: " + path + " cannot be read either (" + why + ")");
    start_in_memory(trouble);
    trouble_ = kind;
  }
  read_notes();
}

Preferences::~Preferences() { sqlite3_close(db_); }

void Preferences::mark_set_asides_told() {
  for (const std::string& p : untold_) {
    Stmt st(db_, "INSERT INTO set_aside (path, told) VALUES (?1, 1) ON CONFLICT(path) DO UPDATE SET told = 1");
    if (!st) break;
    st.bind(1, p);
    if (sqlite3_step(st.s) != SQLITE_DONE) break;  // read-only: told again next time
  }
  untold_.clear();
}

std::int32_t Preferences::get_int(const std::string& key, std::int32_t fallback) const {
  Stmt st(db_, "SELECT int_value FROM prefs WHERE key = ?1 AND kind = 0");
  if (!st) return fallback;
  st.bind(1, key);
  int rc = sqlite3_step(st.s);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) note_error(sqlite3_extended_errcode(db_));
    return fallback;
  }
  return std::int32_t(sqlite3_column_int64(st.s, 0));
}

std::string Preferences::get_string(const std::string& key, const std::string& fallback) const {
  Stmt st(db_, "SELECT text_value FROM prefs WHERE key = ?1 AND kind = 1");
  if (!st) return fallback;
  st.bind(1, key);
  int rc = sqlite3_step(st.s);
  if (rc != SQLITE_ROW) {
    if (rc != SQLITE_DONE) note_error(sqlite3_extended_errcode(db_));
    return fallback;
  }
  const unsigned char* t = sqlite3_column_text(st.s, 0);
  int n = sqlite3_column_bytes(st.s, 0);
  return t ? std::string(reinterpret_cast<const char*>(t), std::size_t(n)) : fallback;
}

bool Preferences::has(const std::string& key) const {
  Stmt st(db_, "SELECT 1 FROM prefs WHERE key = ?1");
  if (!st) return false;
  st.bind(1, key);
  int rc = sqlite3_step(st.s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) note_error(sqlite3_extended_errcode(db_));
  return rc == SQLITE_ROW;
}

bool Preferences::write_allowed() {
  if (fail_after_ == 0) {
    transaction_failed_ = true;
    return false;
  }
  if (fail_after_ > 0) --fail_after_;
  return true;
}

bool Preferences::set_int(const std::string& key, std::int32_t value) {
  if (!write_allowed()) return false;
  Stmt st(db_, kPutInt);
  if (!st) return note_error(sqlite3_extended_errcode(db_)), transaction_failed_ = true, false;
  st.bind(1, key);
  sqlite3_bind_int64(st.s, 2, value);
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    note_error(sqlite3_extended_errcode(db_));
    log("preferences: writing " + key + " failed: " + sqlite3_errmsg(db_));
    transaction_failed_ = true;
    return false;
  }
  return true;
}

bool Preferences::set_string(const std::string& key, const std::string& value) {
  if (!write_allowed()) return false;
  Stmt st(db_, kPutText);
  if (!st) return note_error(sqlite3_extended_errcode(db_)), transaction_failed_ = true, false;
  st.bind(1, key);
  st.bind(2, value);
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    note_error(sqlite3_extended_errcode(db_));
    log("preferences: writing " + key + " failed: " + sqlite3_errmsg(db_));
    transaction_failed_ = true;
    return false;
  }
  return true;
}

bool Preferences::delete_key(const std::string& key) {
  if (!write_allowed()) return false;
  Stmt st(db_, "DELETE FROM prefs WHERE key = ?1");
  if (!st) return transaction_failed_ = true, false;
  st.bind(1, key);
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    note_error(sqlite3_extended_errcode(db_));
    transaction_failed_ = true;
    return false;
  }
  return true;
}

bool Preferences::delete_all() {
  if (!write_allowed()) return false;
  if (exec("DELETE FROM prefs")) return true;
  transaction_failed_ = true;
  return false;
}

bool Preferences::run_transaction(const std::function<bool()>& body) {
  if (!exec("BEGIN IMMEDIATE")) return false;
  in_transaction_ = true;
  transaction_failed_ = false;
  bool ok = body() && !transaction_failed_;
  in_transaction_ = false;
  if (ok && exec("COMMIT")) return true;
  exec("ROLLBACK");
  return false;
}

bool Preferences::write_into_main_file() {
  if (state_ != State::kept || in_transaction_) return false;
  int in_log = -1, copied = -1;
  const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, &in_log, &copied);
  if (rc == SQLITE_OK) return true;
  note_error(sqlite3_extended_errcode(db_));
  log("preferences: " + path_ + ": the last commits could not be copied into the main file (" + describe(db_, rc) + "; " +
      std::to_string(copied) + " of " + std::to_string(in_log) + " log pages copied); they are only in the log");
  return false;
}

bool Preferences::transaction(const std::function<bool()>& body) {
  if (in_transaction_) return body();  // nested: part of the outer one
  bool ok = run_transaction(body);
  if (!ok && damaged_ && state_ == State::kept) {
    // The file broke under us: keep it for the user, go on in a fresh store.
    damaged_ = false;
    start_fresh("a statement found the file damaged");
    if (state_ == State::kept) ok = run_transaction(body);
  }
  return ok;
}

}  // namespace vantorel::scene
