// The movie's music through the real scenes: it fades out over the movie's last half second, and
// the user's own music file (dropped on the window) plays in place of the chosen track.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "editor/select_bt.h"
#include "media/audio_file.h"
#include "player/sound_play.h"
#include "scene/audio_mixer.h"
#include "scene/audio_source.h"
#include "scene/screen_recorder.h"
#include "scene/toast.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"
#include "support/app_fixture.h"
#include "support/movie_columns.h"
#include "video_sink_adapter.h"

namespace vantorel {
namespace {

using editor::SelectBt;
namespace fs = std::filesystem;

// A steady 441 Hz sine of amplitude 10000 on both sides, two seconds (looped by the player).
std::vector<std::int16_t> steady_tone() {
  std::vector<std::int16_t> s(96000 * 2);
  for (std::size_t i = 0; i < 96000; ++i)
    s[2 * i] = s[2 * i + 1] = std::int16_t(std::lround(10000 * std::sin(2 * M_PI * 441 * double(i) / 48000)));
  return s;
}

class Music : public ::testing::Test {
 protected:
  std::unique_ptr<testing::AppFixture> app;
  fs::path dir;
  std::mutex mu;
  std::vector<std::int16_t> heard;  // left channel of every mixed frame since listen()

  void start(const std::string& lang = "en") {
    testing::AppFixture::Config c;
    c.first_scene = "SelectMovie";
    c.lang = lang;
    app = std::make_unique<testing::AppFixture>(c);
    dir = fs::path(app->data_dir()) / "music";
    fs::create_directories(dir);
    app->step(2);
  }
  std::string tone_file(const std::string& name) {
    std::string path = (dir / name).string(), error;
    EXPECT_TRUE(media::write_audio_file(path, steady_tone(), error)) << error;
    return path;
  }
  void listen() {
    heard.clear();
    app->engine().mixer().set_tap([this](const std::int16_t* s, int frames) {
      std::lock_guard lock(mu);
      for (int f = 0; f < frames; ++f) heard.push_back(s[2 * f]);
    });
  }
  void play() {
    app->press("PlayButton");
    ASSERT_EQ(app->engine().scene_name(), "PlayMovie");
  }
  // Steps until the editor is back; the sound heard up to the movie's last step.
  std::vector<std::int16_t> play_to_end() {
    for (int i = 0; i < 20000 && app->engine().scene_name() != "SelectMovie"; ++i) app->step();
    EXPECT_EQ(app->engine().scene_name(), "SelectMovie");
    std::lock_guard lock(mu);
    return heard;
  }
  player::SoundPlay* sound() {
    scene::Object* o = app->engine().find_with_tag("SoundPlayM");
    return o ? o->get_component<player::SoundPlay>() : nullptr;
  }
  std::vector<std::string> notices() { return scene::Toasts::of(app->engine()).history(); }
  scene::Button& button(const std::string& name) { return *app->engine().find(name)->get_component<scene::Button>(); }
  std::string text(const std::string& path) { return app->object(path)->get_component<scene::TextLabel>()->text; }
};

int peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int p = 0;
  for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::abs(int(s[i])));
  return p;
}

int largest_jump(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int j = 0;
  for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < s.size(); ++i) j = std::max(j, std::abs(int(s[i]) - s[i - 1]));
  return j;
}

// The level falls evenly over the last half second to silence at the movie's end, with no step
// a listener would hear as a click; before that the music plays at full level.
TEST_F(Music, FadesOutOverTheMoviesLastHalfSecond) {
  start();
  const std::string tone = tone_file("steady.wav");
  app->run("drop " + tone);
  for (int row : {1, 2, 5}) app->run("add " + std::to_string(row) + " L");
  listen();
  play();
  const std::vector<std::int16_t> s = play_to_end();
  ASSERT_GT(s.size(), 48000u) << "a movie of several clips lasts more than a second";
  const std::size_t end = s.size(), half = 24000, window = 2400;  // 0.5 s, 50 ms
  EXPECT_NEAR(peak(s, end - half - 2 * window, end - half - window), 10000, 10) << "full level before the fade";
  // Ten windows of 50 ms: the peak of window k falls with the line from 10000 to 0.
  const int expected[] = {9500, 8500, 7500, 6500, 5500, 4500, 3500, 2500, 1500, 500};
  for (int k = 0; k < 10; ++k) {
    std::size_t from = end - half + std::size_t(k) * window;
    EXPECT_NEAR(peak(s, from, from + window), expected[k], 700) << "window " << k << " of the fade";
  }
  EXPECT_LE(peak(s, end - 240, end), 150) << "silent in the last 5 ms: the music does not stop mid-note";
  // A 441 Hz sine of amplitude 10000 moves at most 577 between samples; a click jumps further.
  EXPECT_LE(largest_jump(s, end - half - window, end), 580);
  EXPECT_EQ(app->engine().mixer().voice_count(), 0) << "the music has ended with the movie";
}

