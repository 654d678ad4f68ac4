// `vantorel render`: a demo movie straight to an MP4 file with picture and sound, and the
// errors a user can run into.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "catalogue/table/catalogue_table.h"
#include "editor/frame_strip.h"
#include "editor/select_bt.h"
#include "media/ffmpeg_decoder.h"
#include "media/ffmpeg_probe.h"
#include "media/file_clip.h"
#include "media/file_clip_sound.h"
#include "scene/clip_media.h"
#include "scene/engine.h"
#include "storage/save_system.h"
#include "support/app_fixture.h"
#include "support/movie_columns.h"
#include "support/saving_fixture.h"

namespace {

namespace fs = std::filesystem;

int run(const std::string& args, std::string* err = nullptr) {
  fs::path err_file = fs::temp_directory_path() / ("vantorel-render-err-" + std::to_string(::getpid()));
  int st = std::system((std::string(VANTOREL_BIN) + " render " + args + " > /dev/null 2> " + err_file.string()).c_str());
  if (err) {
    std::ifstream in(err_file);
    err->assign(std::istreambuf_iterator<char>(in), {});
  }
  fs::remove(err_file);
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

void scene_save(vantorel::testing::AppFixture& app) {
  vantorel::scene::Object* m = app.engine().find("SaveManager");
  ASSERT_NE(m, nullptr);
  auto* save = m->get_component<vantorel::storage::SaveSystem>();
  ASSERT_NE(save, nullptr);
  save->SaveClick(1);
}

class Render : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vantorel-render-" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Render, DemoMovieHasPictureAndSound) {
  fs::path out = dir / "demo.mp4";
  std::string err;
  ASSERT_EQ(run("--demo --out " + out.string() + " --resolution 320x180 --data-dir " + (dir / "data").string(), &err), 0) << err;
  vantorel::media::ProbeResult p;
  std::string error;
  ASSERT_TRUE(vantorel::media::probe(out.string(), p, error)) << error;
  EXPECT_TRUE(p.has_video);
  EXPECT_EQ(p.width, 320);
  EXPECT_EQ(p.height, 180);
  EXPECT_NEAR(p.frame_rate, 30, 0.01);
  EXPECT_GT(p.duration, 10.0) << "a dozen actions with their answers";
  EXPECT_TRUE(p.has_audio);
  EXPECT_GT(p.audio_rms, 0.01) << "the demo has music";
  EXPECT_NEAR(double(p.audio_samples) / p.audio_rate, p.video_frames / 30.0, 0.2) << "sound and picture last as long";
}

// More pieces than the render has cores are not started: the request is lowered and says so,
// and the movie is written all the same. Two cores (taskset) make it the same on any machine.
TEST_F(Render, JobsAreBoundByTheCoresAndSaySo) {
  struct Case {
    const char* jobs;
    std::string says;  // "" for nothing
  } cases[] = {
      {"32", "vantorel render: --jobs 32 lowered to 2: one piece a core (2 cores to use)\n"},
      {"3", "vantorel render: --jobs 3 lowered to 2: one piece a core (2 cores to use)\n"},
      {"2", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("--jobs ") + c.jobs);
    const fs::path out = dir / "m.mp4";
    const fs::path err_file = dir / "err.txt";
    const std::string cmd = std::string("taskset -c 0,1 ") + VANTOREL_BIN + " render --demo --frames 9 --resolution 320x180 --jobs " +
                            c.jobs + " --out " + out.string() + " --data-dir " + (dir / "data").string() + " > /dev/null 2> " +
                            err_file.string();
    const int st = std::system(cmd.c_str());
    std::ifstream in(err_file);
    const std::string err((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 0) << err;
    EXPECT_NE(err.find("2 pieces side by side"), std::string::npos) << err;
    if (c.says.empty()) {
      EXPECT_EQ(err.find("lowered"), std::string::npos) << err;
    } else {
      EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    EXPECT_TRUE(fs::exists(out));
    fs::remove(out);
  }
}

// A clips folder in which no file is a video (every clip of the catalogue named, none playable)
// gives the same movie as no folder at all, with the built-in clips, and names the files: it used
// to give a movie of two pictures, its frames all skipped, with exit status 0.
TEST_F(Render, AClipsFolderOfNoVideosGivesTheBuiltInMovie) {
  vantorel::catalogue::CatalogueTable table;
  std::string error;
  ASSERT_TRUE(vantorel::catalogue::load_catalogue(vantorel::catalogue::catalogue_path(VANTOREL_ASSET_DIR), table, error)) << error;
  const fs::path clips = dir / "clips";
  fs::create_directories(clips);
  for (const auto& row : table.rows) std::ofstream(clips / (*row.video_filename + ".mp4")) << "not a movie";
  const std::string common = "--demo --frames 3 --resolution 320x180 --jobs 1 --data-dir " + (dir / "data").string();
  std::string err;
  ASSERT_EQ(run(common + " --out " + (dir / "plain.mp4").string()), 0);
  ASSERT_EQ(run(common + " --clips " + clips.string() + " --out " + (dir / "folder.mp4").string(), &err), 0) << err;
  EXPECT_NE(err.find("vantorel: clips: " + (clips / "s0001.mp4").string() +
                     ": not a video file (Invalid data found when processing input); the built-in clip plays instead\n"),
            std::string::npos)
      << err;
  vantorel::media::ProbeResult plain, folder;
  ASSERT_TRUE(vantorel::media::probe((dir / "plain.mp4").string(), plain, error)) << error;
  ASSERT_TRUE(vantorel::media::probe((dir / "folder.mp4").string(), folder, error)) << error;
  EXPECT_GT(plain.video_frames, 100);
  EXPECT_EQ(folder.video_frames, plain.video_frames);
}

// Full HD is a size people share: accepted, and written at that size in one and in two pieces.
TEST_F(Render, FullHdInOneAndTwoPieces) {
  for (const char* jobs : {"1", "2"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    const fs::path out = dir / (std::string("hd-") + jobs + ".mp4");
    std::string err;
    ASSERT_EQ(run(std::string("--demo --frames 6 --resolution 1920x1080 --jobs ") + jobs + " --out " + out.string() +
                      " --data-dir " + (dir / "data").string(),
                  &err),
              0)
        << err;
    vantorel::media::ProbeResult p;
    std::string error;
    ASSERT_TRUE(vantorel::media::probe(out.string(), p, error)) << error;
    EXPECT_EQ(p.width, 1920);
    EXPECT_EQ(p.height, 1080);
    EXPECT_TRUE(p.has_audio);
  }
}

TEST_F(Render, ClearErrors) {
  struct Case {
    std::string args;
    int status;
    const char* message;
  } cases[] = {
      {"--out x.mp4", 2, "give --demo or --slot N"},
      {"--demo", 2, "give --demo or --slot N, and --out"},
      {"--slot 4 --out x.mp4", 2, "--slot is 1, 2 or 3"},
      {"--demo --out x.mp4 --resolution 321x180", 2, "--resolution needs even"},
      {"--demo --out /nonexistent-dir/x.mp4", 2, "--out /nonexistent-dir/x.mp4: there is no folder /nonexistent-dir"},
      {"--slot 2 --out x.mp4 --data-dir " + (dir / "empty").string(), 1, "slot 2"},
      {"--demo --fly", 2, "unknown option \"--fly\""},
      {"--demo --out x.mp4 --jobs 0", 2, "--jobs is a whole number from 1 to 32, not \"0\""},
      {"--demo --out x.mp4 --jobs 33", 2, "--jobs is a whole number from 1 to 32, not \"33\""},
      {"--demo --out x.mp4 --jobs -2", 2, "--jobs is a whole number from 1 to 32, not \"-2\""},
      {"--demo --out x.mp4 --jobs four", 2, "--jobs is a whole number from 1 to 32, not \"four\""},
      {"--demo --out x.mp4 --jobs", 2, "--jobs needs a value"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    std::string err;
    EXPECT_EQ(run(c.args, &err), c.status) << err;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

}  // namespace

namespace {

TEST_F(Render, SavedSlotRendersItsMovie) {
  fs::path data = dir / "data";
  fs::create_directories(data);
  int frames = 0;
  {
    // A movie saved to slot 1 through the real editor.
    vantorel::testing::AppFixture::Config c;
    c.first_scene = "SelectMovie";
    vantorel::testing::AppFixture app(c);
    app.step(2);
    for (const char* line : {"add 75 L", "add 78 R", "add 213 L"}) app.run(line);
    frames = vantorel::editor::FrameStrip::of(app.engine()).button_count;
    scene_save(app);
    app.step(2);
    for (const char* f : {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"})
      if (fs::exists(fs::path(app.data_dir()) / f)) fs::copy_file(fs::path(app.data_dir()) / f, data / f);
  }
  fs::path out = dir / "slot.mp4";
  std::string err;
  ASSERT_EQ(run("--slot 1 --out " + out.string() + " --resolution 320x180 --data-dir " + data.string(), &err), 0) << err;
  vantorel::media::ProbeResult p;
  std::string error;
  ASSERT_TRUE(vantorel::media::probe(out.string(), p, error)) << error;
  EXPECT_EQ(p.width, 320);
  EXPECT_GT(p.video_frames, frames * 30) << "every frame's clip is in the video";

  // Renders, of a slot or of the demo, leave the person's working copy as it was.
  const std::string store = (data / "preferences.sqlite").string();
  const vantorel::testing::StoreRows before = vantorel::testing::read_store_file(store);
  ASSERT_TRUE(before.count("clips_0_length"));
  EXPECT_EQ(before.at("clips_0_length").int_value, frames);
  ASSERT_EQ(run("--demo --frames 6 --out " + (dir / "demo.mp4").string() + " --resolution 320x180 --data-dir " + data.string(), &err), 0)
      << err;
  EXPECT_EQ(vantorel::testing::read_store_file(store), before);
}

}  // namespace

// `--jobs N`: the movie drawn in pieces side by side and joined. Checked against the same movie
// drawn in one piece, by decoding both files.
namespace {

using vantorel::media::FfmpegDecoder;

// Every decoded picture's luma plane, in order.
std::vector<std::vector<std::uint8_t>> decode_luma(const std::string& path) {
  FfmpegDecoder d;
  std::string error;
  std::vector<std::vector<std::uint8_t>> out;
  if (!d.open(path, AVMEDIA_TYPE_VIDEO, {}, error)) {
    ADD_FAILURE() << error;
    return out;
  }
  while (const AVFrame* f = d.next()) {
    std::vector<std::uint8_t> y(std::size_t(f->width) * f->height);
    for (int r = 0; r < f->height; ++r)
      std::copy(f->data[0] + std::ptrdiff_t(r) * f->linesize[0], f->data[0] + std::ptrdiff_t(r) * f->linesize[0] + f->width,
                y.begin() + std::ptrdiff_t(r) * f->width);
    out.push_back(std::move(y));
  }
  return out;
}

// The left channel as decoded (float planar from AAC), every sample.
std::vector<float> decode_left(const std::string& path) {
  FfmpegDecoder d;
  std::string error;
  std::vector<float> out;
  if (!d.open(path, AVMEDIA_TYPE_AUDIO, {}, error)) {
    ADD_FAILURE() << error;
    return out;
  }
  while (const AVFrame* f = d.next()) {
    EXPECT_EQ(f->format, AV_SAMPLE_FMT_FLTP);
    const auto* left = reinterpret_cast<const float*>(f->data[0]);
    out.insert(out.end(), left, left + f->nb_samples);
  }
  return out;
}

double mean_abs_difference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) sum += std::abs(int(a[i]) - int(b[i]));
  return a.empty() ? 0 : sum / double(a.size());
}

TEST_F(Render, PiecesSideBySideMakeTheSameMovie) {
  const std::string common = " --demo --frames 20 --resolution 320x180 --data-dir " + (dir / "data").string();
  const fs::path one = dir / "one.mp4", four = dir / "four.mp4";
  std::string err;
  ASSERT_EQ(run("--jobs 1 --out " + one.string() + common, &err), 0) << err;
  ASSERT_EQ(run("--jobs 4 --out " + four.string() + common, &err), 0) << err;
  // The pieces and where they start, as the render says.
  ASSERT_NE(err.find("(1035 pictures, 34.5 s; 4 pieces side by side from frames 1, 6, 12, 16, pictures 0, 270, 550, 750;"),
            std::string::npos)
      << err;

  vantorel::media::ProbeResult a, b;
  std::string error;
  ASSERT_TRUE(vantorel::media::probe(one.string(), a, error)) << error;
  ASSERT_TRUE(vantorel::media::probe(four.string(), b, error)) << error;
  EXPECT_EQ(a.video_frames, 1035);
  EXPECT_EQ(b.video_frames, 1035);
  EXPECT_DOUBLE_EQ(b.duration, a.duration);
  EXPECT_EQ(b.audio_samples, a.audio_samples);

  // Pictures: the same within the encoder's noise, also on both sides of every join.
  const auto pa = decode_luma(one.string()), pb = decode_luma(four.string());
  ASSERT_EQ(pa.size(), 1035u);
  ASSERT_EQ(pb.size(), 1035u);
  for (int join : {270, 550, 750})
    for (int i = join - 2; i <= join + 2; ++i) {
      SCOPED_TRACE("picture " + std::to_string(i));
      EXPECT_LT(mean_abs_difference(pa[i], pb[i]), 1.5);
      // Not a frozen or repeated picture at the join: the movie moves on as in one piece.
      EXPECT_NEAR(mean_abs_difference(pb[i], pb[i - 1]), mean_abs_difference(pa[i], pa[i - 1]), 1.5);
    }

  // Sound: encoded once for the whole movie, so it is the same sample for sample, also a
  // tenth of a second each side of every join (no click, no gap, no drift), and it is not silence there.
  const auto sa = decode_left(one.string()), sb = decode_left(four.string());
  ASSERT_EQ(sa.size(), sb.size());
  for (int join : {270, 550, 750}) {
    SCOPED_TRACE("join at picture " + std::to_string(join));
    const std::size_t at = std::size_t(join) * 48000 / 30;
    double energy = 0;
    for (std::size_t i = at - 4800; i < at + 4800; ++i) {
      ASSERT_EQ(sb[i], sa[i]) << "sample " << i;
      energy += double(sa[i]) * sa[i];
    }
    EXPECT_GT(energy / 9600, 1e-5) << "music plays across the join";
  }
  EXPECT_TRUE(sa == sb);
}

}  // namespace

namespace {

// One decoded picture of a movie file.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  int luma(int x, int y) const {
    std::uint32_t p = px[std::size_t(y * w + x)];
    return int((((p >> 16) & 0xff) * 299 + ((p >> 8) & 0xff) * 587 + (p & 0xff) * 114) / 1000);
  }
};

// The figures' dark ink in the stage band (below the corner controls): how much there is, and
// the rightmost column holding some (the right figure's back edge, in view at every offset).
int ink_right_edge(const Picture& p, int& count) {
  int right = -1;
  count = 0;
  for (int x = 0; x < p.w; ++x) {
    int column = 0;
    for (int y = p.h / 5; y < p.h; ++y) column += p.luma(x, y) < 90;
    count += column;
    if (column >= 3) right = x;
  }
  return right;
}

// A movie of three defence frames standing where the clip puts them, a step right and a step
// left, exported at 320 x 180: each frame's middle picture holds the white background and the
// figures' dark ink, shifted by the frame's stage offset (260 of 1280 canvas units: 65 pixels).
TEST_F(Render, MiddlePicturesShowTheBackgroundAndTheFiguresWhereTheirFrameStands) {
  fs::path data = dir / "data";
  fs::create_directories(data);
  {
    vantorel::testing::AppFixture::Config c;
    c.first_scene = "SelectMovie";
    vantorel::testing::AppFixture app(c);
    app.step(2);
    for (int i = 0; i < 3; ++i) app.run("add 6 L");
    ASSERT_EQ(vantorel::editor::FrameStrip::of(app.engine()).button_count, 3);
    // Stage offsets as a loaded slot may hold them.
    const std::int8_t offsets[] = {0, 1, -1};
    for (std::size_t i = 0; i < 3; ++i)
      vantorel::testing::change_frame(app.engine(), i, [&](vantorel::editor::Frame& f) { f.stage_offset = offsets[i]; });
    scene_save(app);
    app.step(2);
    for (const char* f : {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"})
      if (fs::exists(fs::path(app.data_dir()) / f)) fs::copy_file(fs::path(app.data_dir()) / f, data / f);
  }
  fs::path out = dir / "offsets.mp4";
  std::string err;
  ASSERT_EQ(run("--slot 1 --out " + out.string() + " --resolution 320x180 --data-dir " + data.string(), &err), 0) << err;

  vantorel::media::FileClipMedia movie("offsets", out.string());
  auto stream = movie.open();
  std::string error;
  ASSERT_TRUE(stream->prepare(320, 180, error)) << error;
  const int total = stream->frame_count();
  ASSERT_GT(total, 3 * 30);
  const int offset[] = {0, 1, -1};
  int edge[3] = {};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE("frame " + std::to_string(k));
    Picture p{320, 180, std::vector<std::uint32_t>(320 * 180)};
    // The same moment of each frame's clip: the three frames play the same clip.
    ASSERT_TRUE(stream->read_frame(total * (2 * k + 1) / 6, p.px.data(), 320 * 4, error)) << error;
    // White where no figure stands: the bottom row, and the side a step away from the figures.
    for (int x : {4, 80, 160, 240, 315}) EXPECT_GE(p.luma(x, 177), 240) << "background at " << x << ",177";
    const int free_x = offset[k] > 0 ? 20 : 300;
    EXPECT_GE(p.luma(free_x, 100), 240) << "background at " << free_x << ",100";
    int ink = 0;
    edge[k] = ink_right_edge(p, ink);
    EXPECT_GT(ink, 400) << "the two figures' ink";
    EXPECT_LT(ink, 320 * 180 / 5) << "mostly background, not a dark picture";
  }
  // The step right against the step left: the same moment of the clip, two steps apart. The
  // movie's first pictures come before its first clip starts, so the first frame's sample falls
  // a little later in its clip and its figures stand within a few pixels of that moment's.
  EXPECT_NEAR(edge[1] - edge[2], 130, 3);
  EXPECT_NEAR(edge[1] - edge[0], 65, 8);
  EXPECT_NEAR(edge[0] - edge[2], 65, 8);
}

// Saves a movie of `lines` with music 0 to slot 1 of a data folder of its own.
void save_movie(const fs::path& data, const std::vector<const char*>& lines) {
  fs::create_directories(data);
  vantorel::testing::AppFixture::Config c;
  c.first_scene = "SelectMovie";
  vantorel::testing::AppFixture app(c);
  app.step(2);
  for (const char* line : lines) app.run(line);
  vantorel::editor::Movie::of(app.engine()).set_music(0);
  scene_save(app);
  app.step(2);
  for (const char* f : {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"})
    if (fs::exists(fs::path(app.data_dir()) / f)) fs::copy_file(fs::path(app.data_dir()) / f, data / f);
}

TEST_F(Render, TheEffectsAreInTheMovieAtTheImpacts) {
  const fs::path data = dir / "data";
  save_movie(data, {"add 75 L"});  // a punch that lands on its 21st picture
  std::vector<std::int16_t> sound[2];
  for (int on : {1, 0}) {
    const fs::path out = dir / (on ? "on.mp4" : "off.mp4");
    std::string err;
    ASSERT_EQ(run(std::string("--slot 1 --effects ") + (on ? "on" : "off") + " --out " + out.string() +
                      " --resolution 320x180 --data-dir " + data.string(), &err), 0) << err;
    ASSERT_TRUE(vantorel::media::decode_clip_sound(out.string(), sound[on], err)) << err;
  }
  // The two differ where the blow is heard: in 10 ms windows, the loudest difference.
  const std::size_t n = std::min(sound[0].size(), sound[1].size()) / 2, win = 480;
  double top = 0, before = 0;
  std::size_t top_at = 0;
  for (std::size_t w = 0; w + win <= n; w += win) {
    double sum = 0;
    for (std::size_t f = w; f < w + win; ++f) {
      const double d = double(sound[1][2 * f]) - sound[0][2 * f];
      sum += d * d;
    }
    const double rms = std::sqrt(sum / win) / 32768.0;
    if (rms > top) top = rms, top_at = w;
    if (w + win <= 500 * 48) before = std::max(before, rms);
  }
  EXPECT_GT(top, 0.05) << "the blow is heard over the music";
  // The movie's first picture is the clip's first: the spark shows at 700 ms.
  EXPECT_NEAR(double(top_at) / 48, 700, 50) << "heard where it is seen";
  EXPECT_LT(before, 0.02) << "before the swing, the music alone";
}

TEST_F(Render, TheEffectsFlagTakesOnOrOff) {
  std::string err;
  EXPECT_EQ(run("--demo --out x.mp4 --effects loud", &err), 2);
  EXPECT_NE(err.find("--effects is on or off, not \"loud\""), std::string::npos) << err;
}

}  // namespace
