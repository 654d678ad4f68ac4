// Export as a person does it, through a headless script that ends with a press of Export: the
// file in the gallery holds the movie alone (its background, the figures, the typed speech on a
// plate of its own size) and none of the player's controls; GIF from the window and from
// `vantorel render`; names that never replace a file; cancelling and errors leave no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "editor/frame_strip.h"
#include "editor/select_bt.h"
#include "media/audio_file.h"
#include "media/ffmpeg_decoder.h"
#include "media/ffmpeg_probe.h"
#include "process.h"
#include "scene/audio_mixer.h"
#include "scene/engine.h"
#include "scene/object.h"
#include "scene/widgets.h"
#include "storage/export_win.h"
#include "storage/save_system.h"
#include "support/app_fixture.h"
#include "support/movie_columns.h"
#include "ui/ui_util.h"
#include <nlohmann/json.hpp>

extern "C" {
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace vantorel::testing {
namespace {

namespace fs = std::filesystem;
using Rgb = std::array<int, 3>;

// Every picture of a video file as 8-bit RGB at its own size.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;
  Rgb at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * w + x) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

std::vector<Picture> decode_all(const std::string& path) {
  media::FfmpegDecoder d;
  std::string error;
  std::vector<Picture> out;
  if (!d.open(path, AVMEDIA_TYPE_VIDEO, {}, error)) {
    ADD_FAILURE() << error;
    return out;
  }
  SwsContext* sws = nullptr;
  while (const AVFrame* f = d.next()) {
    sws = sws_getCachedContext(sws, f->width, f->height, AVPixelFormat(f->format), f->width, f->height, AV_PIX_FMT_RGB24,
                               SWS_POINT, nullptr, nullptr, nullptr);
    Picture p;
    p.w = f->width;
    p.h = f->height;
    p.rgb.resize(std::size_t(p.w) * p.h * 3);
    std::uint8_t* dst[] = {p.rgb.data()};
    int stride[] = {p.w * 3};
    sws_scale(sws, f->data, f->linesize, 0, f->height, dst, stride);
    out.push_back(std::move(p));
  }
  sws_freeContext(sws);
  return out;
}

// A GIF as FFmpeg reads it: the stream's size and rate, and every picture.
struct Gif {
  int width = 0, height = 0;
  double rate = 0;
  bool has_audio = false;
  std::vector<Picture> pictures;
};

Gif read_gif(const std::string& path) {
  Gif g;
  AVFormatContext* fmt = nullptr;
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0 || avformat_find_stream_info(fmt, nullptr) < 0) {
    ADD_FAILURE() << path << ": FFmpeg cannot read it";
    if (fmt) avformat_close_input(&fmt);
    return g;
  }
  int v = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  g.has_audio = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
  if (v < 0) {
    ADD_FAILURE() << path << ": no video stream";
    avformat_close_input(&fmt);
    return g;
  }
  AVStream* st = fmt->streams[v];
  g.width = st->codecpar->width;
  g.height = st->codecpar->height;
  g.rate = av_q2d(st->avg_frame_rate);
  const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
  AVCodecContext* dec = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(dec, st->codecpar);
  avcodec_open2(dec, codec, nullptr);
  AVPacket* pkt = av_packet_alloc();
  AVFrame* f = av_frame_alloc();
  SwsContext* sws = nullptr;
  auto drain = [&] {
    while (avcodec_receive_frame(dec, f) == 0) {
      sws = sws_getCachedContext(sws, f->width, f->height, AVPixelFormat(f->format), f->width, f->height, AV_PIX_FMT_RGB24,
                                 SWS_POINT, nullptr, nullptr, nullptr);
      Picture p;
      p.w = f->width;
      p.h = f->height;
      p.rgb.resize(std::size_t(p.w) * p.h * 3);
      std::uint8_t* dst[] = {p.rgb.data()};
      int stride[] = {p.w * 3};
      sws_scale(sws, f->data, f->linesize, 0, f->height, dst, stride);
      g.pictures.push_back(std::move(p));
    }
  };
  while (av_read_frame(fmt, pkt) >= 0) {
    if (pkt->stream_index == v && avcodec_send_packet(dec, pkt) == 0) drain();
    av_packet_unref(pkt);
  }
  avcodec_send_packet(dec, nullptr);
  drain();
  sws_freeContext(sws);
  av_frame_free(&f);
  av_packet_free(&pkt);
  avcodec_free_context(&dec);
  avformat_close_input(&fmt);
  return g;
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

// The colour picker's yellow, as the player paints it.
constexpr Rgb kYellow{255, 235, 4};
// YUV 4:2:0 moves flat colours by a few steps.
constexpr int kTolerance = 10;

class Export : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vantorel-export-" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the app headless on `script` (lines) with its own data folder and gallery; returns
  // the exit status, with its error output in `err`.
  int run_script(const std::vector<std::string>& lines, const fs::path& gallery, std::string& err,
                 const Surroundings& around = {}) {
    const fs::path script = dir / "export.txt";
    std::ofstream(script) << [&] {
      std::string s;
      for (auto& l : lines) s += l + "\n";
      return s;
    }();
    Process p(VANTOREL_BIN,
              {"--headless", "--script", script.string(), "--data-dir", (dir / "data").string(), "--gallery", gallery.string(),
               "--lang", "en"},
              dir, dir / "out.txt", dir / "err.txt", around);
    EXPECT_TRUE(p.started());
    const int status = p.wait_exit(std::chrono::seconds(240));
    err = read_text(dir / "err.txt");
    return status;
  }

  std::vector<fs::path> files_in(const fs::path& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path());
    return out;
  }
};