// A screen recording of the movie has the same fade: the sound falls to silence over the movie's
// last half second and stays silent in the editor after it.
TEST_F(Music, ARecordingOfTheMovieEndsInTheFade) {
  start();
  scene::RecorderSettings rec;
  rec.private_dir = app->data_dir();
  rec.gallery_dir = (fs::path(app->data_dir()) / "gallery").string();
  rec.width = 320;
  rec.height = 180;
  rec.sink = app::mp4_sink_factory();
  rec.permissions = std::make_shared<scene::DesktopPermissions>();
  scene::ScreenRecorder::install(app->engine(), rec);
  app->run("drop " + tone_file("steady.wav"));
  app->run("add 1 L");
  app->press("BGMWin/Panel/CloseBt");
  app->press("ScRecBt");
  app->wait(0.2);
  play();
  play_to_end();
  app->wait(0.5);
  app->press("ScRecStopBt");
  app->wait(1.5);
  std::string error;
  scene::AudioClipPtr sound = media::decode_audio_file((fs::path(app->data_dir()) / "Record.mp4").string(), error);
  ASSERT_NE(sound, nullptr) << error;
  std::vector<std::int16_t> left;
  for (std::size_t f = 0; f < sound->frames(); ++f) left.push_back(sound->samples()[2 * f]);
  // The movie's end: the last sample the music reaches above a whisper.
  std::size_t end = left.size();
  while (end > 0 && std::abs(int(left[end - 1])) < 100) --end;
  ASSERT_GT(end, 48000u) << "the recording holds the movie";
  EXPECT_GE(left.size() - end, 12000u) << "a quarter second of the editor's silence follows";
  EXPECT_NEAR(peak(left, end - 30000, end - 26400), 10000, 600) << "full level until the last half second";
  EXPECT_NEAR(peak(left, end - 14400, end - 12000), 5500, 800) << "half way down a quarter second before the end";
  EXPECT_LE(largest_jump(left, end - 30000, left.size()), 700) << "no click on the way down";
}

// Stopped early with Escape, the music still fades over half a second (into the editor).
TEST_F(Music, StoppedEarlyItFadesInsteadOfBreakingOff) {
  start();
  app->run("drop " + tone_file("steady.wav"));
  for (int i = 0; i < 4; ++i) app->run("add 1 L");
  play();
  app->step(60);
  listen();
  scene::InputEvent esc;
  esc.type = scene::InputEvent::Type::Key;
  esc.key = "Escape";
  app->engine().step({esc});
  app->wait(0.7);
  EXPECT_EQ(app->engine().scene_name(), "SelectMovie");
  std::lock_guard lock(mu);
  ASSERT_GE(heard.size(), 30000u);
  EXPECT_GE(peak(heard, 0, 1200), 9000) << "still loud just after the stop";
  EXPECT_NEAR(peak(heard, 12000, 13200), 5000, 800) << "half way down after a quarter second";
  EXPECT_EQ(peak(heard, 24200, 30000), 0) << "silent after half a second";
  EXPECT_LE(largest_jump(heard, 0, 30000), 580);
  EXPECT_EQ(app->engine().mixer().voice_count(), 0);
}

