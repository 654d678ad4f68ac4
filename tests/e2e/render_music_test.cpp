// `vantorel render --music FILE`: the user's own audio file is the movie's music in the MP4, and
// it fades out over the movie's last half second; files that cannot be the music are refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "editor/select_bt.h"
#include "media/audio_file.h"
#include "media/ffmpeg_probe.h"
#include "scene/engine.h"
#include "storage/save_system.h"
#include "support/app_fixture.h"

namespace {

namespace fs = std::filesystem;

int render(const std::string& args, std::string* err = nullptr) {
  fs::path err_file = fs::temp_directory_path() / ("vantorel-render-music-err-" + std::to_string(::getpid()));
  int st = std::system((std::string(VANTOREL_BIN) + " render " + args + " > /dev/null 2> " + err_file.string()).c_str());
  if (err) {
    std::ifstream in(err_file);
    err->assign(std::istreambuf_iterator<char>(in), {});
  }
  fs::remove(err_file);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

class RenderMusic : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vantorel-render-music-" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

int peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
  int p = 0;
  for (std::size_t f = from; f < to && 2 * f < s.size(); ++f) p = std::max(p, std::abs(int(s[2 * f])));
  return p;
}

TEST_F(RenderMusic, TheFileIsTheMusicAndFadesOutAtTheEnd) {
  // A steady 441 Hz sine of amplitude 10000, three seconds, as an Ogg Vorbis file.
  std::vector<std::int16_t> tone(144000 * 2);
  for (std::size_t i = 0; i < 144000; ++i)
    tone[2 * i] = tone[2 * i + 1] = std::int16_t(std::lround(10000 * std::sin(2 * M_PI * 441 * double(i) / 48000)));
  const std::string music = (dir / "mine.ogg").string(), out = (dir / "mine.mp4").string();
  std::string error;
  ASSERT_TRUE(vantorel::media::write_audio_file(music, tone, error)) << error;
  std::string err;
  // The clips' effects off: the music alone, so that its levels can be measured.
  ASSERT_EQ(render("--demo --effects off --out " + out + " --resolution 320x180 --music " + music + " --data-dir " +
                       (dir / "data").string(),
                   &err),
            0)
      << err;

  vantorel::media::ProbeResult p;
  ASSERT_TRUE(vantorel::media::probe(out, p, error)) << error;
  ASSERT_TRUE(p.has_audio);
  vantorel::scene::AudioClipPtr sound = vantorel::media::decode_audio_file(out, error);
  ASSERT_NE(sound, nullptr) << error;
  const auto& s = sound->samples();
  // The movie ends with its last picture; the sound track may carry a few silent frames more.
  const std::size_t end = std::size_t(p.video_frames) * 48000 / 30;
  ASSERT_GT(end, 10u * 48000) << "the demo lasts more than ten seconds";
  EXPECT_NEAR(peak(s, 48000, 96000), 10000, 600) << "the file's tone, at its own level, in the first seconds";
  EXPECT_NEAR(peak(s, end - 36000, end - 26400), 10000, 600) << "full level until the last half second";
  EXPECT_NEAR(peak(s, end - 18000, end - 15600), 7500, 600) << "a quarter down 0.375 s before the end";
  EXPECT_NEAR(peak(s, end - 6000, end - 3600), 2500, 600) << "a quarter left 0.125 s before the end";
  EXPECT_LE(peak(s, end - 600, end + 4800), 500) << "silent at the end: the music does not stop mid-note";
}

// A slot saved with own music renders with it; once the file is gone, render says so and writes
// the movie without music.
TEST_F(RenderMusic, ASlotRendersWithItsOwnMusicOrSaysItIsGone) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const std::string music = (dir / "slot music.flac").string();
  std::string error;
  ASSERT_TRUE(vantorel::media::write_audio_file(music, std::vector<std::int16_t>(96000 * 2, 4000), error)) << error;
  {
    vantorel::testing::AppFixture::Config c;
    c.first_scene = "SelectMovie";
    vantorel::testing::AppFixture app(c);
    app.step(2);
    app.run("add 75 L");
    app.run("drop " + music);
    app.engine().find("SaveManager")->get_component<vantorel::storage::SaveSystem>()->SaveClick(1);
    app.step(2);
    for (const char* f : {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"})
      if (fs::exists(fs::path(app.data_dir()) / f)) fs::copy_file(fs::path(app.data_dir()) / f, data / f);
  }
  const std::string out = (dir / "slot.mp4").string();
  std::string err;
  ASSERT_EQ(render("--slot 1 --out " + out + " --resolution 320x180 --data-dir " + data.string(), &err), 0) << err;
  vantorel::scene::AudioClipPtr sound = vantorel::media::decode_audio_file(out, error);
  ASSERT_NE(sound, nullptr) << error;
  EXPECT_NEAR(peak(sound->samples(), 4800, 24000), 4000, 100) << "the file's steady level";

  fs::remove(music);
  // With the clips' effects off, nothing else could give the movie a sound track.
  ASSERT_EQ(render("--slot 1 --effects off --out " + out + " --resolution 320x180 --data-dir " + data.string(), &err), 0)
      << err;
  EXPECT_NE(err.find("the slot's music cannot play (" + music + ": the file is gone); the movie is written without it"),
            std::string::npos)
      << err;
  vantorel::media::ProbeResult p;
  ASSERT_TRUE(vantorel::media::probe(out, p, error)) << error;
  EXPECT_TRUE(p.has_video);
  EXPECT_FALSE(p.has_audio) << "no music, no sound track";
}

TEST_F(RenderMusic, AFileThatCannotBeTheMusicIsRefused) {
  const std::string broken = (dir / "broken.mp3").string(), missing = (dir / "missing.flac").string();
  std::ofstream(broken) << "not music";
  struct Case {
    std::string file;
    int status;
    std::string message;
  } cases[] = {
      {missing, 2, "--music " + missing + ": no such file"},
      {broken, 1, "--music " + broken + ": not an audio file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string err;
    EXPECT_EQ(render("--demo --out " + (dir / "x.mp4").string() + " --music " + c.file + " --data-dir " + (dir / "data").string(), &err),
              c.status)
        << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(dir / "x.mp4"));
  }
}

}  // namespace