// A movie of an axe blow, a sword and a typed line over yellow, with music.
const std::vector<std::string> kMovie = {
    "frames 2",          "click StartBut",     "frames 4",          "click NearBt",     "add 137 L",
    "frames 3",          "add 146 R",          "frames 3",          "add 409 L",        "frames 3",
    "type Take this!",   "key Return",         "frames 3",          "click BgColorBt",  "click BgColor4",
    "click BgColorBt",   "click BgmBt",        "click BGMBt2",      "click BgmBt",      "frames 2",
};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// An export that fails (here the movie cannot be written: a full disk, as a limit on the size of
// the files written) fails the script that waited for it, with the render's words and exit
// status 1, and leaves nothing in the gallery.
TEST_F(Export, AScriptWhoseExportFailedFails) {
  const fs::path gallery = dir / "gallery";
  std::string err;
  EXPECT_EQ(run_script(with(kMovie, {"key ctrl+e", "click ExportWin/ExportBt"}), gallery, err, Surroundings{{}, 100000}), 1)
      << err;
  EXPECT_NE(err.find("vantorel: " + (dir / "export.txt").string() + ": the export failed: "), std::string::npos) << err;
  EXPECT_TRUE(files_in(gallery).empty()) << "no movie and no .part";
  for (auto& f : files_in(dir / "data")) EXPECT_EQ(f.filename().string().rfind("export-", 0), std::string::npos) << f;
}

TEST_F(Export, TheScriptEndsWithExportAndTheGalleryHoldsTheMovieAlone) {
  const fs::path gallery = dir / "gallery";
  std::string err;
  ASSERT_EQ(run_script(with(kMovie, {"key ctrl+e", "click ExportWin/ExportBt"}), gallery, err), 0) << err;
  const auto files = files_in(gallery);
  ASSERT_EQ(files.size(), 1u) << "one file, and no .part left";
  const std::string name = files[0].filename().string();
  EXPECT_TRUE(std::regex_match(name, std::regex(R"(Vantorel_20\d\d_\d\d_\d\d_\d\d_\d\d_\d\d\.mp4)"))) << name;
  EXPECT_TRUE(files_in(dir / "data").size() > 0);
  for (auto& f : files_in(dir / "data")) EXPECT_EQ(f.filename().string().rfind("export-", 0), std::string::npos) << f;

  media::ProbeResult probe;
  std::string error;
  ASSERT_TRUE(media::probe(files[0].string(), probe, error)) << error;
  EXPECT_EQ(probe.width, 1280);
  EXPECT_EQ(probe.height, 720);
  EXPECT_NEAR(probe.frame_rate, 30, 0.01);
  EXPECT_TRUE(probe.has_audio);
  EXPECT_GT(probe.audio_rms, 0.01) << "the chosen music";

  const auto pictures = decode_all(files[0].string());
  ASSERT_GT(pictures.size(), 90u) << "three clips";
  // Where the player draws its record, stop-record and close buttons (60x60 at these centres),
  // the corners, and the sides of the old full-width plate of the typed text: background.
  const std::vector<std::pair<int, int>> background = {{40, 40}, {110, 40}, {1240, 40}, {1255, 25}, {20, 20},
                                                       {1260, 700}, {20, 700}, {120, 280}, {1160, 280}, {120, 440}};
  int with_plate = 0;
  for (std::size_t i = 10; i + 10 < pictures.size(); i += 5) {
    SCOPED_TRACE("picture " + std::to_string(i));
    const Picture& p = pictures[i];
    for (auto [x, y] : background) {
      const Rgb got = p.at(x, y);
      EXPECT_TRUE(near(got, kYellow, kTolerance)) << "at " << x << "," << y << ": " << got[0] << " " << got[1] << " " << got[2];
    }
    int ink = 0;
    for (int y = 0; y < p.h; y += 2)
      for (int x = 0; x < p.w; x += 2) {
        const Rgb c = p.at(x, y);
        ink += c[0] < 90 && c[1] < 90 && c[2] < 90;
      }
    EXPECT_GT(ink, 400) << "the figures' dark lines";
    // The typed line's plate: white at alpha 200 over yellow, fitted to the words in the middle.
    with_plate += near(p.at(500, 310), {255, 251, 201}, kTolerance);
  }
  EXPECT_GT(with_plate, 3) << "the typed line shows on a plate of its own size";
}

// The loop: GIF's application extension "NETSCAPE2.0" with a loop count of 0 (for ever).
bool loops_for_ever(const fs::path& gif) {
  const std::string bytes = read_text(gif);
  const std::string ext = std::string("NETSCAPE2.0\x03\x01\x00\x00", 15);
  return bytes.find(ext) != std::string::npos;
}

TEST_F(Export, AGifFromTheWindowAtTheChosenSize) {
  const fs::path gallery = dir / "gallery";
  std::string err;
  ASSERT_EQ(run_script(with(kMovie, {"click ExportButton", "click ExportWin/ExportFmt2", "click ExportWin/ExportRes1",
                                     "click ExportWin/ExportBt"}),
                       gallery, err),
            0)
      << err;
  const auto files = files_in(gallery);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].extension(), ".gif");
  const Gif gif = read_gif(files[0].string());
  EXPECT_EQ(gif.width, 640);
  EXPECT_EQ(gif.height, 360);
  EXPECT_NEAR(gif.rate, 15, 0.01);
  EXPECT_FALSE(gif.has_audio);
  EXPECT_TRUE(loops_for_ever(files[0]));
  const auto& pictures = gif.pictures;
  ASSERT_GT(pictures.size(), 45u);
  const Picture& mid = pictures[pictures.size() / 2];
  EXPECT_TRUE(near(mid.at(20, 20), kYellow, 6)) << "the palette holds the background colour";
  EXPECT_TRUE(near(mid.at(620, 20), kYellow, 6)) << "no close button";
}

