// What a movie sounds like through the real scenes: the clips' effects in time with their
// pictures and under the music, the sum never clipping, the editor's switch, and a clip file's
// own sound in place of the synthesized one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "editor/frame_strip.h"
#include "editor/select_bt.h"
#include "media/mp4_writer.h"
#include "media/music.h"
#include "player/video_play_sys_1.h"
#include "scene/audio_mixer.h"
#include "support/app_fixture.h"
#include "support/movie_columns.h"

namespace vantorel {
namespace {

using editor::SelectBt;
namespace fs = std::filesystem;

// Every sample the mixer makes while a movie plays, and where in them each engine step began.
struct Heard {
  std::vector<std::int16_t> samples;
  std::map<long, std::size_t> step_at;  // engine step -> first stereo frame mixed after it
  int peak() const {
    int p = 0;
    for (std::int16_t v : samples) p = std::max(p, std::abs(int(v)));
    return p;
  }
};

class MovieSound : public ::testing::Test {
 protected:
  std::unique_ptr<testing::AppFixture> app;
  std::string log_path;

  void start(testing::AppFixture::Config c = {}) {
    c.first_scene = "SelectMovie";
    app = std::make_unique<testing::AppFixture>(c);
    log_path = app->data_dir() + "/playback.log";
    fs::create_directories(app->data_dir());
    player::VideoPlay_Sys_1::set_playback_log(app->engine(), log_path);
    app->step(2);
  }
  void add(int row, char side) { app->run("add " + std::to_string(row) + " " + side); }
  // Plays the timeline to its end with `music` (-1 none) and returns what was heard.
  Heard play(int music) {
    Heard h;
    editor::Movie::of(app->engine()).set_music(std::int8_t(music));
    scene::Engine& e = app->engine();
    e.mixer().set_tap([&h, &e](const std::int16_t* s, int frames) {
      h.step_at.emplace(e.frame(), h.samples.size() / 2);
      h.samples.insert(h.samples.end(), s, s + std::size_t(frames) * 2);
    });
    app->press("PlayButton");
    EXPECT_EQ(e.scene_name(), "PlayMovie");
    for (int i = 0; i < 60 * 60 * 5 && e.scene_name() != "SelectMovie"; ++i) app->step();
    e.mixer().set_tap(nullptr);
    EXPECT_EQ(e.scene_name(), "SelectMovie") << "the movie ended";
    return h;
  }
  // The engine step on which picture `picture` of frame `frame` was first shown (log lines:
  // <step> <frame> <slot> <clip> <picture>).
  long step_showing(int frame, int picture) {
    std::ifstream in(log_path);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream ss(line);
      long step;
      std::string f, slot, clip, p;
      ss >> step >> f >> slot >> clip >> p;
      if (f == std::to_string(frame) && p == std::to_string(picture)) return step;
    }
    return -1;
  }
};

// The first stereo frame from `from` on whose loudest sample reaches half of the loudest there.
std::size_t strongest_onset(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int top = 0;
  for (std::size_t f = from; f < to && 2 * f + 1 < s.size(); ++f) top = std::max({top, std::abs(int(s[2 * f])), std::abs(int(s[2 * f + 1]))});
  for (std::size_t f = from; f < to && 2 * f + 1 < s.size(); ++f)
    if (std::max(std::abs(int(s[2 * f])), std::abs(int(s[2 * f + 1]))) * 2 >= top) return f;
  return to;
}

TEST_F(MovieSound, TheBlowIsHeardWhenItsPictureShowsAndTheRightFigureOnTheRight) {
  struct Case {
    int row;
    char side;
    int impact_picture;  // the picture that shows the spark, looked at
    int louder_channel;  // 0 left, 1 right
  };
  // The handgun's round knocks its target; the punch lands. A clip added for the right figure
  // is mirrored, and so is its sound.
  const Case cases[] = {{75, 'L', 21, 1}, {75, 'R', 21, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.side));
    start();
    add(c.row, c.side);
    const Heard h = play(-1);
    const long step = step_showing(0, c.impact_picture);
    ASSERT_GE(step, 0);
    ASSERT_TRUE(h.step_at.count(step));
    const std::size_t seen = h.step_at.at(step);
    const std::size_t heard = strongest_onset(h.samples, h.step_at.begin()->second, h.samples.size() / 2);
    EXPECT_LE(std::abs(long(heard) - long(seen)), 48 * 33) << "heard at frame " << heard << ", seen at " << seen;
    double left = 0, right = 0;
    for (std::size_t f = heard; f < heard + 4800 && 2 * f + 1 < h.samples.size(); ++f)
      left += std::abs(h.samples[2 * f]), right += std::abs(h.samples[2 * f + 1]);
    EXPECT_GT(c.louder_channel == 1 ? right : left, 1.2 * (c.louder_channel == 1 ? left : right));
  }
}

