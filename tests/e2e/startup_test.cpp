// The program as a person starts it: the language it picks from the locale and --lang, and a
// store that was damaged before the start (the file kept aside, the user told, the app running).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include <nlohmann/json.hpp>

#include "process.h"

namespace {

namespace fs = std::filesystem;
using vantorel::testing::Process;
using vantorel::testing::read_text;
using namespace std::chrono_literals;

// Starts the built program as child processes with a script that enters the editor, then judges
// each run by its exit status and the files that caught its output and errors. One test varies the
// locale variables and flags and reads the language from the JSON dump; the other plants a damaged
// preferences.sqlite and checks the kept copy and the messages. Both launch their whole table of
// cases in one loop and wait in a second, so the case index in each file name ties a run to its
// expectations. The environment is set in this process, so it must be ready before a Process is
// built.
fs::path fresh_dir(const std::string& what) {
  std::random_device rd;
  fs::path d = fs::temp_directory_path() / ("vantorel-" + what + "-" + std::to_string(rd()));
  fs::create_directories(d);
  return d;
}

// The environment of the programs started next: only the locale variables given are set.
void set_locale(const std::vector<std::pair<const char*, const char*>>& vars) {
  // Clearing all four first keeps the caller's own locale, or the previous case's, from leaking
  // in; the case with no variables depends on it.
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) ::unsetenv(v);
  for (auto& [k, v] : vars) ::setenv(k, v, 1);
}

// Into the editor, then the state as JSON on standard output.
constexpr const char* kEnterEditor = "frames 2\nclick StartBut\nframes 3\nexpect-scene SelectMovie\ndump -\n";

// The text of the label at .../OBJECT/CHILD in a state dump.
std::string label_text(const nlohmann::json& dump, const std::string& object, const std::string& child) {
  // The leading slash makes OBJECT match as a whole path part: "/PlayButton/Text" does not match a
  // path ending in "OldPlayButton/Text".
  const std::string tail = "/" + object + "/" + child;
  for (auto& o : dump["objects"]) {
    const std::string path = o.value("path", "");
    // The length test must come first, since the unsigned subtraction would wrap on a path shorter
    // than the tail. An object that matches but has no text is passed over and the search goes on.
    if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0 && o.contains("text"))
      return o["text"];
  }
  // A marker instead of an empty string, so that a failed comparison prints which label was
  // missing.
  return "<no label at " + tail + ">";
}

struct LangCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> env;
  std::vector<std::string> flags;
  const char* lang_now;  // what LangChange reads
  const char* play;      // the play button's text
};