TEST_F(Export, RenderWritesAGifOfFifteenPicturesASecondThatLoops) {
  struct Case {
    std::vector<std::string> size;
    int width, height;
  } cases[] = {
      {{}, 480, 270},
      {{"--resolution", "320x180"}, 320, 180},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const fs::path out = dir / "demo.gif";
    std::vector<std::string> args = {"render", "--demo", "--frames", "3", "--format", "gif", "--out", out.string(),
                                     "--data-dir", (dir / "data").string()};
    args.insert(args.end(), c.size.begin(), c.size.end());
    Process p(VANTOREL_BIN, args, dir, dir / "out.txt", dir / "err.txt");
    ASSERT_EQ(p.wait_exit(std::chrono::seconds(120)), 0) << read_text(dir / "err.txt");
    const Gif gif = read_gif(out.string());
    EXPECT_EQ(gif.width, c.width);
    EXPECT_EQ(gif.height, c.height);
    EXPECT_NEAR(gif.rate, 15, 0.01);
    EXPECT_FALSE(gif.has_audio);
    EXPECT_GT(gif.pictures.size(), 3u * 15) << "three frames of at least a second";
    for (const Picture& p : gif.pictures) EXPECT_EQ(p.w, c.width);
    EXPECT_TRUE(loops_for_ever(out));
    EXPECT_FALSE(fs::exists(out.string() + ".part"));
    fs::remove(out);
  }
}

// Stopped by a signal while its export runs (the script waiting for it at its end): the app
// ends with the shell's status, its render goes with it, and nothing is left half-written.
TEST_F(Export, AStopSignalDuringAnExportLeavesNoFile) {
  const fs::path gallery = dir / "gallery";
  const fs::path script = dir / "export.txt";
  std::ofstream out(script);
  for (const auto& l : with(kMovie, {"click ExportButton", "click ExportWin/ExportRes3", "click ExportWin/ExportBt"})) out << l << "\n";
  out.close();
  Process p(VANTOREL_BIN,
            {"--headless", "--script", script.string(), "--data-dir", (dir / "data").string(), "--gallery", gallery.string(), "--lang", "en"},
            dir, dir / "out.txt", dir / "err.txt");
  ASSERT_TRUE(p.started());
  auto writing = [&] {
    for (auto& f : files_in(gallery))
      if (f.extension() == ".part") return true;
    return false;
  };
  ASSERT_TRUE(p.wait_for(writing, std::chrono::seconds(120))) << read_text(dir / "err.txt");
  p.signal(SIGTERM);
  EXPECT_EQ(p.wait_exit(std::chrono::seconds(60)), 143) << read_text(dir / "err.txt");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(files_in(gallery).empty()) << "no movie and no .part";
  for (auto& f : files_in(dir / "data")) EXPECT_EQ(f.filename().string().rfind("export-", 0), std::string::npos) << f;
}

TEST_F(Export, CancelledOrRefusedExportsLeaveNoFile) {
  // Cancelled a moment after it started: the script waits for the render to stop.
  {
    const fs::path gallery = dir / "gallery";
    std::string err;
    ASSERT_EQ(run_script(with(kMovie, {"click ExportButton", "click ExportWin/ExportRes3", "click ExportWin/ExportBt", "wait 0.3",
                                       "click ExportWin/CancelBt", "frames 2", "dump " + (dir / "cancel.json").string()}),
                         gallery, err),
              0)
        << err;
    EXPECT_TRUE(files_in(gallery).empty()) << "no movie and no .part";
    for (auto& f : files_in(dir / "data")) EXPECT_EQ(f.filename().string().rfind("export-", 0), std::string::npos) << f;
  }
  // A gallery that is a file: a clear message in the window, nothing written.
  {
    const fs::path file = dir / "not-a-folder";
    std::ofstream(file) << "x";
    const fs::path gallery = file / "gallery";
    std::string err;
    ASSERT_EQ(run_script(with(kMovie, {"click ExportButton", "click ExportWin/ExportBt", "dump " + (dir / "refused.json").string()}),
                         gallery, err),
              0)
        << err;
    EXPECT_EQ(read_text(file), "x");
    const std::string dump = read_text(dir / "refused.json");
    EXPECT_NE(dump.find("Cannot export: Cannot make the folder " + gallery.string()), std::string::npos);
    for (auto& f : files_in(dir)) EXPECT_EQ(f.filename().string().rfind("Vantorel_", 0), std::string::npos) << f;
  }
}

}  // namespace
}  // namespace vantorel::testing