TEST_F(MovieSound, AWholeMovieOfLoudClipsUnderTheMusicNeverClips) {
  start();
  // Bombs, guns, beams and blows, again and again, to the last of the 88 frames.
  const int loud[] = {50, 40, 288, 75, 51, 5};
  for (int i = 0; editor::FrameStrip::of(app->engine()).button_count < 88 && i < 200; ++i) add(loud[i % 6], i % 2 ? 'R' : 'L');
  ASSERT_EQ(editor::FrameStrip::of(app->engine()).button_count, 88);
  const Heard with_music = play(0);
  ASSERT_GT(with_music.samples.size(), std::size_t(48000) * 2 * 100) << "more than 100 seconds of sound";
  EXPECT_LT(with_music.peak(), 32767) << "the sum is limited below full scale";
  long over_music = 0;  // samples louder than the music alone ever is (its peak is near -3 dBFS)
  for (std::int16_t v : with_music.samples) over_music += std::abs(int(v)) > 23500;
  EXPECT_GT(over_music, 1000) << "the effects are there, on top of the music";
}

TEST_F(MovieSound, TheSwitchOffGivesTheMusicAloneAndIsKept) {
  start();
  add(75, 'L');
  add(40, 'R');
  add(50, 'L');
  const Heard on = play(0);
  app->press("EffectsBt");
  EXPECT_FALSE(app->engine().mixer().effects_on());
  std::ifstream settings(app->data_dir() + "/settings.json");
  const auto j = nlohmann::json::parse(settings, nullptr, false);
  ASSERT_TRUE(j.is_object());
  EXPECT_EQ(j.value("effects", true), false) << "kept in settings.json";
  const Heard off = play(0);

  // Off: from the music's first sample on, exactly the track.
  const auto music = media::make_music_track(0);
  const auto& track = music->samples();
  auto first = std::find_if(off.samples.begin(), off.samples.end(), [](std::int16_t v) { return v != 0; });
  ASSERT_NE(first, off.samples.end());
  std::size_t at = std::size_t(first - off.samples.begin()) & ~std::size_t(1);
  // The track may begin with silent samples of its own.
  std::size_t lead = 0;
  while (lead < track.size() && track[lead] == 0) ++lead;
  ASSERT_GE(at, lead & ~std::size_t(1));
  at -= lead & ~std::size_t(1);
  // Up to the movie's last second, where the music fades out.
  const std::size_t n = std::min(off.samples.size() - at, track.size()) - 2 * 48000;
  long differ_off = 0, differ_on = 0;
  for (std::size_t i = 0; i < n; ++i) {
    differ_off += off.samples[at + i] != track[i];
    differ_on += at + i < on.samples.size() && on.samples[at + i] != track[i];
  }
  EXPECT_EQ(differ_off, 0) << "switched off, only the music plays";
  EXPECT_GT(differ_on, 48000) << "switched on, the effects are heard over it";
}

// A clip file of 30 pictures; with `tone` a 440 Hz sound track at half scale, else pictures only.
void write_clip_file(const std::string& path, bool tone) {
  media::Mp4Writer w;
  std::string error;
  ASSERT_TRUE(w.open(path, 320, 180, 30, tone, error)) << error;
  std::vector<std::uint32_t> px(320 * 180, 0xFF808080u);
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(w.add_video_frame(px.data(), 320 * 4));
  if (tone) {
    std::vector<std::int16_t> s(48000 * 2);
    for (std::size_t i = 0; i < 48000; ++i) s[2 * i] = s[2 * i + 1] = std::int16_t(16384 * std::sin(2 * 3.14159265 * 440 * double(i) / 48000));
    ASSERT_TRUE(w.add_audio(s.data(), 48000));
  }
  ASSERT_TRUE(w.finish(error)) << error;
}

TEST_F(MovieSound, AClipFilePlaysItsOwnSoundOrNone) {
  for (bool tone : {true, false}) {
    SCOPED_TRACE(tone ? "with a sound track" : "without one");
    const fs::path dir = fs::temp_directory_path() / ("vantorel-clip-sound-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    write_clip_file((dir / "s0077.mp4").string(), tone);  // in place of the punch
    testing::AppFixture::Config config;
    config.clips_dir = dir.string();
    start(config);
    add(75, 'L');
    const Heard h = play(-1);
    fs::remove_all(dir);
    double sum = 0;
    for (std::int16_t v : h.samples) sum += double(v) * v;
    const double rms = h.samples.empty() ? 0 : std::sqrt(sum / double(h.samples.size())) / 32768.0;
    if (tone) {
      // A sine at half scale has an RMS of 0.35, over the second the clip plays.
      EXPECT_GT(rms, 0.1);
      EXPECT_GT(h.peak(), 9000);
    } else {
      EXPECT_EQ(h.peak(), 0) << "neither the file nor the built-in punch is heard";
    }
  }
}

}  // namespace
}  // namespace vantorel
