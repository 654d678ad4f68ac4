// A save slot keeps the user's own music file under music_<N>_file; slots saved without one
// have no such key, and a slot never brings back a file its movie did not have.
#include <gtest/gtest.h>

#include <filesystem>

#include "media/audio_file.h"
#include "scene/toast.h"
#include "support/saving_fixture.h"

namespace vantorel {
namespace {

using editor::SelectBt;
using testing::SavingApp;
using testing::StoredValue;
namespace fs = std::filesystem;

StoredValue S(const std::string& s) { return {1, 0, s}; }

std::string write_tone(const fs::path& path) {
  std::vector<std::int16_t> s(4800 * 2, 1000);  // a tenth of a second
  std::string error;
  EXPECT_TRUE(media::write_audio_file(path.string(), s, error)) << error;
  return path.string();
}

TEST(MusicSlot, TheSlotKeepsTheFilesPathAndGivesItBack) {
  SavingApp app;
  const std::string file = write_tone(fs::path(app.data_dir()) / "my song.wav");
  app.add(1, 'L');
  app.run("drop " + file);
  app.save().SaveClick(1);
  SelectBt::BgmFile.reset();
  app.save().SaveClick(2);  // a movie with the built-in music

  auto store = app.store();
  ASSERT_TRUE(store.count("music_1_file"));
  EXPECT_EQ(store["music_1_file"], S(file));
  EXPECT_FALSE(store.count("music_2_file")) << "no own music, no key: such slots look as they always did";

  app.load_slot(1);
  EXPECT_EQ(SelectBt::BgmFile, file);
  EXPECT_EQ(app.text("BGMWin/Panel/BGMFile/Text"), "Your music: my song.wav");
  app.load_slot(2);
  EXPECT_EQ(SelectBt::BgmFile, std::nullopt);
  EXPECT_EQ(app.text("BGMWin/Panel/BGMFile/Text"), "Own music: drop an audio file on the window");

  // Saved again over slot 1 without own music: the old file does not come back with it.
  app.save().SaveClick(1);
  EXPECT_EQ(app.store()["music_1_file"], S(""));
  app.load_slot(1);
  EXPECT_EQ(SelectBt::BgmFile, std::nullopt);
}

TEST(MusicSlot, ALoadedSlotWhoseFileIsGoneSaysSo) {
  SavingApp app;
  const std::string file = write_tone(fs::path(app.data_dir()) / "gone.flac");
  app.add(1, 'L');
  app.run("drop " + file);
  app.save().SaveClick(3);
  fs::remove(file);
  SelectBt::BgmFile.reset();
  app.load_slot(3);
  EXPECT_EQ(SelectBt::BgmFile, file) << "kept: the file may come back";
  const auto& notices = scene::Toasts::of(app.engine()).history();
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back(), "The music cannot play (" + file + ": the file is gone); the movie plays without it");
}

}  // namespace
}  // namespace vantorel
