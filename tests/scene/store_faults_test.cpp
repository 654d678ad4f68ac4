// The preferences store meeting trouble that is not damage (faults injected below SQLite by a
// VFS of our own) and damage of every kind (files written here, then spoiled).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine_fixture.h"
#include "scene/log.h"
#include "scene/preferences.h"
#include "support/faulty_vfs.h"
#include "support/store_files.h"

namespace vantorel::scene::testing {
namespace {

namespace fs = std::filesystem;
using vantorel::testing::FaultyVfs;
using vantorel::testing::file_bytes;
using vantorel::testing::prefs_table;
using vantorel::testing::query_text;
using vantorel::testing::run_sql;
using State = Preferences::State;

// A store with one movie's count and one Japanese text, as an earlier run left it.
const std::string kRows =
    "INSERT INTO prefs (key, kind, int_value, text_value) VALUES ('clips_1_length', 0, 2, NULL),"
    " ('clips_1_name_1', 1, NULL, 'こんにちは');";

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// Whether this process still has `path` open (the set-aside file must be let go of).
bool held_open(const std::string& path) {
  std::error_code ec;
  const fs::path want = fs::weakly_canonical(path, ec);
  for (auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
    std::error_code e2;
    if (fs::read_symlink(fd.path(), e2) == want) return true;
  }
  return false;
}

struct Logged {
  Log log;
  std::vector<std::string> lines;
  Logged() {
    log.subscribe([this](const std::string& l) { lines.push_back(l); });
  }
  bool has(const std::string& a, const std::string& b = "") const {
    for (auto& l : lines)
      if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
  }
};

Preferences::Options faulty() { return Preferences::Options{FaultyVfs::kName, nullptr}; }

// Everything readable comes across: these tests are about when a file is set aside, not which
// keys a rescue picks.
Preferences::Options faulty_taking_all() {
  return Preferences::Options{FaultyVfs::kName, [](const Preferences::Salvage& s) { return s.entries(); }};
}

// I/O and permission trouble never moves a good file: it stays byte for byte, is read where it
// can be, nothing claims to be kept, and once the trouble is gone the movies are all there.
TEST(StoreFaults, TroubleLeavesAGoodFileWhereItIs) {
  struct Case {
    const char* what;
    const char* journal;                                  // how the earlier run left the file
    std::function<void(FaultyVfs::Faults&, const std::string& path)> arm;
    State want;
    bool readable;
    const char* problem;                                  // how the store puts it
    std::function<void(const std::string& path)> mend;    // what the user does about it
  };
  const Case cases[] = {
      {"the first write fails (I/O error)", "DELETE", [](FaultyVfs::Faults& f, const std::string&) { f.writes_before_failing = 0; },
       State::read_only, true, "the disk reported an error", nullptr},
      {"the disk is full", "DELETE",
       [](FaultyVfs::Faults& f, const std::string&) {
         f.writes_before_failing = 0;
         f.write_error = SQLITE_FULL;
       },
       State::read_only, true, "the disk is full", nullptr},
      {"a sync fails", "DELETE", [](FaultyVfs::Faults& f, const std::string&) { f.fail_syncs = true; }, State::read_only, true,
       "the disk reported an error", nullptr},
      {"the file may only be read", "WAL", [](FaultyVfs::Faults& f, const std::string&) { f.main_read_only = true; },
       State::read_only, true, "the file or its folder is read-only", nullptr},
      {"nobody may open the file", "WAL", [](FaultyVfs::Faults& f, const std::string&) { f.refuse_main_open = true; },
       State::memory, false, "the file cannot be opened", nullptr},
      {"a directory has the log's name", "WAL",
       [](FaultyVfs::Faults&, const std::string& path) { fs::create_directory(path + "-wal"); }, State::read_only, true,
       "the file cannot be opened", [](const std::string& path) { fs::remove(path + "-wal"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("preferences.sqlite");
    run_sql(path, std::string("PRAGMA journal_mode=") + c.journal + ";" + prefs_table() + kRows);
    const std::string before = file_bytes(path);
    FaultyVfs::Faults& faults = FaultyVfs::install();
    c.arm(faults, path);
    {
      Logged logged;
      Preferences p(path, &logged.log, faulty_taking_all());
      EXPECT_EQ(p.state(), c.want);
      EXPECT_FALSE(p.persistent());
      EXPECT_EQ(p.problem().rfind(c.problem, 0), 0u) << p.problem();
      EXPECT_FALSE(p.set_aside_path().has_value());
      EXPECT_TRUE(p.untold_set_asides().empty());
      EXPECT_EQ(p.get_int("clips_1_length", -7), c.readable ? 2 : -7);
      EXPECT_EQ(p.get_string("clips_1_name_1"), c.readable ? "こんにちは" : "");
      EXPECT_TRUE(logged.has(path, "the file is left as it is"));
      if (c.want == State::read_only) {
        EXPECT_FALSE(p.transaction([&] { return p.set_int("clips_1_length", 5); }));
        EXPECT_EQ(p.get_int("clips_1_length"), 2);
      }
    }
    EXPECT_TRUE(file_bytes(path) == before) << "the file is untouched";
    // (SQLite itself may add the log and its index beside a file it read.)
    for (const std::string& name : names_in(dir.path)) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;

    FaultyVfs::install();
    if (c.mend) c.mend(path);
    Preferences again(path, nullptr, faulty());
    EXPECT_EQ(again.state(), State::kept);
    EXPECT_EQ(again.get_int("clips_1_length"), 2);
    EXPECT_EQ(again.get_string("clips_1_name_1"), "こんにちは");
  }
}

// A write that fails after a good start fails that transaction only: the file stays, keeps what
// was committed, and the next write lands.
TEST(StoreFaults, AFailedWriteLaterIsNotDamage) {
  for (int error : {SQLITE_IOERR_WRITE, SQLITE_FULL}) {
    SCOPED_TRACE(error);
    TempDir dir;
    const std::string path = dir.file("preferences.sqlite");
    FaultyVfs::Faults& faults = FaultyVfs::install();
    Preferences p(path, nullptr, faulty());
    ASSERT_EQ(p.state(), State::kept);
    ASSERT_TRUE(p.transaction([&] { return p.set_int("a", 1); }));
    faults.writes_before_failing = faults.writes_seen;
    faults.write_error = error;
    EXPECT_FALSE(p.transaction([&] { return p.set_int("a", 2) && p.set_string("t", std::string(9000, 'x')); }));
    faults.writes_before_failing = -1;
    EXPECT_EQ(p.get_int("a"), 1);
    EXPECT_FALSE(p.has("t"));
    EXPECT_FALSE(p.set_aside_path().has_value());
    EXPECT_EQ(p.state(), State::kept);
    EXPECT_TRUE(p.transaction([&] { return p.set_int("a", 3); }));
    EXPECT_EQ(p.get_int("a"), 3);
    EXPECT_EQ(names_in(dir.path),
              (std::vector<std::string>{"preferences.sqlite", "preferences.sqlite-shm", "preferences.sqlite-wal"}));
  }
}

// Every kind of damage: the file goes aside byte for byte, a fresh store starts at the path,
// what reads comes across, the user is to be told where the file went.
TEST(StoreFaults, DamageIsSetAsideAndWhatReadsIsRescued) {
  std::string garbage(8192, '\0');
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919) % 251);
  const std::string table = prefs_table();
  struct Case {
    const char* what;
    std::function<void(const std::string& path)> make;
    int rescued_length;   // clips_1_length in the fresh store (0: nothing came across)
    const char* reason;   // part of the logged reason
  };
  const Case cases[] = {
      {"not a database", [&](const std::string& p) { vantorel::testing::write_bytes(p, garbage); }, 0, "file is not a database"},
      {"plain text", [](const std::string& p) { vantorel::testing::write_bytes(p, "this is not a database\n"); }, 0,
       "not a database"},
      {"an index out of step with its table",
       [&](const std::string& p) {
         run_sql(p, "PRAGMA journal_mode=DELETE;" + table + kRows + "INSERT INTO prefs VALUES ('zz_last', 0, 9, NULL);");
         vantorel::testing::spoil_index_entry(p, "zz_last");
         ASSERT_EQ(query_text(p, "PRAGMA quick_check"), "ok") << "a fault the quick check misses";
       },
       2, "integrity check failed"},
      {"a table tree that leads round to itself",
       [&](const std::string& p) {
         std::string rows = "PRAGMA journal_mode=DELETE;" + table + kRows;
         for (int i = 0; i < 400; ++i)
           rows += "INSERT INTO prefs VALUES ('filler_" + std::to_string(1000 + i) + "', 1, NULL, '" + std::string(40, 'v') + "');";
         run_sql(p, rows);
         vantorel::testing::loop_table_root(p, "prefs");
       },
       2, "malformed"},
      {"prefs is a view",
       [&](const std::string& p) {
         run_sql(p,
                 "CREATE TABLE old_prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT);"
                 "INSERT INTO old_prefs VALUES ('clips_1_length', 0, 2, NULL);"
                 "CREATE VIEW prefs AS SELECT * FROM old_prefs;");
       },
       2, "prefs is a view"},
      {"prefs has another column",
       [](const std::string& p) {
         run_sql(p,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT,"
                 " owner TEXT NOT NULL DEFAULT 'x');" +
                     kRows);
       },
       2, "columns key, kind, int_value, text_value, owner"},
      {"prefs has no primary key",
       [](const std::string& p) {
         run_sql(p, "CREATE TABLE prefs (key TEXT NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, text_value TEXT);" + kRows);
       },
       2, "key is not the primary key"},
      {"a CHECK refuses text rows",
       [](const std::string& p) {
         run_sql(p,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL CHECK (kind = 0), int_value INTEGER,"
                 " text_value TEXT); INSERT INTO prefs VALUES ('clips_1_length', 0, 2, NULL);");
       },
       2, "CHECK constraint failed"},
      {"a trigger refuses every insert",
       [&](const std::string& p) {
         run_sql(p, table + kRows + "CREATE TRIGGER no_more BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'read only'); END;");
       },
       2, "read only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("preferences.sqlite");
    c.make(path);
    const std::string before = file_bytes(path);
    FaultyVfs::install();
    Logged logged;
    Preferences p(path, &logged.log, faulty_taking_all());
    ASSERT_TRUE(p.set_aside_path().has_value());
    const std::string aside = *p.set_aside_path();
    EXPECT_EQ(fs::path(aside).parent_path(), dir.path);
    EXPECT_EQ(fs::path(aside).filename().string().rfind("preferences.sqlite.damaged-", 0), 0u) << aside;
    EXPECT_TRUE(file_bytes(aside) == before) << "the damaged file is kept byte for byte";
    EXPECT_FALSE(held_open(aside)) << "the store let go of the file it set aside";
    EXPECT_EQ(p.state(), State::kept);
    EXPECT_TRUE(p.problem().empty());
    EXPECT_EQ(p.get_int("clips_1_length"), c.rescued_length);
    EXPECT_EQ(p.untold_set_asides(), std::vector<std::string>{aside});
    EXPECT_TRUE(logged.has(path, aside));
    EXPECT_TRUE(logged.has(c.reason)) << "the log says what is wrong";
    EXPECT_TRUE(p.transaction([&] { return p.set_int("clips_2_length", 4) && p.set_string("clips_2_text_1", "まだ"); }))
        << "the fresh store takes saves";
    EXPECT_EQ(p.get_string("clips_2_text_1"), "まだ");
  }
}

// Never silently forgotten: each start names the set-aside file until the user has been told,
// and a damaged file that no note speaks of (left by an older build) is news as well.
TEST(StoreFaults, ASetAsideFileIsToldUntilTheUserHasSeenIt) {
  TempDir dir;
  const std::string path = dir.file("preferences.sqlite");
  vantorel::testing::write_bytes(path, "not a store at all\n");
  std::string aside;
  {
    Preferences p(path, nullptr);
    ASSERT_TRUE(p.set_aside_path().has_value());
    aside = *p.set_aside_path();
  }  // closed (or killed) before anyone looked
  {
    Preferences p(path, nullptr);
    EXPECT_FALSE(p.set_aside_path().has_value()) << "the fresh store itself is sound";
    EXPECT_EQ(p.untold_set_asides(), std::vector<std::string>{aside});
    p.mark_set_asides_told();
    EXPECT_TRUE(p.untold_set_asides().empty());
  }
  {
    Preferences p(path, nullptr);
    EXPECT_TRUE(p.untold_set_asides().empty());
  }
  const std::string older = dir.file("preferences.sqlite.damaged-1766000000");
  vantorel::testing::write_bytes(older, "an older build's set-aside file");
  vantorel::testing::write_bytes(older + "-wal", "its log");
  {
    Preferences p(path, nullptr);
    EXPECT_EQ(p.untold_set_asides(), std::vector<std::string>{older});
    p.mark_set_asides_told();
  }
  Preferences p(path, nullptr);
  EXPECT_TRUE(p.untold_set_asides().empty());
  EXPECT_EQ(file_bytes(older), "an older build's set-aside file");
}

// A damaged file's write-ahead log goes aside with it, so nothing of it plays back into the
// fresh store.
TEST(StoreFaults, TheLogGoesAsideWithItsFile) {
  TempDir dir;
  const std::string path = dir.file("preferences.sqlite");
  const std::string damaged(8192, '\x3c');  // a few pages of junk (SQLite drops the log of an empty file)
  vantorel::testing::write_bytes(path, damaged);
  vantorel::testing::write_bytes(path + "-wal", "its log");
  Preferences p(path, nullptr);
  ASSERT_TRUE(p.set_aside_path().has_value());
  EXPECT_TRUE(file_bytes(*p.set_aside_path()) == damaged);
  EXPECT_EQ(file_bytes(*p.set_aside_path() + "-wal"), "its log");
  EXPECT_NE(file_bytes(path + "-wal"), "its log");
  EXPECT_EQ(p.state(), State::kept);
}

// A store killed with commits still in its log, then damaged on disk: it goes aside with its
// log exactly as found (nothing folded in on the way), and the rows that read, the last
// commit's among them, come across.
TEST(StoreFaults, AKilledStoreGoesAsideWithItsLogUntouched) {
  TempDir dir;
  const std::string live = dir.file("live.sqlite"), path = dir.file("preferences.sqlite");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(live.c_str(), &db), SQLITE_OK);
  std::string sql = std::string("PRAGMA journal_mode=WAL;") + prefs_table() + "BEGIN;";
  for (int i = 0; i < 60; ++i)
    sql += "INSERT INTO prefs VALUES ('early_" + std::to_string(i) + "', 1, NULL, 'EARLY" + std::to_string(i) +
           std::string(400, 'e') + "');";
  sql += "COMMIT; PRAGMA wal_checkpoint(TRUNCATE); INSERT INTO prefs VALUES ('late', 0, 77, NULL);";
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  // The process dies here: its files as they lie.
  fs::copy_file(live, path);
  fs::copy_file(live + "-wal", path + "-wal");
  sqlite3_close(db);
  vantorel::testing::spoil_page_holding(path, "EARLY30");
  const std::string main_bytes = file_bytes(path), log_bytes = file_bytes(path + "-wal");
  ASSERT_GT(log_bytes.size(), 0u);

  Preferences p(path, nullptr, Preferences::Options{"", [](const Preferences::Salvage& s) { return s.entries(); }});
  ASSERT_TRUE(p.set_aside_path().has_value());
  EXPECT_TRUE(file_bytes(*p.set_aside_path()) == main_bytes) << "not a byte folded in";
  EXPECT_TRUE(file_bytes(*p.set_aside_path() + "-wal") == log_bytes);
  EXPECT_EQ(p.get_int("late"), 77) << "the last commit, read from the log";
  EXPECT_EQ(p.get_string("early_0").substr(0, 6), "EARLY0");
  EXPECT_FALSE(p.has("early_30")) << "the spoiled page's rows do not come across";
}

// A second damaged start never renames over the first set-aside file.
TEST(StoreFaults, SetAsideFilesNeverReplaceEachOther) {
  TempDir dir;
  const std::string path = dir.file("preferences.sqlite");
  std::vector<std::string> asides;
  for (const char* bytes : {"first damaged file", "second damaged file", "third damaged file"}) {
    vantorel::testing::write_bytes(path, bytes);
    Preferences p(path, nullptr);
    ASSERT_TRUE(p.set_aside_path().has_value());
    asides.push_back(*p.set_aside_path());
  }
  EXPECT_EQ(file_bytes(asides[0]), "first damaged file");
  EXPECT_EQ(file_bytes(asides[1]), "second damaged file");
  EXPECT_EQ(file_bytes(asides[2]), "third damaged file");
  Preferences p(path, nullptr);
  EXPECT_EQ(p.untold_set_asides(), asides);
}

// No usable place at all (the folder is a file, the path a dangling link): a store in memory
// that says why, and the path left as it was.
TEST(StoreFaults, NoPlaceForAFileGivesAStoreInMemory) {
  TempDir dir;
  vantorel::testing::write_bytes(dir.file("plain-file"), "x");
  fs::create_symlink(dir.file("gone/away.sqlite"), dir.file("dangling.sqlite"));
  for (const std::string& path : {dir.file("plain-file/preferences.sqlite"), dir.file("dangling.sqlite")}) {
    SCOPED_TRACE(path);
    Logged logged;
    Preferences p(path, &logged.log);
    EXPECT_EQ(p.state(), State::memory);
    EXPECT_FALSE(p.persistent());
    EXPECT_FALSE(p.problem().empty());
    EXPECT_FALSE(p.set_aside_path().has_value());
    EXPECT_TRUE(logged.has("nothing will be kept"));
  }
  EXPECT_EQ(names_in(dir.path), (std::vector<std::string>{"dangling.sqlite", "plain-file"}));
  EXPECT_TRUE(fs::is_symlink(dir.file("dangling.sqlite")));
}

}  // namespace
}  // namespace vantorel::scene::testing

namespace vantorel::scene::testing {
namespace {

// Damage that appears while the app runs (a page spoiled under it) shows on the next write:
// the file goes aside with what was in it, a fresh store starts with the rows that read, and
// the write that met the damage lands there.
TEST(StoreFaults, DamageMetByAWriteSetsTheFileAsideAndTheWriteLands) {
  TempDir dir;
  const std::string path = dir.file("preferences.sqlite");
  Logged logged;
  Preferences p(path, &logged.log, Preferences::Options{"", [](const Preferences::Salvage& s) { return s.entries(); }});
  ASSERT_TRUE(p.transaction([&] {
    for (int i = 0; i < 200; ++i)
      if (!p.set_string("clips_1_text_" + std::to_string(i), "line " + std::to_string(i))) return false;
    return p.set_int("clips_1_length", 200);
  }));
  // Another program folds the log into the file, the index page is spoiled on disk, and a write
  // of that program makes our connection read the file afresh.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string root = query_text(path, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
  const std::size_t page = std::stoul(query_text(path, "PRAGMA page_size"));
  ASSERT_FALSE(root.empty());
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff((std::stoul(root) - 1) * page));
    std::string junk(page, '\x5a');
    f.write(junk.data(), std::streamsize(junk.size()));
  }
  ASSERT_EQ(sqlite3_exec(other, "INSERT INTO set_aside (path, told) VALUES ('elsewhere', 1)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);

  EXPECT_TRUE(p.transaction([&] { return p.set_int("clips_2_length", 3); })) << "the write lands in the fresh store";
  ASSERT_TRUE(p.set_aside_path().has_value());
  EXPECT_TRUE(fs::is_regular_file(*p.set_aside_path()));
  EXPECT_EQ(p.state(), State::kept);
  EXPECT_EQ(p.get_int("clips_2_length"), 3);
  EXPECT_EQ(p.get_int("clips_1_length"), 200) << "rescued from the table, past the broken index";
  EXPECT_EQ(p.get_string("clips_1_text_137"), "line 137");
  EXPECT_EQ(p.untold_set_asides(), std::vector<std::string>{*p.set_aside_path()});
  EXPECT_TRUE(logged.has(path, *p.set_aside_path()));
}

}  // namespace
}  // namespace vantorel::scene::testing
