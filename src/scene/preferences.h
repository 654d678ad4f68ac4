#pragma once
// The preferences store: 32-bit ints and strings under string keys, in one SQLite file. Writes
// inside a transaction land together or not at all.
//
// Only damage sets a file aside: "not a database", a corrupt page or index, a failed integrity
// check, or a `prefs` table of another shape. The damaged file is renamed (never overwritten),
// a fresh store starts at the same path, and what a rescue rule takes from the damaged file is
// copied into it. Any other trouble (a read-only or unreadable file, an I/O error, a full disk, a
// lock) leaves the file where it is: the store opens it read-only where it can, else lives in
// memory, and says why (`problem()`); nothing written then is kept.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct sqlite3;

namespace vantorel::scene {

class Log;

class Preferences {
 public:
  enum class State {
    kept,       // the file is open for reading and writing
    read_only,  // the file reads but cannot be written: nothing written is kept
    memory,     // no file could be used: the store lives in memory and nothing is kept
  };

  // What kind of trouble keeps a file from being written (none while it is kept).
  enum class Trouble { none, read_only, cannot_open, not_a_file, no_permission, disk_full, disk_error, busy, other };
  // The kind in plain English words ("the disk is full"; "" for none and other).
  static const char* plain_words(Trouble t);

  // One row of the store as read from a damaged file.
  struct Entry {
    bool is_text = false;
    std::int64_t int_value = 0;
    std::string text_value;
  };
  // What a whole scan of a damaged file found, key by key.
  class Salvage {
   public:
    enum class Read { found, absent, unreadable };
    // A key is absent only when the whole table was read and it was not there; a key seen
    // twice (a broken index lets that happen) is unreadable.
    Read read(const std::string& key, const Entry** entry = nullptr) const;
    const std::map<std::string, Entry>& entries() const { return entries_; }
    bool complete() const { return complete_; }

   private:
    friend class Preferences;
    std::map<std::string, Entry> entries_;
    std::set<std::string> doubtful_;
    bool complete_ = false;
  };
  // Picks from a damaged file the keys worth copying into the fresh store.
  using RescueRule = std::function<std::map<std::string, Entry>(const Salvage&)>;

  struct Options {
    std::string vfs;     // the SQLite VFS to open the file with ("" for the default)
    RescueRule rescue;   // none: nothing is copied from a damaged file
  };

  // Opens (or creates) the store at `path`. Never fails: see above for what it does instead.
  Preferences(const std::string& path, Log* log, Options options = {});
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
  // succeeded, rolled back otherwise. Returns whether it was committed. When the file turns out
  // damaged on the way, it is set aside, a fresh store started, and `body` runs once more there.
  bool transaction(const std::function<bool()>& body);
  // Copies every commit from the write-ahead log into the main file and empties the log, so
  // that damage to the log (a flipped bit after a crash) cannot take a commit back. Waits for
  // a reader that holds the log as long as the busy timeout; false (logged; the commits stand,
  // but only in the log) when one still holds it then, or the disk failed.
  bool write_into_main_file();

  const std::string& path() const { return path_; }
  State state() const { return state_; }
  // Whether what is written here is kept in the file.
  bool persistent() const { return state_ == State::kept; }
  bool in_memory() const { return state_ == State::memory; }
  // Why the store is not kept (what failed, in SQLite's words); empty while it is.
  const std::string& problem() const { return problem_; }
  // The kind of that trouble (other: damage that could not be moved aside or made fresh).
  Trouble trouble() const { return trouble_; }
  // Where a damaged file was moved by this store, if it was.
  const std::optional<std::string>& set_aside_path() const { return set_aside_; }
  // The keys copied from that file into the fresh store (not what was written since).
  const std::set<std::string>& rescued_keys() const { return rescued_; }
  // Damaged files set aside beside the store (now or on an earlier start) that the user has not
  // been told of yet, oldest first; and the note that the user has now been told.
  const std::vector<std::string>& untold_set_asides() const { return untold_; }
  void mark_set_asides_told();
  // Whether the user was told this run that nothing is kept.
  bool problem_told() const { return problem_told_; }
  void mark_problem_told() { problem_told_ = true; }

  // Test hook: the next `n` writes succeed, then every write fails (-1: never fail).
  void fail_writes_after(int n) { fail_after_ = n; }

 private:
  enum class Opened { ok, damage, trouble };
  Opened open_writable(std::string& why);
  Opened open_read_only(std::string& why);
  Opened check_file(std::string& why);
  Opened check_shape(std::string& why, bool writable);
  void start_fresh(const std::string& why);
  void start_in_memory(const std::string& why);
  Salvage salvage() const;
  void read_notes();
  void close();
  bool run_transaction(const std::function<bool()>& body);
  bool exec(const char* sql);
  bool write_allowed();
  void note_error(int rc) const;
  void log(const std::string& line) const;
  std::string why_of(sqlite3* db, int rc);  // describes rc and notes its kind of trouble

  std::string path_;
  Log* log_;
  Options options_;
  sqlite3* db_ = nullptr;
  State state_ = State::kept;
  std::string problem_;
  Trouble trouble_ = Trouble::none;
  Trouble last_trouble_ = Trouble::none;
  bool in_transaction_ = false;
  bool transaction_failed_ = false;
  mutable bool damaged_ = false;  // a statement met a corrupt file since it was opened
  std::optional<std::string> set_aside_;
  std::set<std::string> rescued_;
  std::vector<std::string> untold_;
  bool problem_told_ = false;
  int fail_after_ = -1;
};

}  // namespace vantorel::scene