namespace vantorel::testing {
namespace {

std::tm at(int year, int mon, int day, int h, int m, int s) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = mon - 1;
  t.tm_mday = day;
  t.tm_hour = h;
  t.tm_min = m;
  t.tm_sec = s;
  return t;
}

storage::ExportSettings settings_in(const fs::path& dir) {
  storage::ExportSettings s;
  s.program = VANTOREL_BIN;
  s.gallery_dir = (dir / "gallery").string();
  s.work_dir = (dir / "work").string();
  s.env.emplace_back("VANTOREL_ASSETS", VANTOREL_ASSET_DIR);
  return s;
}

// The gallery's names: the date and time, and a number after it when that name is taken by a
// file or by an export still being written.
TEST_F(Export, NamesNeverReplaceAFile) {
  AppFixture::Config c;
  c.first_scene = "SelectMovie";
  AppFixture app(c);
  storage::ExportSettings s = settings_in(dir);
  s.local_time = [] { return at(2027, 3, 9, 7, 5, 0); };
  fs::create_directories(s.gallery_dir);
  storage::ExportJob::install(app.engine(), s);
  storage::ExportJob* job = storage::ExportJob::of(app.engine());
  ASSERT_NE(job, nullptr);
  struct Case {
    std::vector<std::string> there;
    bool gif;
    std::string want;
  } cases[] = {
      {{}, false, "Vantorel_2027_03_09_07_05_00.mp4"},
      {{}, true, "Vantorel_2027_03_09_07_05_00.gif"},
      {{"Vantorel_2027_03_09_07_05_00.mp4"}, false, "Vantorel_2027_03_09_07_05_00_2.mp4"},
      {{"Vantorel_2027_03_09_07_05_00.mp4"}, true, "Vantorel_2027_03_09_07_05_00.gif"},
      {{"Vantorel_2027_03_09_07_05_00.mp4", "Vantorel_2027_03_09_07_05_00_2.mp4.part"}, false, "Vantorel_2027_03_09_07_05_00_3.mp4"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.want);
    for (auto& f : files_in(s.gallery_dir)) fs::remove(f);
    for (auto& name : k.there) std::ofstream(fs::path(s.gallery_dir) / name) << "taken";
    EXPECT_EQ(job->next_file(k.gif), (fs::path(s.gallery_dir) / k.want).string());
  }
}

// A render that refuses to start (here: a clips folder that has gone) ends the export with the
// render's own words in the window; nothing is left in the gallery or the work folder.
TEST_F(Export, ARenderThatFailsSaysWhyAndLeavesNoFile) {
  AppFixture::Config c;
  c.first_scene = "SelectMovie";
  AppFixture app(c);
  app.step(2);
  app.run("add 137 L");
  storage::ExportSettings s = settings_in(dir);
  const fs::path gone = dir / "clips-gone";
  s.extra_args = {"--clips", gone.string()};
  storage::ExportJob::install(app.engine(), s);
  storage::ExportJob* job = storage::ExportJob::of(app.engine());
  app.press("ExportButton");
  app.press("ExportWin/ExportBt");
  ASSERT_TRUE(job->busy());
  for (int i = 0; i < 12000 && job->busy(); ++i) {
    app.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(job->state(), storage::ExportJob::State::Failed);
  EXPECT_NE(job->message().find("--clips " + gone.string()), std::string::npos) << job->message();
  app.step();
  const std::string shown = app.object("ExportWin/ExportStatus")->get_component<scene::TextLabel>()->text;
  EXPECT_EQ(shown, "Export failed: " + job->message());
  EXPECT_TRUE(files_in(s.gallery_dir).empty());
  EXPECT_TRUE(files_in(s.work_dir).empty()) << "the copy of the movie is gone";
}

}  // namespace
}  // namespace vantorel::testing