TEST(Language, FromTheLocaleUnlessTheFlagSaysOtherwise) {
  const LangCase cases[] = {
      {"Japanese locale", {{"LANG", "ja_JP.UTF-8"}}, {}, "Japanese", "再生"},
      {"English locale", {{"LANG", "en_US.UTF-8"}}, {}, "English", "play"},
      {"French locale", {{"LANG", "fr_FR.UTF-8"}}, {}, "Other", "play"},
      {"the C locale", {{"LANG", "C"}}, {}, "English", "play"},
      {"the C locale in UTF-8", {{"LANG", "C.UTF-8"}}, {}, "English", "play"},
      {"no locale at all", {}, {}, "English", "play"},
      {"LC_ALL before LANG", {{"LC_ALL", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, {}, "Japanese", "再生"},
      {"LC_ALL English before a Japanese LANG", {{"LC_ALL", "en_GB.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, {}, "English", "play"},
      {"LC_MESSAGES before LANG", {{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, {}, "Japanese", "再生"},
      {"--lang en over a Japanese locale", {{"LANG", "ja_JP.UTF-8"}}, {"--lang", "en"}, "English", "play"},
      {"--lang ja over an English locale", {{"LANG", "en_US.UTF-8"}}, {"--lang", "ja"}, "Japanese", "再生"},
      {"--lang de", {{"LANG", "ja_JP.UTF-8"}}, {"--lang", "de"}, "Other", "play"},
  };
  const fs::path dir = fresh_dir("lang");
  std::ofstream(dir / "s.txt") << kEnterEditor;
  // All at once: each is a whole start of the program.
  std::vector<std::unique_ptr<Process>> runs;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    set_locale(cases[i].env);
    // A data directory for each run ("data0", "data1" and so on) keeps programs that run at the
    // same time from sharing a store.
    std::vector<std::string> args{"--headless", "--script", "s.txt", "--data-dir", "data" + std::to_string(i)};
    args.insert(args.end(), cases[i].flags.begin(), cases[i].flags.end());
    runs.push_back(std::make_unique<Process>(VANTOREL_BIN, args, dir, dir / ("out" + std::to_string(i)),
                                             dir / ("err" + std::to_string(i))));
  }
  // Leaves the four variables unset for whatever this process starts later; their earlier values
  // are not put back.
  set_locale({});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const LangCase& c = cases[i];
    SCOPED_TRACE(c.what);
    const int status = runs[i]->wait_exit(60s);
    const std::string err = read_text(dir / ("err" + std::to_string(i)));
    ASSERT_EQ(status, 0) << err;
    // With exceptions turned off, bad JSON gives a discarded value, so the next check can fail
    // with the program's error output.
    nlohmann::json d = nlohmann::json::parse(read_text(dir / ("out" + std::to_string(i))), nullptr, false);
    ASSERT_FALSE(d.is_discarded()) << err;
    EXPECT_EQ(d["LangChange"]["Lang_Now"], c.lang_now);
    // Checks that the choice reached a label. "Other" and "English" both expect "play", so only
    // Lang_Now above tells those two apart.
    EXPECT_EQ(label_text(d, "PlayButton", "Text"), c.play);
  }
  fs::remove_all(dir);
}

// A store of `rows` saved keys, written with SQLite as the app writes it.
void write_store(const fs::path& file, int rows) {
  // ASSERT_EQ returns from the function it stands in, so this helper has to stay void.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, int_value INTEGER, "
                         "text_value TEXT);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // One transaction around the inserts spares SQLite a separate commit to disk for each row.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int k = 1; k <= rows; ++k) {
    // The text is "line " and 40 equal letters: 'b' for k = 1, 'a' for k = 26. Key and text come
    // to about 60 bytes a row, so 400 rows hold some 24,000 bytes, well past the third 4096-byte
    // page that a case below overwrites.
    std::string sql = "INSERT INTO prefs VALUES ('clips_1_text_" + std::to_string(k) + "', 1, NULL, 'line " +
                      std::string(40, char('a' + k % 26)) + "');";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

std::string bytes_of(const fs::path& f) { return read_text(f); }

// The path given to make names a file that does not exist yet; make must leave it written and
// closed, because the test reads it back at once.
struct Damage {
  const char* what;
  std::function<void(const fs::path&)> make;  // makes data/preferences.sqlite damaged
  const char* lang;
  const char* notice;
};

TEST(DamagedStore, TheFileIsKeptAsideTheUserIsToldAndTheAppRuns) {
  const char* kEn = "A damaged save file was set aside; a fresh one was started";
  const char* kJa = "壊れたセーブファイルを別名で残し、新しいファイルで始めました";
  // Opening for both reading and writing keeps the existing content, where writing alone would
  // truncate it. The file must already exist, as this mode does not create one.
  auto overwrite = [](const fs::path& f, std::size_t at, std::size_t n, char with) {
    std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
    io.seekp(std::streamoff(at));
    io << std::string(n, with);
  };
  const Damage cases[] = {
      {"not a store at all", [](const fs::path& f) { std::ofstream(f) << "these are not the movies you saved\n"; }, "en", kEn},
      {"a page of a real store overwritten",
       [&](const fs::path& f) {
         write_store(f, 400);
         // Bytes 8192 to 12287 are replaced, while the header on the first page stays intact.
         overwrite(f, 2 * 4096, 4096, '\x55');  // the third page, one SQLite checks at open
       },
       "en", kEn},
      {"the header of a real store hit",
       [&](const fs::path& f) {
         write_store(f, 50);
         // An SQLite file begins with a fixed 16-byte signature; with it gone, the file no longer
         // counts as a database.
         overwrite(f, 0, 16, 'x');
       },
       "ja", kJa},
  };
  const fs::path dir = fresh_dir("damaged");
  std::ofstream(dir / "s.txt") << kEnterEditor;
  ::setenv("VANTOREL_LOG", "1", 1);
  std::vector<std::unique_ptr<Process>> runs;
  std::vector<std::string> damaged;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const fs::path data = dir / ("data" + std::to_string(i));
    fs::create_directories(data);
    cases[i].make(data / "preferences.sqlite");
    // Taken before the launch, since the program moves this file away as it starts.
    damaged.push_back(bytes_of(data / "preferences.sqlite"));
    // The data directory goes in as the full path, so the paths in the messages can be compared
    // with those built here.
    runs.push_back(std::make_unique<Process>(
        VANTOREL_BIN, std::vector<std::string>{"--headless", "--lang", cases[i].lang, "--script", "s.txt", "--data-dir", data.string()},
        dir, dir / ("out" + std::to_string(i)), dir / ("err" + std::to_string(i))));
  }
  ::unsetenv("VANTOREL_LOG");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Damage& c = cases[i];
    SCOPED_TRACE(c.what);
    const fs::path data = dir / ("data" + std::to_string(i));
    const int status = runs[i]->wait_exit(60s);
    const std::string err = read_text(dir / ("err" + std::to_string(i)));
    ASSERT_EQ(status, 0) << "the app starts on a damaged store: " << err;
    // The damaged file, byte for byte, beside a fresh store.
    std::vector<fs::path> aside;
    for (auto& e : fs::directory_iterator(data))
      if (e.path().filename().string().rfind("preferences.sqlite.damaged-", 0) == 0) aside.push_back(e.path());
    // Has to stop the test on failure, because aside[0] is used from here on.
    ASSERT_EQ(aside.size(), 1u) << "one damaged file set aside";
    EXPECT_EQ(bytes_of(aside[0]), damaged[i]) << "the damaged file is kept unchanged";
    ASSERT_TRUE(fs::exists(data / "preferences.sqlite"));
    // Shows only that a different file took the old name, not what it holds.
    EXPECT_NE(bytes_of(data / "preferences.sqlite"), damaged[i]);
    // Told on screen (every notice goes to the log too) and in the log with the file's place.
    EXPECT_NE(err.find(std::string("notice: ") + c.notice), std::string::npos) << err;
    EXPECT_NE(err.find("notice: " + aside[0].string()), std::string::npos) << "the set-aside file is named: " << err;
    // The match ends at the bracket, leaving the reason after it open, as the cases are damaged in
    // different ways.
    EXPECT_NE(err.find("preferences: " + (data / "preferences.sqlite").string() + " is damaged ("), std::string::npos) << err;
    EXPECT_NE(err.find("moved it to " + aside[0].string() + " and started a fresh store"), std::string::npos) << err;
  }
  fs::remove_all(dir);
}

}  // namespace
