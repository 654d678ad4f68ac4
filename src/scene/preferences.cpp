#include "scene/preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>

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
  explicit operator bool() const { return s != nullptr; }
};
}  // namespace

void Preferences::log(const std::string& line) const {
  if (log_) log_->write(line);
}

bool Preferences::exec(const char* sql) {
  char* msg = nullptr;
  int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
  if (rc != SQLITE_OK) {
    log("preferences: " + path_ + ": " + (msg ? msg : sqlite3_errstr(rc)));
    sqlite3_free(msg);
    return false;
  }
  return true;
}

bool Preferences::open_file(std::string& error) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  // Damage shows only on the first statement, so look at the whole file now.
  {
    Stmt check(db_, "PRAGMA quick_check");
    if (!check) {
      error = sqlite3_errmsg(db_);
    } else {
      int step = sqlite3_step(check.s);
      if (step == SQLITE_ROW) {
        const char* r = reinterpret_cast<const char*>(sqlite3_column_text(check.s, 0));
        if (!r || std::string(r) != "ok") error = std::string("damaged: ") + (r ? r : "?");
      } else {
        error = sqlite3_errmsg(db_);
      }
    }
  }
  if (error.empty()) {
    char* msg = nullptr;
    const char* schema =
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
        " int_value INTEGER, text_value TEXT);";
    if (sqlite3_exec(db_, schema, nullptr, nullptr, &msg) != SQLITE_OK) {
      error = msg ? msg : "cannot create the table";
      sqlite3_free(msg);
    }
  }
  if (!error.empty()) {
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
  }
  return true;
}

Preferences::Preferences(const std::string& path, Log* logger) : path_(path), log_(logger) {
  std::error_code ec;
  if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
  std::string error;
  if (open_file(error)) return;
  // Keep the damaged file for the user: move it aside, never overwrite it.
  std::string aside = path + ".damaged-" + std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
  if (fs::exists(path, ec)) {
    fs::rename(path, aside, ec);
    if (!ec) {
      for (const char* suffix : {"-wal", "-shm"})
        if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
      set_aside_ = aside;
      log("preferences: " + path + " could not be used (" + error + "); moved it to " + aside + " and started an empty store");
      std::string again;
      if (open_file(again)) return;
      error = again;
    } else {
      log("preferences: " + path + " could not be used (" + error + ") nor moved aside (" + ec.message() + ")");
    }
  } else {
    log("preferences: cannot create " + path + " (" + error + ")");
  }
  // Last resort: a store in memory, so the app still runs (nothing is saved).
  in_memory_ = true;
  sqlite3_open(":memory:", &db_);
  exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT);");
  log("preferences: using a store in memory; nothing will be kept");
}

Preferences::~Preferences() { sqlite3_close(db_); }

std::int32_t Preferences::get_int(const std::string& key, std::int32_t fallback) const {
  Stmt st(db_, "SELECT int_value FROM prefs WHERE key = ?1 AND kind = 0");
  if (!st) return fallback;
  sqlite3_bind_text(st.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_ROW) return fallback;
  return std::int32_t(sqlite3_column_int64(st.s, 0));
}

std::string Preferences::get_string(const std::string& key, const std::string& fallback) const {
  Stmt st(db_, "SELECT text_value FROM prefs WHERE key = ?1 AND kind = 1");
  if (!st) return fallback;
  sqlite3_bind_text(st.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_ROW) return fallback;
  const unsigned char* t = sqlite3_column_text(st.s, 0);
  int n = sqlite3_column_bytes(st.s, 0);
  return t ? std::string(reinterpret_cast<const char*>(t), std::size_t(n)) : fallback;
}

bool Preferences::has(const std::string& key) const {
  Stmt st(db_, "SELECT 1 FROM prefs WHERE key = ?1");
  if (!st) return false;
  sqlite3_bind_text(st.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
  return sqlite3_step(st.s) == SQLITE_ROW;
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
  Stmt st(db_, "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, 0, ?2, NULL)"
               " ON CONFLICT(key) DO UPDATE SET kind = 0, int_value = ?2, text_value = NULL");
  if (!st) return transaction_failed_ = true, false;
  sqlite3_bind_text(st.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_int64(st.s, 2, value);
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    log("preferences: writing " + key + " failed: " + sqlite3_errmsg(db_));
    transaction_failed_ = true;
    return false;
  }
  return true;
}

bool Preferences::set_string(const std::string& key, const std::string& value) {
  if (!write_allowed()) return false;
  Stmt st(db_, "INSERT INTO prefs (key, kind, int_value, text_value) VALUES (?1, 1, NULL, ?2)"
               " ON CONFLICT(key) DO UPDATE SET kind = 1, int_value = NULL, text_value = ?2");
  if (!st) return transaction_failed_ = true, false;
  sqlite3_bind_text(st.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st.s, 2, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
  if (sqlite3_step(st.s) != SQLITE_DONE) {
    log("preferences: writing " + key + " failed: " + sqlite3_errmsg(db_));
    transaction_failed_ = true;
    return false;
  }
  return true;
}

bool Preferences::delete_key(const std::string& key) {
  if (!write_allowed()) return false;
  Stmt st(db_, "DELETE FROM prefs WHERE key = ?1");
  if (!st) return false;
  sqlite3_bind_text(st.s, 1, key.c_str(), int(key.size()), SQLITE_TRANSIENT);
  return sqlite3_step(st.s) == SQLITE_DONE;
}

bool Preferences::delete_all() {
  if (!write_allowed()) return false;
  return exec("DELETE FROM prefs");
}

bool Preferences::transaction(const std::function<bool()>& body) {
  if (in_transaction_) return body();  // nested: part of the outer one
  if (!exec("BEGIN IMMEDIATE")) return false;
  in_transaction_ = true;
  transaction_failed_ = false;
  bool ok = body() && !transaction_failed_;
  in_transaction_ = false;
  if (ok && exec("COMMIT")) return true;
  exec("ROLLBACK");
  return false;
}

}  // namespace vantorel::scene