namespace vantorel::testing {
namespace {

// Steps the app until the export ends (a real render in a child process).
void wait_for(AppFixture& app, storage::ExportJob& job) {
  for (int i = 0; i < 40000 && job.busy(); ++i) {
    app.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::string label(AppFixture& app, const std::string& path) {
  scene::Object* o = app.object(path);
  auto* l = o ? o->get_component<scene::TextLabel>() : nullptr;
  return l ? l->text : "(no label at " + path + ")";
}

// PATH with a folder of our own in front, for as long as the test runs.
struct PathInFront {
  std::string old;
  explicit PathInFront(const fs::path& folder) {
    const char* p = std::getenv("PATH");
    old = p ? p : "";
    ::setenv("PATH", (folder.string() + ":" + old).c_str(), 1);
  }
  ~PathInFront() { ::setenv("PATH", old.c_str(), 1); }
};

// The editor goes on while the export runs (the window put away, frames added), and the movie
// exported is the one Export was pressed on. At the end the window comes back naming the file,
// and "Open folder" hands the folder to xdg-open as one argument, never through a shell.
TEST_F(Export, TheEditorGoesOnMeanwhileAndTheWindowComesBackWithTheFile) {
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  const fs::path opened = dir / "opened.txt";
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << opened.string() << "'\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  PathInFront path(bin);

  AppFixture::Config c;
  c.first_scene = "SelectMovie";
  AppFixture app(c);
  app.step(2);
  app.run("add 137 L");
  storage::ExportSettings s = settings_in(dir);
  s.gallery_dir = (dir / "my gallery; $(touch pwned)").string();
  s.local_time = [] { return at(2027, 3, 9, 7, 5, 0); };
  storage::ExportJob::install(app.engine(), s);
  storage::ExportJob* job = storage::ExportJob::of(app.engine());

  app.press("ExportButton");
  app.press("ExportWin/ExportRes1");
  app.press("ExportWin/ExportBt");
  ASSERT_TRUE(job->busy());
  app.press("ExportWin/CloseBt");
  EXPECT_EQ(app.object("ExportWin")->anchored_position(), (scene::Vec2{0, 5000}));
  app.run("add 146 R");
  const int frames_now = editor::FrameStrip::of(app.engine()).button_count;
  EXPECT_GE(frames_now, 2) << "the editor took the new frames while the export ran";
  wait_for(app, *job);
  ASSERT_EQ(job->state(), storage::ExportJob::State::Done) << job->message();
  const std::string file = s.gallery_dir + "/Vantorel_2027_03_09_07_05_00.mp4";
  EXPECT_EQ(job->file(), file);
  app.step();
  EXPECT_EQ(app.object("ExportWin")->anchored_position(), (scene::Vec2{0, 0})) << "back with the news";
  EXPECT_EQ(label(app, "ExportWin/ExportStatus"), "Saved: " + file);
  EXPECT_EQ(editor::FrameStrip::of(app.engine()).button_count, frames_now) << "the editor's movie is its own";

  // One clip of the axe: the frames added later are not in it.
  media::ProbeResult probe;
  std::string error;
  ASSERT_TRUE(media::probe(file, probe, error)) << error;
  EXPECT_EQ(probe.width, 640);
  EXPECT_EQ(probe.height, 360);
  EXPECT_LT(probe.video_frames, 100);

  app.press("ExportWin/OpenFolderBt");
  for (int i = 0; i < 500 && read_text(opened).empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(read_text(opened), "1\n" + s.gallery_dir + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

// Closing the app while an export runs asks first, in the editor and in the player; keeping
// on leaves the export running, stopping ends it with nothing left behind. Without an export
// the app closes at once.
TEST_F(Export, ClosingTheAppDuringAnExportAsksFirst) {
  auto close_window = [](AppFixture& app) {
    scene::InputEvent quit;
    quit.type = scene::InputEvent::Type::Quit;
    app.engine().post_input(quit);
    app.step();
  };
  AppFixture::Config c;
  c.first_scene = "SelectMovie";
  {
    AppFixture idle(c);
    idle.step(2);
    storage::ExportJob::install(idle.engine(), settings_in(dir));
    close_window(idle);
    EXPECT_TRUE(idle.engine().quit_requested());
  }
  AppFixture app(c);
  app.step(2);
  for (const char* line : {"add 137 L", "add 146 R", "add 75 L", "add 78 R", "add 213 L"}) app.run(line);
  const storage::ExportSettings s = settings_in(dir);
  storage::ExportJob::install(app.engine(), s);
  storage::ExportJob* job = storage::ExportJob::of(app.engine());
  app.press("ExportButton");
  app.press("ExportWin/ExportRes3");
  app.press("ExportWin/ExportBt");
  ASSERT_TRUE(job->busy());

  close_window(app);
  EXPECT_FALSE(app.engine().quit_requested());
  EXPECT_EQ(app.object("ExportQuitWin")->anchored_position(), (scene::Vec2{0, 0}));
  app.press("ExportQuitWin/NoBt1");
  EXPECT_EQ(app.object("ExportQuitWin")->anchored_position(), (scene::Vec2{0, -5000}));
  EXPECT_TRUE(job->busy());

  app.press("ExportWin/CloseBt");
  app.press("PlayButton");
  for (int i = 0; i < 20 && app.engine().scene_name() != "PlayMovie"; ++i) app.step();
  ASSERT_EQ(app.engine().scene_name(), "PlayMovie");
  ASSERT_TRUE(job->busy()) << "playing the movie does not stop its export";
  close_window(app);
  EXPECT_FALSE(app.engine().quit_requested());
  EXPECT_EQ(app.object("ExportQuitWin")->anchored_position(), (scene::Vec2{0, 0}));
  EXPECT_EQ(label(app, "ExportQuitWin/Text"), "An export is running. Stop it and quit?");
  app.press("ExportQuitWin/YesBt1");
  EXPECT_TRUE(app.engine().quit_requested());
  EXPECT_EQ(job->state(), storage::ExportJob::State::Cancelled);
  EXPECT_TRUE(files_in(s.gallery_dir).empty());
  EXPECT_TRUE(files_in(s.work_dir).empty());
}

// Refused before anything starts, with the reason in the window and nothing written: an empty
// timeline, too little room in the gallery.
TEST_F(Export, RefusedBeforeItStartsWithTheReason) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::uintmax_t min_free;
    std::string want_start;  // the status text starts with this ("<gallery>" stands for the folder)
  } cases[] = {
      {"an empty timeline", {}, 0, "Cannot export: There is nothing to export yet: add a frame first"},
      {"less room than any disk here", {"add 137 L"}, std::uintmax_t(1) << 62, "Cannot export: Not enough free space in <gallery> ("},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    AppFixture::Config c;
    c.first_scene = "SelectMovie";
    AppFixture app(c);
    app.step(2);
    for (const std::string& line : k.lines) app.run(line);
    storage::ExportSettings s = settings_in(dir);
    s.min_free_bytes = k.min_free;
    storage::ExportJob::install(app.engine(), s);
    app.press("ExportButton");
    app.press("ExportWin/ExportBt");
    app.step();
    EXPECT_FALSE(storage::ExportJob::of(app.engine())->busy());
    std::string want = k.want_start;
    if (auto at = want.find("<gallery>"); at != std::string::npos) want.replace(at, 9, s.gallery_dir);
    const std::string shown = label(app, "ExportWin/ExportStatus");
    EXPECT_EQ(shown.rfind(want, 0), 0u) << shown;
    EXPECT_TRUE(files_in(s.gallery_dir).empty());
    EXPECT_TRUE(files_in(s.work_dir).empty());
  }
}

// The music switch says what the export will hold, and a press changes only what it shows.
TEST_F(Export, TheMusicSwitchSaysWhatTheFileWillHold) {
  AppFixture::Config c;
  c.first_scene = "SelectMovie";
  AppFixture app(c);
  app.step(2);
  app.run("add 137 L");
  storage::ExportJob::install(app.engine(), settings_in(dir));
  app.press("ExportButton");
  const std::string music = "ExportWin/ExportMusic/Text";
  EXPECT_EQ(label(app, music), "Music: none chosen");
  app.press("ExportWin/ExportMusic");
  EXPECT_EQ(label(app, music), "Music: none chosen");
  app.press("ExportWin/CloseBt");
  // The clips' effects off too, so that the movie has no sound at all.
  for (const char* b : {"EffectsBt", "BgmBt", "BGMBt2", "BgmBt", "ExportButton"}) app.press(b);
  EXPECT_EQ(label(app, music), "Music: on");
  app.press("ExportWin/ExportMusic");
  EXPECT_EQ(label(app, music), "Music: off");
  app.press("ExportWin/ExportFmt2");
  EXPECT_EQ(label(app, music), "Music: none (GIF)");
  app.press("ExportWin/ExportMusic");
  app.press("ExportWin/ExportFmt1");
  EXPECT_EQ(label(app, music), "Music: off") << "the press on the GIF's greyed switch changed nothing";

  // Off (with the effects off) means a file without sound; the editor keeps its choice.
  storage::ExportJob* job = storage::ExportJob::of(app.engine());
  app.press("ExportWin/ExportRes1");
  app.press("ExportWin/ExportBt");
  wait_for(app, *job);
  ASSERT_EQ(job->state(), storage::ExportJob::State::Done) << job->message();
  media::ProbeResult probe;
  std::string error;
  ASSERT_TRUE(media::probe(job->file(), probe, error)) << error;
  EXPECT_GT(probe.video_frames, 0);
  EXPECT_FALSE(probe.has_audio);
  EXPECT_EQ(editor::Movie::of(app.engine()).music(), 2);
}

// Own music (no track chosen) counts as music for the switch, and the export carries the file's
// sound; switched off, the export has none.
TEST_F(Export, OwnMusicIsExportedLikeATrack) {
  const std::string file = (dir / "own.wav").string();
  std::string error;
  ASSERT_TRUE(media::write_audio_file(file, std::vector<std::int16_t>(96000 * 2, 4000), error)) << error;
  AppFixture::Config c;
  c.first_scene = "SelectMovie";
  AppFixture app(c);
  app.step(2);
  app.run("add 137 L");
  app.run("drop " + file);
  app.press("BGMWin/Panel/CloseBt");
  ASSERT_EQ(editor::Movie::of(app.engine()).music(), -1) << "no track underneath";
  storage::ExportJob::install(app.engine(), settings_in(dir));
  storage::ExportJob* job = storage::ExportJob::of(app.engine());
  app.press("ExportButton");
  EXPECT_EQ(label(app, "ExportWin/ExportMusic/Text"), "Music: on");
  app.press("ExportWin/ExportRes1");
  app.press("ExportWin/ExportBt");
  wait_for(app, *job);
  ASSERT_EQ(job->state(), storage::ExportJob::State::Done) << job->message();
  scene::AudioClipPtr sound = media::decode_audio_file(job->file(), error);
  ASSERT_NE(sound, nullptr) << error;
  int peak = 0;
  for (std::size_t f = 4800; f < 24000; ++f) peak = std::max(peak, std::abs(int(sound->samples()[2 * f])));
  EXPECT_NEAR(peak, 4000, 100) << "the file's steady level";

  app.press("ExportWin/ExportMusic");
  EXPECT_EQ(label(app, "ExportWin/ExportMusic/Text"), "Music: off");
  // With the clips' effects off as well, the file has no sound at all.
  app.engine().mixer().set_effects_on(false);
  app.press("ExportWin/ExportBt");
  wait_for(app, *job);
  ASSERT_EQ(job->state(), storage::ExportJob::State::Done) << job->message();
  media::ProbeResult probe;
  ASSERT_TRUE(media::probe(job->file(), probe, error)) << error;
  EXPECT_FALSE(probe.has_audio);
  EXPECT_EQ(editor::SelectBt::BgmFile, file) << "the editor keeps its choice";
}

// `render --slot N` paints the slot's own background, as the editor chose it before saving, at
// the smallest size and at 1920x1080.
TEST_F(Export, RenderOfASlotPaintsItsBackground) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  {
    AppFixture::Config c;
    c.first_scene = "SelectMovie";
    AppFixture app(c);
    app.step(2);
    app.run("add 137 L");
    for (const char* b : {"BgColorBt", "BgColor4", "BgColorBt"}) app.press(b);
    app.object("SaveManager")->get_component<storage::SaveSystem>()->SaveClick(1);
    app.step(2);
    for (const char* f : {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"})
      if (fs::exists(fs::path(app.data_dir()) / f)) fs::copy_file(fs::path(app.data_dir()) / f, data / f);
  }
  // Vector-drawn clips at any of the offered sizes, up to 1920x1080.
  for (auto [w, h] : {std::pair{320, 180}, std::pair{1920, 1080}}) {
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    SCOPED_TRACE(size);
    const fs::path out = dir / ("slot-" + size + ".mp4");
    Process p(VANTOREL_BIN, {"render", "--slot", "1", "--out", out.string(), "--resolution", size, "--data-dir", data.string()}, dir,
              dir / "out.txt", dir / "err.txt");
    ASSERT_EQ(p.wait_exit(std::chrono::seconds(180)), 0) << read_text(dir / "err.txt");
    const auto pictures = decode_all(out.string());
    ASSERT_GT(pictures.size(), 20u);
    EXPECT_EQ(pictures[0].w, w);
    EXPECT_EQ(pictures[0].h, h);
    for (std::size_t i : {std::size_t(5), pictures.size() / 2, pictures.size() - 5})
      for (auto [x, y] : {std::pair{4, 4}, std::pair{w - 5, 4}, std::pair{4, h - 5}, std::pair{w - 5, h - 5}}) {
        const Rgb got = pictures[i].at(x, y);
        EXPECT_TRUE(near(got, kYellow, kTolerance)) << "picture " << i << " at " << x << "," << y << ": " << got[0] << " " << got[1]
                                                    << " " << got[2];
      }
  }
}

// A slot with its own background and own music, drawn in three pieces side by side: every
// picture, also next to the joins, holds the background; the sound is the file's at its own
// level and fades out at the end. The same slot as a GIF is drawn whatever --jobs says.
TEST_F(Export, PiecesKeepTheSlotsBackgroundAndOwnMusic) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  // A steady 441 Hz sine of amplitude 10000, forty seconds: longer than the movie.
  std::vector<std::int16_t> tone(std::size_t(40 * 48000) * 2);
  for (std::size_t i = 0; i < tone.size() / 2; ++i)
    tone[2 * i] = tone[2 * i + 1] = std::int16_t(std::lround(10000 * std::sin(2 * M_PI * 441 * double(i) / 48000)));
  const std::string music = (dir / "own tune.ogg").string();
  std::string error;
  ASSERT_TRUE(media::write_audio_file(music, tone, error)) << error;
  {
    AppFixture::Config c;
    c.first_scene = "SelectMovie";
    AppFixture app(c);
    app.step(2);
    for (int round = 0; round < 3; ++round)
      for (const char* line : {"add 75 L", "add 78 R", "add 213 L"}) app.run(line);
    ASSERT_EQ(editor::FrameStrip::of(app.engine()).button_count, 9);
    for (const char* b : {"BgColorBt", "BgColor4", "BgColorBt"}) app.press(b);
    app.run("drop " + music);
    app.object("SaveManager")->get_component<storage::SaveSystem>()->SaveClick(1);
    app.step(2);
    for (const char* f : {"preferences.sqlite", "preferences.sqlite-wal", "preferences.sqlite-shm"})
      if (fs::exists(fs::path(app.data_dir()) / f)) fs::copy_file(fs::path(app.data_dir()) / f, data / f);
  }
  const fs::path out = dir / "pieces.mp4";
  // The effects off: the sound measured is the music alone.
  Process p(VANTOREL_BIN,
            {"render", "--slot", "1", "--jobs", "3", "--effects", "off", "--out", out.string(), "--resolution", "320x180", "--data-dir",
             data.string()},
            dir, dir / "out.txt", dir / "err.txt");
  ASSERT_EQ(p.wait_exit(std::chrono::seconds(180)), 0) << read_text(dir / "err.txt");
  const std::string err = read_text(dir / "err.txt");
  const std::smatch m = [&] {
    std::smatch r;
    std::regex_search(err, r, std::regex(R"(\((\d+) pictures, [0-9.]+ s; 3 pieces side by side from frames 1, 4, 7, pictures 0, (\d+), (\d+);)"));
    return r;
  }();
  ASSERT_EQ(m.size(), 4u) << err;
  const auto pictures = decode_all(out.string());
  ASSERT_EQ(pictures.size(), std::stoul(m[1].str()));
  std::vector<std::size_t> looked = {0, 1, pictures.size() - 1};
  for (int j : {2, 3})
    for (std::size_t i = std::stoul(m[j].str()) - 1; i <= std::stoul(m[j].str()); ++i) looked.push_back(i);
  for (std::size_t i : looked)
    for (auto [x, y] : {std::pair{4, 4}, std::pair{315, 4}, std::pair{4, 175}, std::pair{315, 175}}) {
      const Rgb got = pictures[i].at(x, y);
      EXPECT_TRUE(near(got, kYellow, kTolerance)) << "picture " << i << " at " << x << "," << y << ": " << got[0] << " " << got[1] << " "
                                                  << got[2];
    }

  scene::AudioClipPtr sound = media::decode_audio_file(out.string(), error);
  ASSERT_NE(sound, nullptr) << error;
  const auto& s = sound->samples();
  auto peak = [&](std::size_t from, std::size_t to) {
    int top = 0;
    for (std::size_t f = from; f < to && 2 * f < s.size(); ++f) top = std::max(top, std::abs(int(s[2 * f])));
    return top;
  };
  const std::size_t end = pictures.size() * 48000 / 30;
  EXPECT_NEAR(peak(48000, 96000), 10000, 600) << "the slot's own music at its own level";
  EXPECT_NEAR(peak(end - 36000, end - 26400), 10000, 600) << "full level until the last half second";
  EXPECT_NEAR(peak(end - 6000, end - 3600), 2500, 600) << "a quarter left 0.125 s before the end";
  EXPECT_LE(peak(end - 600, end + 4800), 500) << "silent at the end";

  const fs::path gif_out = dir / "pieces.gif";
  Process g(VANTOREL_BIN, {"render", "--slot", "1", "--jobs", "3", "--format", "gif", "--out", gif_out.string(), "--resolution", "320x180",
                           "--data-dir", data.string()},
            dir, dir / "out.txt", dir / "err.txt");
  ASSERT_EQ(g.wait_exit(std::chrono::seconds(180)), 0) << read_text(dir / "err.txt");
  const Gif gif = read_gif(gif_out.string());
  EXPECT_NEAR(gif.rate, 15, 0.01);
  EXPECT_EQ(gif.pictures.size(), (pictures.size() + 1) / 2) << "every other picture of the same movie";
  for (std::size_t i : {std::size_t(1), gif.pictures.size() / 2, gif.pictures.size() - 1})
    EXPECT_TRUE(near(gif.pictures[i].at(4, 4), kYellow, 6)) << "picture " << i;
}

}  // namespace
}  // namespace vantorel::testing

namespace vantorel::testing {
namespace {

// The gallery sorts by name as it does by time: every field has its width.
TEST_F(Export, NamesAreZeroPadded) {
  struct Case {
    std::tm t;
    bool gif;
    const char* want;
  } cases[] = {
      {at(2027, 1, 5, 4, 26, 35), false, "Vantorel_2027_01_05_04_26_35.mp4"},
      {at(2027, 3, 9, 7, 5, 0), true, "Vantorel_2027_03_09_07_05_00.gif"},
      {at(2026, 12, 31, 23, 59, 59), false, "Vantorel_2026_12_31_23_59_59.mp4"},
      {at(2030, 10, 1, 0, 0, 9), false, "Vantorel_2030_10_01_00_00_09.mp4"},
  };
  for (const Case& k : cases) EXPECT_EQ(storage::export_file_name(k.t, k.gif), k.want);
}

// Names are in the person's own time, not UTC: with Tokyo's zone (UTC+9, no summer time) the
// name is the UTC time nine hours on.
TEST_F(Export, NamesAreInTheLocalTimeZone) {
  const char* old = std::getenv("TZ");
  const std::string kept = old ? old : "";
  ::setenv("TZ", "Asia/Tokyo", 1);
  ::tzset();
  AppFixture::Config c;
  c.first_scene = "SelectMovie";
  AppFixture app(c);
  storage::ExportSettings s = settings_in(dir);
  storage::ExportJob::install(app.engine(), s);
  auto tokyo = [](std::time_t t) {
    t += 9 * 3600;
    std::tm u{};
    gmtime_r(&t, &u);
    char name[64];
    std::strftime(name, sizeof name, "Vantorel_%Y_%m_%d_%H_%M_%S.mp4", &u);
    return std::string(name);
  };
  const std::time_t before = std::time(nullptr);
  const std::string got = fs::path(storage::ExportJob::of(app.engine())->next_file(false)).filename().string();
  const std::time_t after = std::time(nullptr);
  if (old) ::setenv("TZ", kept.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
  EXPECT_TRUE(got == tokyo(before) || got == tokyo(after)) << got << " is not " << tokyo(before);
}

// A GIF's pictures are written with its palette after the drawing, which takes the longer part:
// the bar and the words keep moving through it, in both languages. Once it is done the Cancel
// button only closes the window and says so; "Open folder" where no file manager answers says
// where the file is instead of nothing.
class ExportLanguages : public Export, public ::testing::WithParamInterface<std::string> {};

TEST_P(ExportLanguages, AGifsBarMovesWhileItsPicturesAreWrittenAndTheWindowSaysWhatIsLeftToDo) {
  const bool ja = GetParam() == "ja";
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  // xdg-open where no desktop answers: "a required tool could not be found".
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 3\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  PathInFront path(bin);

  AppFixture::Config c;
  c.first_scene = "SelectMovie";
  c.lang = GetParam();
  AppFixture app(c);
  app.step(2);
  app.run("add 137 L");
  storage::ExportSettings s = settings_in(dir);
  storage::ExportJob::install(app.engine(), s);
  storage::ExportJob* job = storage::ExportJob::of(app.engine());
  app.press("ExportButton");
  app.step();
  EXPECT_EQ(label(app, "ExportWin/CancelBt/Text"), ja ? "閉じる" : "Close") << "nothing to cancel yet";
  app.press("ExportWin/ExportFmt2");
  app.press("ExportWin/ExportRes1");
  app.press("ExportWin/ExportBt");
  ASSERT_TRUE(job->busy());
  app.step();
  EXPECT_EQ(label(app, "ExportWin/CancelBt/Text"), ja ? "キャンセル" : "Cancel");

  std::set<int> written;            // GIF pictures the job had written, step by step
  std::set<std::string> said;       // and what the window said of it
  float last = 0;
  bool steady = true;
  const std::string writing = ja ? "GIFを書いています… " : "Writing the GIF… picture ";
  for (int i = 0; i < 40000 && job->busy(); ++i) {
    app.step();
    if (job->phase() == storage::ExportJob::Phase::WritingGif && job->busy()) written.insert(job->done());
    if (const std::string text = label(app, "ExportWin/ExportStatus"); text.rfind(writing, 0) == 0) said.insert(text);
    steady = steady && job->fraction() >= last;
    last = job->fraction();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(job->state(), storage::ExportJob::State::Done) << job->message();
  EXPECT_GE(written.size(), 3u) << "the bar moved while the pictures were written";
  EXPECT_TRUE(steady) << "the bar never went back";
  EXPECT_GE(said.size(), 3u) << "the words moved with it";
  app.step();
  EXPECT_EQ(label(app, "ExportWin/CancelBt/Text"), ja ? "閉じる" : "Close");

  app.press("ExportWin/OpenFolderBt");
  const std::string no_opener = (ja ? "フォルダを開けませんでした (ファイルマネージャーが応答しません): " : "No file manager opened the folder: ") +
                                fs::absolute(s.gallery_dir).string();
  for (int i = 0; i < 500 && label(app, "ExportWin/ExportStatus") != no_opener; ++i) {
    app.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(label(app, "ExportWin/ExportStatus"), no_opener);
}

INSTANTIATE_TEST_SUITE_P(Both, ExportLanguages, ::testing::Values("en", "ja"));

// The size and format chosen come back at the next start, every one of them, and a settings
// file the app did not write keeps its other keys; a value it cannot use is left out.
TEST_F(Export, TheChosenSizeAndFormatComeBackAtTheNextStart) {
  const fs::path data = dir / "data";
  fs::create_directories(data);
  std::ofstream(data / "settings.json") << R"({"ads": "offline"})";
  const char* sizes[] = {"640x360", "1280x720", "1920x1080"};
  for (int size = 1; size <= 3; ++size)
    for (int format = 1; format <= 2; ++format) {
      SCOPED_TRACE(std::string(sizes[size - 1]) + (format == 2 ? " gif" : " mp4"));
      AppFixture::Config c;
      c.first_scene = "SelectMovie";
      c.data_dir = data.string();
      {
        AppFixture app(c);
        app.step(2);
        app.press("ExportButton");
        // Away from the choice first, so that every press is a change.
        app.press(size == 1 ? "ExportWin/ExportRes2" : "ExportWin/ExportRes1");
        app.press(format == 1 ? "ExportWin/ExportFmt2" : "ExportWin/ExportFmt1");
        app.press("ExportWin/ExportRes" + std::to_string(size));
        app.press("ExportWin/ExportFmt" + std::to_string(format));
      }
      const nlohmann::json file = nlohmann::json::parse(read_text(data / "settings.json"));
      EXPECT_EQ(file["ads"], "offline");
      EXPECT_EQ(file["export"]["size"], sizes[size - 1]);
      EXPECT_EQ(file["export"]["format"], format == 2 ? "gif" : "mp4");
      AppFixture again(c);
      again.step(2);
      auto* win = again.object("ExportWin")->get_component<storage::ExportWin>();
      EXPECT_EQ(win->Res_Num, size);
      EXPECT_EQ(win->Fmt_Num, format);
      auto tint = [&](const std::string& name) { return again.object(name)->get_component<scene::Button>()->normal_color; };
      EXPECT_EQ(tint("ExportRes" + std::to_string(size)), ui::kChosenTint);
      EXPECT_EQ(tint("ExportFmt" + std::to_string(format)), ui::kChosenTint);
    }
  // What the app cannot use is left out: the window starts as it would without it.
  for (const char* bad : {R"({"export": {"size": "100x100", "format": "webm"}})", R"({"export": 5})"}) {
    SCOPED_TRACE(bad);
    std::ofstream(data / "settings.json") << bad;
    AppFixture::Config c;
    c.first_scene = "SelectMovie";
    c.data_dir = data.string();
    AppFixture app(c);
    app.step(2);
    auto* win = app.object("ExportWin")->get_component<storage::ExportWin>();
    EXPECT_EQ(win->Res_Num, 2);
    EXPECT_EQ(win->Fmt_Num, 1);
  }
}

}  // namespace
}  // namespace vantorel::testing
