// A save the editor reports as done is in the store's main file: after a crash, a flipped bit
// anywhere in the write-ahead log costs no saved slot. While another program holds the log, a
// save cannot get there and is not reported as done.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <random>

#include "storage/slots.h"
#include "support/saving_fixture.h"
#include "support/store_files.h"

namespace vantorel::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kWalHeader = 32, kFrameHeader = 24, kPage = 4096;

struct Copy {
  fs::path dir;
  Copy() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vantorel-log-damage-" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  ~Copy() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Slot `slot` of the store at `path` as a fresh start opens it holds exactly `m`.
void expect_slot(const std::string& path, int slot, const Movie& m) {
  scene::Preferences::Options o;
  o.rescue = storage::rescue_whole_slots;
  scene::Preferences p(path, nullptr, o);
  const std::string s = std::to_string(slot);
  ASSERT_EQ(p.get_int("clips_" + s + "_length", -1), int(m.size()));
  EXPECT_EQ(p.get_int("bgm_" + s + "_num_0", -1), m.bgm);
  for (std::size_t k = 1; k <= m.size(); ++k) {
    const std::string f = "_" + std::to_string(k);
    EXPECT_EQ(p.get_int("clips_" + s + "_num" + f, -1), m.num[k - 1]) << "frame " << k;
    EXPECT_EQ(p.get_string("clips_" + s + "_name" + f, "?"), m.name[k - 1].value_or("")) << "frame " << k;
    EXPECT_EQ(p.get_string("clips_" + s + "_text" + f, "?"), m.text[k - 1].value_or("")) << "frame " << k;
    EXPECT_EQ(p.get_int("clips_" + s + "_rcx" + f, -99), m.rcx[k - 1]) << "frame " << k;
  }
}

// Saved to slot 1, then edited on (the working copy follows every edit): the files as a kill
// leaves them, with one bit flipped in each page of the log in turn, still give back slot 1.
TEST(LogDamage, ASavedSlotSurvivesAFlippedBitInTheLogAfterACrash) {
  const Movie saved = sample_movie(12, 5);
  SavingApp app;
  saved.make_current(app.engine());
  ASSERT_TRUE(app.save().SaveOn_1(1));
  // Edits after the save: the log holds pages again, the slot's rows among them.
  for (int row : {5, 74, 6, 409}) app.add(row, 'L');
  const std::string wal = file_bytes(app.store_path() + "-wal");
  ASSERT_GT(wal.size(), kWalHeader + kFrameHeader + kPage) << "the edits are in the log";
  const std::size_t frames = (wal.size() - kWalHeader) / (kFrameHeader + kPage);
  const std::string main = file_bytes(app.store_path());
  for (std::size_t frame = 0; frame < frames; ++frame) {
    SCOPED_TRACE("log page " + std::to_string(frame + 1) + " of " + std::to_string(frames));
    Copy c;
    const std::string path = (c.dir / "preferences.sqlite").string();
    write_bytes(path, main);
    std::string damaged = wal;
    damaged[kWalHeader + frame * (kFrameHeader + kPage) + kFrameHeader + 100] ^= 0x10;
    write_bytes(path + "-wal", damaged);
    expect_slot(path, 1, saved);
  }
}

// A reader keeps the log from being emptied: the save waits for it, then says it failed, keeps
// the reward and claims nothing; once the reader is gone the same press saves into the main file.
TEST(LogDamage, ASaveIsNotReportedDoneWhileAReaderHoldsTheLog) {
  SavingApp app;
  sample_movie(3, 1).make_current(app.engine());
  app.save().SaveClick(2);  // the store has rows for the reader to read
  const Movie movie = sample_movie(5, 4);
  movie.make_current(app.engine());
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(app.store_path().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM prefs;", nullptr, nullptr, nullptr), SQLITE_OK);

  app.broker().Reward_point = 1;
  app.press("SaveButton");
  app.press("S1Bt1");
  EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), "Saving failed");
  EXPECT_EQ(app.broker().Reward_point, 1) << "the reward is kept";
  EXPECT_TRUE(app.log_has("slot 1 is written but not yet in the main file"));
  EXPECT_EQ(app.engine().platform().window_title().find("saved in data1"), std::string::npos);
  {
    Copy c;
    const std::string path = (c.dir / "preferences.sqlite").string();
    write_bytes(path, file_bytes(app.store_path()));
    EXPECT_EQ(read_store_file(path).count("clips_1_length"), 0u) << "the main file alone does not have it";
  }

  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  app.wait(3.5);
  app.press("S1Bt1");
  // The failed save's rows stand in the log: the slot holds a movie, so the save asks first.
  app.press("OverwriteWin/OverwriteYes");
  EXPECT_EQ(app.text("NowSaveLog/NowSaveTxt"), "Saved to data1");
  EXPECT_EQ(app.broker().Reward_point, 0);
  EXPECT_EQ(fs::file_size(app.store_path() + "-wal"), 0u) << "the log is empty";
  Copy c;
  const std::string path = (c.dir / "preferences.sqlite").string();
  write_bytes(path, file_bytes(app.store_path()));
  expect_slot(path, 1, movie);
}

}  // namespace
}  // namespace vantorel::testing
