// The editor on a store in trouble: a save that cannot be kept fails visibly and keeps the
// reward, the editor says so at start, and a damaged store gives back the slots that read whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "scene/toast.h"
#include "support/faulty_vfs.h"
#include "support/saving_fixture.h"
#include "support/store_files.h"

namespace vantorel::testing {
namespace {

namespace fs = std::filesystem;

bool shown(scene::Engine& e, const std::string& text) {
  for (auto& t : scene::Toasts::of(e).history())
    if (t == text) return true;
  return false;
}

// A store in memory (the path is a dangling link, the data folder is a file, a folder has the
// file's name) or read-only (a directory has the log's name): the editor says at start that saves cannot be kept, and a paid
// save fails visibly, keeps its reward and leaves the path as it was.
TEST(StoreTrouble, ASaveThatCannotBeKeptFailsVisibly) {
  struct Case {
    const char* what;
    const char* lang;
    std::function<void(const std::string& dir)> make;
    const char* first_notice;
    const char* reason;
    const char* failed_text;
    const char* failed_notice;
    std::function<bool(const std::string& dir)> left_as_it_was;
  };
  const Case cases[] = {
      {"a dangling link", "en",
       [](const std::string& dir) { fs::create_symlink(dir + "/gone/preferences.sqlite", dir + "/preferences.sqlite"); },
       "Saves cannot be kept: the save file cannot be opened", "Reason: the file cannot be opened", "Saving failed",
       "Saving failed: this save cannot be kept",
       [](const std::string& dir) {
         return fs::is_symlink(dir + "/preferences.sqlite") && !fs::exists(dir + "/gone");
       }},
      {"the data folder is a file", "en",
       [](const std::string& dir) {
         fs::remove(dir);
         write_bytes(dir, "not a folder");
       },
       "Saves cannot be kept: the save file cannot be opened", "Reason: the file cannot be opened", "Saving failed",
       "Saving failed: this save cannot be kept",
       [](const std::string& dir) { return fs::is_regular_file(dir) && file_bytes(dir) == "not a folder"; }},
      {"a folder named like the file", "en", [](const std::string& dir) { fs::create_directory(dir + "/preferences.sqlite"); },
       "Saves cannot be kept: the save file cannot be opened", "Reason: a folder or a device has the file's name",
       "Saving failed", "Saving failed: this save cannot be kept",
       [](const std::string& dir) {
         return fs::is_directory(dir + "/preferences.sqlite") && fs::is_empty(dir + "/preferences.sqlite");
       }},
      {"a folder named like the file", "ja", [](const std::string& dir) { fs::create_directory(dir + "/preferences.sqlite"); },
       "セーブできません：セーブファイルを開けません", "原因：フォルダーなどがファイルの名前を使っています", "セーブに失敗しました",
       "セーブに失敗しました：このセーブは残せません",
       [](const std::string& dir) {
         return fs::is_directory(dir + "/preferences.sqlite") && fs::is_empty(dir + "/preferences.sqlite");
       }},
      {"a directory named like the log", "ja",
       [](const std::string& dir) {
         run_sql(dir + "/preferences.sqlite", std::string("PRAGMA journal_mode=WAL;") + prefs_table() +
                                                   "INSERT INTO prefs VALUES ('clips_1_length', 0, 1, NULL);");
         fs::create_directory(dir + "/preferences.sqlite-wal");
       },
       "セーブできません：セーブファイルに書き込めません", "原因：ファイルを開けません", "セーブに失敗しました",
       "セーブに失敗しました：このセーブは残せません",
       [](const std::string& dir) {
         return fs::is_regular_file(dir + "/preferences.sqlite") && fs::is_directory(dir + "/preferences.sqlite-wal");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppFixture::Config config;
    config.lang = c.lang;
    config.before_start = c.make;
    SavingApp app(config);
    EXPECT_FALSE(app.prefs().persistent());
    EXPECT_TRUE(shown(app.engine(), c.first_notice));
    EXPECT_TRUE(shown(app.engine(), app.store_path()));
    EXPECT_TRUE(shown(app.engine(), c.reason));
    const std::string before = fs::is_regular_file(app.store_path()) ? file_bytes(app.store_path()) : "";

    sample_movie(4, 2).make_current(app.engine());
    // With a reward to spend, and without one: no ad is asked for a save that cannot be kept.
    for (int reward : {1, 0}) {
      SCOPED_TRACE("rewards: " + std::to_string(reward));
      app.broker().Reward_point = reward;
      if (!app.on_screen("SaveWin")) app.press("SaveButton");
      app.press("S1Bt1");
      EXPECT_EQ(app.broker().Reward_point, reward) << "the reward is kept";
      EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), c.failed_text);
      EXPECT_EQ(scene::Toasts::of(app.engine()).visible().back(), c.failed_notice);
      EXPECT_FLOAT_EQ(app.y("RewardWin"), -1300) << "the reward window stays shut";
      EXPECT_TRUE(app.log_has("slot 1 not saved"));
      app.wait(3.5);
    }
    EXPECT_TRUE(app.prefs().get_int("clips_1_length", 0) != 4) << "nothing claims the new movie";
    if (!before.empty()) {
      EXPECT_TRUE(file_bytes(app.store_path()) == before);
    }
    EXPECT_TRUE(c.left_as_it_was(app.data_dir())) << "the path is left as it was";
  }
}

// A damaged page in slot 1's rows: the store is set aside, slot 2 (every frame readable) comes
// across whole and loads as it was saved, slot 1 does not come across in part, and the editor
// names the set-aside file and the rescued slot.
TEST(StoreTrouble, ADamagedStoreGivesBackTheSlotsThatReadWhole) {
  Movie damaged = sample_movie(3, 1), whole = sample_movie(3, 7);
  // Long, unique speech lines put slot 1's first frame on pages of its own.
  for (std::size_t i = 0; i < damaged.size(); ++i) damaged.text[i] = "SLOT1-FRAME" + std::to_string(i) + std::string(1500, 'a');
  std::string bytes;
  {
    SavingApp first;
    damaged.make_current(first.engine());
    first.save().SaveClick(1);
    whole.make_current(first.engine());
    first.save().SaveClick(2);
    first.engine().set_preferences(nullptr);  // closed: the log is folded into the file
    bytes = file_bytes(first.store_path());
  }
  AppFixture::Config config;
  config.before_start = [&](const std::string& dir) {
    write_bytes(dir + "/preferences.sqlite", bytes);
    spoil_page_holding(dir + "/preferences.sqlite", "SLOT1-FRAME0");
  };
  SavingApp app(config);
  ASSERT_TRUE(app.prefs().set_aside_path().has_value());
  const std::string aside = *app.prefs().set_aside_path();
  EXPECT_TRUE(fs::is_regular_file(aside));
  EXPECT_TRUE(shown(app.engine(), "A damaged save file was set aside; a fresh one was started"));
  EXPECT_TRUE(shown(app.engine(), aside));
  EXPECT_TRUE(shown(app.engine(), "Movies rescued: data2"));
  StoreRows rows = app.store();
  EXPECT_EQ(rows.count("clips_1_length"), 0u);
  for (auto& [key, v] : rows) EXPECT_NE(key.rfind("clips_1_", 0), 0u) << key << ": nothing of slot 1 comes across";
  app.load_slot(2);
  EXPECT_EQ(Movie::current(app.engine()), whole);
  EXPECT_TRUE(app.prefs().persistent());
  EXPECT_TRUE(app.prefs().untold_set_asides().empty()) << "told once, in the editor";
}

// Damage that a save runs into while the editor is open (the primary-key index spoiled on disk
// under it): the save still lands, in a fresh store, and spends its reward; the editor names the
// set-aside file and the slot that came across from it, not the one just saved.
TEST(StoreTrouble, DamageFoundByASaveIsToldAndTheSaveLands) {
  Movie earlier = sample_movie(3, 2), now = sample_movie(4, 5);
  SavingApp app;
  earlier.make_current(app.engine());
  app.save().SaveClick(2);
  ASSERT_EQ(app.prefs().get_int("clips_2_length"), 3);
  const std::string path = app.store_path();
  // Another program folds the log into the file; the index page is then spoiled on disk, and a
  // write of that program makes the editor's connection read the file afresh.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string root = query_text(path, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'");
  const std::size_t page = std::stoul(query_text(path, "PRAGMA page_size"));
  ASSERT_FALSE(root.empty());
  {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff((std::stoul(root) - 1) * page));
    const std::string junk(page, '\x5a');
    f.write(junk.data(), std::streamsize(junk.size()));
  }
  ASSERT_EQ(sqlite3_exec(other, "INSERT INTO set_aside (path, told) VALUES ('elsewhere', 1)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);

  now.make_current(app.engine());
  app.broker().Reward_point = 1;
  app.press("SaveButton");
  app.press("S1Bt1");
  EXPECT_EQ(app.broker().Reward_point, 0) << "a save that landed spends its reward";
  EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), "Saved to data1");
  ASSERT_TRUE(app.prefs().set_aside_path().has_value());
  const std::string aside = *app.prefs().set_aside_path();
  EXPECT_TRUE(fs::is_regular_file(aside));
  EXPECT_TRUE(shown(app.engine(), "A damaged save file was set aside; a fresh one was started"));
  EXPECT_TRUE(shown(app.engine(), aside));
  EXPECT_TRUE(shown(app.engine(), "Movies rescued: data2"));
  EXPECT_TRUE(app.prefs().persistent());
  app.load_slot(1);
  EXPECT_EQ(Movie::current(app.engine()), now);
  app.load_slot(2);
  EXPECT_EQ(Movie::current(app.engine()), earlier);
}

// The disk fills up (or fails) while the editor is open, under the app's own store: a paid save
// fails visibly and keeps its reward, the file is not set aside and keeps the slot's old movie,
// and once writes land again the kept reward pays for the save.
TEST(StoreTrouble, ADiskThatFailsMidRunFailsTheSaveAndKeepsTheFile) {
  struct Default {
    Default() { FaultyVfs::make_default(true); }
    ~Default() { FaultyVfs::make_default(false); }
  } faulty_everywhere;
  for (int error : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
    SCOPED_TRACE(error);
    FaultyVfs::Faults& faults = FaultyVfs::install();
    Movie old_movie = sample_movie(5, 1), new_movie = sample_movie(7, 4);
    SavingApp app;
    ASSERT_TRUE(app.prefs().persistent());
    old_movie.make_current(app.engine());
    app.save().SaveClick(1);
    app.wait(1.1);
    const StoreRows before = app.store();

    faults.writes_before_failing = faults.writes_seen;
    faults.write_error = error;
    new_movie.make_current(app.engine());
    app.broker().Reward_point = 1;
    app.press("SaveButton");
    app.press("S1Bt1");
    app.press("OverwriteWin/OverwriteYes");  // slot 1 holds the old movie
    EXPECT_EQ(app.broker().Reward_point, 1);
    EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), "Saving failed");
    EXPECT_TRUE(app.log_has("saving slot 1 failed"));
    EXPECT_FALSE(app.prefs().set_aside_path().has_value()) << "a full or failing disk is not damage";
    EXPECT_TRUE(app.prefs().untold_set_asides().empty());
    for (auto& e : fs::directory_iterator(app.data_dir()))
      EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();
    EXPECT_EQ(app.store(), before);

    faults.writes_before_failing = -1;
    app.wait(3.5);
    app.press("S1Bt1");
    app.press("OverwriteWin/OverwriteYes");
    EXPECT_EQ(app.broker().Reward_point, 0);
    EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), "Saved to data1");
    app.load_slot(1);
    EXPECT_EQ(Movie::current(app.engine()), new_movie);
  }
}

}  // namespace
}  // namespace vantorel::testing
