#pragma once
// The preferences store: 32-bit ints and strings under string keys, in one SQLite file. Writes
// inside a transaction land together or not at all. A file that cannot be opened or is damaged
// is renamed aside (logged with both paths) and the store starts empty; the damaged file is
// never overwritten.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace vantorel::scene {

class Log;

class Preferences {
 public:
  // Opens (or creates) the store at `path`. Never fails: on a damaged file it moves it aside
  // and starts empty; when even that fails the store lives in memory only (logged).
  Preferences(const std::string& path, Log* log);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  std::int32_t get_int(const std::string& key, std::int32_t fallback = 0) const;
  std::string get_string(const std::string& key, const std::string& fallback = "") const;
  bool has(const std::string& key) const;
  // False when the write was refused (disk full, read-only, injected fault).
  bool set_int(const std::string& key, std::int32_t value);
  bool set_string(const std::string& key, const std::string& value);
  bool delete_key(const std::string& key);
  bool delete_all();

  // Runs `body` inside one transaction: committed when body returns true and every write in it
  // succeeded, rolled back otherwise. Returns whether it was committed.
  bool transaction(const std::function<bool()>& body);

  const std::string& path() const { return path_; }
  bool in_memory() const { return in_memory_; }
  // Where a damaged file was moved, if it was.
  const std::optional<std::string>& set_aside_path() const { return set_aside_; }

  // Test hook: the next `n` writes succeed, then every write fails (-1: never fail).
  void fail_writes_after(int n) { fail_after_ = n; }

 private:
  bool open_file(std::string& error);
  bool exec(const char* sql);
  bool write_allowed();
  void log(const std::string& line) const;

  std::string path_;
  Log* log_;
  sqlite3* db_ = nullptr;
  bool in_memory_ = false;
  bool in_transaction_ = false;
  bool transaction_failed_ = false;
  std::optional<std::string> set_aside_;
  int fail_after_ = -1;
};

}  // namespace vantorel::scene