// A dropped audio file becomes the music: the window shows its name, no track is marked, the
// player plays the file's own sound; "Built-in tracks" goes back to the track chosen before.
TEST_F(Music, ADroppedFilePlaysInPlaceOfTheChosenTrack) {
  struct Case {
    std::string lang, line, off_label;
  };
  for (const Case& c : {Case{"en", "Your music: steady.flac", "Built-in tracks"}, Case{"ja", "自分の曲: steady.flac", "内蔵の曲に戻す"}}) {
    SCOPED_TRACE(c.lang);
    start(c.lang);
    app->press("BgmBt");
    app->press("BGMWin/Panel/BGMBt3");
    app->press("BGMWin/Panel/CloseBt");
    EXPECT_FALSE(button("BGMFileOff").interactable) << "nothing to go back from yet";
    const std::string file = tone_file("steady.flac");
    app->run("drop " + file);
    EXPECT_EQ(SelectBt::BgmFile, file);
    EXPECT_EQ(editor::Movie::of(app->engine()).music(), 3) << "the track stays chosen underneath";
    EXPECT_EQ(app->engine().ui().screen_rect(*app->object("BGMWin/Panel/BGMFile")).w, 460) << "the window opened to show it";
    EXPECT_EQ(text("BGMWin/Panel/BGMFile/Text"), c.line);
    EXPECT_EQ(text("BGMWin/Panel/BGMFileOff/Text"), c.off_label);
    EXPECT_EQ(button("BGMBt3").normal_color, (scene::Color{183, 183, 183, 255})) << "no track marked";
    EXPECT_TRUE(button("BGMFileOff").interactable);

    app->run("add 1 L");
    listen();
    play();
    app->step(3);
    ASSERT_NE(sound()->audioSource, nullptr);
    EXPECT_EQ(sound()->audioSource->clip->name(), "steady.flac");
    {
      std::lock_guard lock(mu);
      // The file's own sound: the sine's first samples, 0, 577, 1152, 1723, ... (FLAC is lossless).
      const auto at = std::find_if(heard.begin(), heard.end(), [](std::int16_t v) { return v != 0; });
      ASSERT_GE(heard.end() - at, 3);
      EXPECT_EQ(at[0], 577);
      EXPECT_EQ(at[1], 1152);
      EXPECT_EQ(at[2], 1723);
    }
    play_to_end();

    app->press("BgmBt");
    app->press("BGMWin/Panel/BGMFileOff");
    EXPECT_EQ(SelectBt::BgmFile, std::nullopt);
    EXPECT_EQ(button("BGMBt3").normal_color, (scene::Color{60, 255, 255, 255}));
    EXPECT_FALSE(button("BGMFileOff").interactable);
  }
}

// Dropping a file that is no sound, or one that is not there, changes nothing and says why;
// choosing a track button also ends the own music.
TEST_F(Music, ABrokenOrMissingDropIsRefusedWithANotice) {
  start();
  const std::string good = tone_file("take #2.wav");  // a drop line keeps its '#'
  const std::string broken = (dir / "broken.mp3").string(), missing = (dir / "missing.ogg").string();
  std::ofstream(broken) << "ID3 but then only words";
  app->run("drop " + good);
  for (const auto& [file, why] : {std::pair{broken, broken + ": not an audio file"}, std::pair{missing, missing + ": the file is gone"}}) {
    SCOPED_TRACE(file);
    app->run("drop " + file);
    EXPECT_EQ(SelectBt::BgmFile, good) << "the music stays as it was";
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back().rfind("This file cannot be the music: " + why, 0), 0u) << notices().back();
  }
  EXPECT_EQ(text("BGMWin/Panel/BGMFile/Text"), "Your music: take #2.wav");
  app->press("BGMWin/Panel/BGMBt5");
  EXPECT_EQ(SelectBt::BgmFile, std::nullopt);
  EXPECT_EQ(editor::Movie::of(app->engine()).music(), 5);
  EXPECT_EQ(text("BGMWin/Panel/BGMFile/Text"), "Own music: drop an audio file on the window");
}

// A music file that is gone or no longer decodes when the movie plays: a notice, and the movie
// plays to its end with no music at all (not the track underneath).
TEST_F(Music, AFileGoneOrSpoiledLaterPlaysTheMovieWithoutMusic) {
  struct Case {
    const char* name;
    bool remove;
    const char* why;
  };
  for (const Case& c : {Case{"gone", true, ": the file is gone"}, Case{"spoiled", false, ": not an audio file"}}) {
    SCOPED_TRACE(c.name);
    start();
    // The clips' effects off: what would be heard is the music alone.
    app->engine().mixer().set_effects_on(false);
    editor::Movie::of(app->engine()).set_music(2);
    const std::string file = tone_file(std::string(c.name) + ".wav");
    app->run("drop " + file);
    if (c.remove) fs::remove(file);
    else std::ofstream(file, std::ios::trunc) << "no longer a sound file, and of another size";
    app->run("add 1 L");
    listen();
    play();
    app->step(3);
    EXPECT_EQ(sound()->audioSource, nullptr);
    EXPECT_EQ(app->engine().mixer().voice_count(), 0);
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back().rfind("The music cannot play (" + file + c.why, 0), 0u) << notices().back();
    EXPECT_EQ(peak(play_to_end(), 0, std::size_t(-1)), 0) << "silent from start to end";
  }
}

}  // namespace
}  // namespace vantorel
