#pragma once
// Store files for tests, written with SQLite itself and then spoiled byte by byte where a case
// needs damage: the files the app meets after a crash, a bad disk or another program.
#include <sqlite3.h>

#include <cstdint>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace vantorel::testing {

inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `sql` on the file at `path` (made when missing) and closes it; throws on an error.
inline void run_sql(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  char* msg = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
  std::string why = msg ? msg : "";
  sqlite3_free(msg);
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(path + ": " + why);
}

// The first row of `sql`'s first column as text ("" when none or on an error).
inline std::string query_text(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
        sqlite3_column_text(st, 0))
      out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// The store's own table, as the app makes it.
inline const char* prefs_table() {
  return "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT);";
}

// Changes the last byte of `key` inside the primary-key index only, so the index no longer
// matches its table while every page stays well formed: a fault that only the full integrity
// check finds. `key` must sort last, so the order of the index holds.
inline void spoil_index_entry(const std::string& path, const std::string& key) {
  std::string page_size = query_text(path, "PRAGMA page_size");
  std::string root = query_text(path, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
  if (page_size.empty() || root.empty()) throw std::runtime_error(path + ": no primary-key index");
  const std::size_t size = std::stoul(page_size), begin = (std::stoul(root) - 1) * size;
  std::string bytes = file_bytes(path);
  std::size_t at = bytes.find(key, begin);
  if (at == std::string::npos || at + key.size() > begin + size) throw std::runtime_error(path + ": key not in the index page");
  bytes[at + key.size() - 1] = char(bytes[at + key.size() - 1] + 1);
  write_bytes(path, bytes);
}

// Overwrites with junk the whole page that holds `marker` (a value unique to one row).
inline void spoil_page_holding(const std::string& path, const std::string& marker) {
  const std::size_t size = std::stoul(query_text(path, "PRAGMA page_size"));
  std::string bytes = file_bytes(path);
  std::size_t at = bytes.find(marker);
  if (at == std::string::npos) throw std::runtime_error(path + ": marker not found");
  std::size_t begin = at / size * size;
  for (std::size_t i = begin; i < begin + size && i < bytes.size(); ++i) bytes[i] = char(0x5a ^ (i % 7));
  write_bytes(path, bytes);
}

// Points the last child of the table's root page back at the root itself, so the tree leads
// round and round. The table must have an interior root (a few hundred rows).
inline void loop_table_root(const std::string& path, const std::string& table) {
  const std::size_t size = std::stoul(query_text(path, "PRAGMA page_size"));
  const std::string root = query_text(path, "SELECT rootpage FROM sqlite_master WHERE name = '" + table + "'");
  if (root.empty()) throw std::runtime_error(path + ": no table " + table);
  const std::uint32_t page = std::uint32_t(std::stoul(root));
  std::string bytes = file_bytes(path);
  const std::size_t at = (page - 1) * size;
  if (bytes.size() < at + size || bytes[at] != '\x05') throw std::runtime_error(path + ": the root is not an interior page");
  for (int i = 0; i < 4; ++i) bytes[at + 8 + std::size_t(i)] = char((page >> (24 - 8 * i)) & 0xff);
  write_bytes(path, bytes);
}

}  // namespace vantorel::testing
