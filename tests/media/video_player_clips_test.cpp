// The video player with real clips: a synthesized clip, the same clip exported to an MP4 file
// and played back from it, and a damaged file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

#include "catalogue/table/catalogue_table.h"
#include "media/builtin_clips.h"
#include "media/file_clip.h"
#include "media/mp4_writer.h"
#include "scene/engine.h"
#include "scene/video_player.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;

// Runs the video player step by step inside an engine and checks its events, its timing and the
// pixels in its target. The fixture loads the catalogue once for the suite and gives each test its
// own engine, clip library and temporary folder. A player from make_player reports its events into
// a Recorder held by reference, so that Recorder must live as long as the player can still raise
// events. Preparing shows its outcome after the next engine step, so the tests step once before
// reading the counts. For the file case, pictures go from a clip's stream through the MP4 writer
// into a file, and a second player reads them back.
struct Recorder {
  int prepared = 0, loops = 0, errors = 0;
  std::string last_error;
  std::vector<long> loop_frames;
};

class VideoPlayerClips : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(catalogue::load_catalogue(catalogue::catalogue_path(VANTOREL_ASSET_DIR), table_, error)) << error;
  }
  void SetUp() override {
    std::random_device rd;
    // The random suffix keeps test runs going on at the same time from sharing, and deleting, each
    // other's files.
    dir_ = fs::temp_directory_path() / ("vantorel-vp-" + std::to_string(rd()));
    fs::create_directories(dir_);
    library_ = media::make_builtin_clip_library(table_, false);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The caller starts playback itself. The default 320x180 is also the size at which the tests
  // export and read their reference pictures, so pixels compare one to one without scaling.
  scene::VideoPlayer* make_player(scene::ClipMediaPtr clip, Recorder& rec, int w = 320, int h = 180) {
    scene::Object* o = engine_.create_object("Player");
    auto* vp = o->add_component<scene::VideoPlayer>();
    vp->play_on_awake = false;
    vp->is_looping = true;
    vp->target_texture = std::make_shared<scene::RenderTarget>(w, h);
    vp->set_clip(std::move(clip));
    vp->prepare_completed.subscribe([&rec](scene::VideoPlayer&) { ++rec.prepared; });
    vp->loop_point_reached.subscribe([this, &rec](scene::VideoPlayer&) {
      ++rec.loops;
      rec.loop_frames.push_back(engine_.frame());
    });
    vp->error_received.subscribe([&rec](scene::VideoPlayer&, const std::string& m) {
      ++rec.errors;
      rec.last_error = m;
    });
    return vp;
  }

  // Writes every picture of the built-in clip to an MP4, as `vantorel-clips export` does.
  std::string export_clip(const std::string& name, int w, int h) {
    auto stream = library_->find(name)->open();
    std::string error;
    EXPECT_TRUE(stream->prepare(w, h, error)) << error;
    std::string path = (dir_ / (name + ".mp4")).string();
    media::Mp4Writer writer;
    EXPECT_TRUE(writer.open(path, w, h, 30, false, error)) << error;
    std::vector<std::uint32_t> px(std::size_t(w) * h);
    for (int i = 0; i < stream->frame_count(); ++i) {
      EXPECT_TRUE(stream->read_frame(i, px.data(), w * 4, error));
      writer.add_video_frame(px.data(), w * 4);
    }
    // The file has to be finished before its path is handed out, because the caller plays it
    // straight away.
    EXPECT_TRUE(writer.finish(error)) << error;
    return path;
  }

  // Average difference per colour channel, from 0 to 255. The shifts 0, 8 and 16 cover three
  // channels and leave out the top byte. Sizes are taken from a, so b must be at least as large.
  static double mean_difference(const scene::Image& a, const scene::Image& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        for (int s = 0; s < 24; s += 8) sum += std::abs(int((a.at(x, y) >> s) & 0xFF) - int((b.at(x, y) >> s) & 0xFF));
    return sum / (3.0 * a.width() * a.height());
  }

  static catalogue::CatalogueTable table_;
  fs::path dir_;
  std::shared_ptr<scene::ClipLibrary> library_;
  // Declared last, so it is destroyed first, before library_ and dir_.
  scene::Engine engine_;
};

catalogue::CatalogueTable VideoPlayerClips::table_;

// Plays three passes; checks the events and that the target shows the clip's pictures.
void play_three_passes(scene::Engine& engine, scene::VideoPlayer* vp, Recorder& rec) {
  vp->prepare();
  engine.step();
  // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
  ASSERT_EQ(rec.errors, 0) << rec.last_error;
  ASSERT_EQ(rec.prepared, 1);
  ASSERT_TRUE(vp->is_prepared());
  int n = vp->frame_count();
  ASSERT_GE(n, 30);
  vp->play();
  EXPECT_EQ(vp->picture(), 0) << "playing shows the first picture at once";
  // Taken after play() and before any step, so the loop points below count from the first picture.
  // With n = 30 they fall 59, 119 and 179 steps later; the 181 steps run past the third and stop
  // well short of a fourth at 239.
  long start = engine.frame();
  // 30 pictures a second at 60 steps a second: a pass takes two steps per picture.
  for (int i = 0; i < 3 * 2 * n + 1; ++i) engine.step();
  EXPECT_EQ(rec.loops, 3) << "one loop point per pass; n=" << n << " start=" << start << " at " << ::testing::PrintToString(rec.loop_frames);
  ASSERT_EQ(rec.loop_frames.size(), 3u);
  EXPECT_EQ(rec.loop_frames[0] - start, 2 * n - 1);
  EXPECT_EQ(rec.loop_frames[1] - rec.loop_frames[0], 2 * n);
  EXPECT_EQ(rec.prepared, 1) << "looping does not prepare again";
}

TEST_F(VideoPlayerClips, SynthesizedAndExportedClipPlayTheSame) {
  Recorder synth_rec, file_rec;
  auto* synth = make_player(library_->find("s0005"), synth_rec);
  play_three_passes(engine_, synth, synth_rec);
  std::string path = export_clip("s0005", 320, 180);
  auto* file = make_player(std::make_shared<media::FileClipMedia>("s0005", path), file_rec);
  // The first player still loops in the same engine meanwhile, so synth_rec keeps counting; its
  // values are not read again.
  play_three_passes(engine_, file, file_rec);
  EXPECT_EQ(file->frame_count(), synth->frame_count());
  // Same picture index, same picture (up to the codec's loss).
  synth->stop();
  file->stop();
  synth->play();
  file->play();
  for (int i = 0; i < 41; ++i) engine_.step();
  ASSERT_EQ(synth->picture(), file->picture());
  EXPECT_LT(mean_difference(synth->target_texture->image(), file->target_texture->image()), 6.0);
  // And the picture is a drawing, not an empty target.
  const auto& img = file->target_texture->image();
  // Counts pixels whose second-lowest byte is below 80; more than 200 of the 57600 must be that
  // dark. Without this, two equally blank targets would pass the comparison above.
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) dark += ((img.at(x, y) >> 8) & 0xFF) < 80;
  EXPECT_GT(dark, 200);
}

TEST_F(VideoPlayerClips, DamagedOrMissingFileRaisesTheErrorEvent) {
  std::string bad = (dir_ / "s0001.mp4").string();
  // This file exists but holds 5000 equal bytes, while absent.mp4 is never created, so the loop
  // covers both a failed read of the contents and a failed open.
  std::ofstream(bad, std::ios::binary) << std::string(5000, '\x42');
  for (const std::string& path : {bad, (dir_ / "absent.mp4").string()}) {
    SCOPED_TRACE(path);
    Recorder rec;
    auto* vp = make_player(std::make_shared<media::FileClipMedia>("s0001", path), rec);
    vp->play();  // playing an unprepared clip prepares it first
    engine_.step();
    EXPECT_EQ(rec.errors, 1);
    EXPECT_NE(rec.last_error.find(path), std::string::npos) << rec.last_error;
    EXPECT_EQ(rec.prepared, 0);
    EXPECT_FALSE(vp->is_playing());
    // Further steps show that the player does not try again and repeat the error.
    for (int i = 0; i < 10; ++i) engine_.step();
    EXPECT_EQ(rec.errors, 1) << "the error comes once";
  }
}

TEST_F(VideoPlayerClips, ClipChangeAndNonLoopingEnd) {
  Recorder rec;
  auto* vp = make_player(library_->find("s0010"), rec);
  vp->is_looping = false;
  vp->play();
  engine_.step();
  ASSERT_EQ(rec.prepared, 1);
  EXPECT_TRUE(vp->is_playing());
  int n = vp->frame_count();
  // A pass takes 2 * n steps; the five extra would reveal a player that ran on. The loop point is
  // still raised once at the end, even with looping off.
  for (int i = 0; i < 2 * n + 5; ++i) engine_.step();
  EXPECT_EQ(rec.loops, 1);
  EXPECT_FALSE(vp->is_playing()) << "without looping the player stops at the end";
  // A new clip discards the old preparation but keeps the subscribed handlers, so the same
  // Recorder reaches 2 below.
  vp->set_clip(library_->find("s0023"));
  EXPECT_FALSE(vp->is_prepared());
  vp->play();
  engine_.step();
  EXPECT_EQ(rec.prepared, 2);
  EXPECT_TRUE(vp->is_playing());
}


TEST_F(VideoPlayerClips, EachShownPictureIsTheClipsOwnAtThatIndexAcrossTheLoopAndARestart) {
  // The player draws the next picture while the step goes on; what the target shows must still be
  // exactly the picture due, also where the clip starts over and after a stop.
  Recorder rec;
  auto* vp = make_player(library_->find("s0005"), rec);
  vp->prepare();
  engine_.step();
  ASSERT_EQ(rec.errors, 0) << rec.last_error;
  // A stream of its own, prepared at the player's size, gives the expected pixels without going
  // through the player.
  auto ref = library_->find("s0005")->open();
  std::string error;
  ASSERT_TRUE(ref->prepare(320, 180, error)) << error;
  std::vector<std::uint32_t> want(320 * 180);
  auto shows_its_picture = [&] {
    const int i = vp->picture();
    if (!ref->read_frame(i, want.data(), 320 * 4, error)) return ::testing::AssertionFailure() << error;
    const scene::Image& got = vp->target_texture->image();
    // The width is checked first because std::equal runs through all rows as one block, which
    // lines up only when both have 320 pixels a row.
    if (got.width() != 320 || !std::equal(want.begin(), want.end(), got.data()))
      return ::testing::AssertionFailure() << "the target does not hold picture " << i;
    return ::testing::AssertionSuccess();
  };
  const int n = vp->frame_count();
  vp->play();
  std::vector<int> shown;
  for (int step = 0; step < 2 * n + 8; ++step) {
    engine_.step();
    // Only changes are recorded, so a skipped picture would shift the later entries and fail the
    // index checks below. With n = 30 the 68 steps leave room for the 32 entries needed.
    if (shown.empty() || shown.back() != vp->picture()) shown.push_back(vp->picture());
    ASSERT_TRUE(shows_its_picture()) << "step " << step;
  }
  ASSERT_GE(shown.size(), std::size_t(n + 2));
  EXPECT_EQ(shown[0], 0);
  EXPECT_EQ(shown[std::size_t(n - 1)], n - 1);
  EXPECT_EQ(shown[std::size_t(n)], 0) << "after the last picture the clip starts over";
  EXPECT_EQ(shown[std::size_t(n + 1)], 1);
  vp->stop();
  vp->play();
  EXPECT_EQ(vp->picture(), 0);
  EXPECT_TRUE(shows_its_picture()) << "a restart shows the first picture, not the one drawn ahead";
  engine_.step();
  engine_.step();
  EXPECT_EQ(vp->picture(), 1);
  EXPECT_TRUE(shows_its_picture());
  // Steps a tenth of a second long (a slow machine) pass over the picture drawn ahead.
  for (int k = 0; k < 6; ++k) {
    // At 30 pictures a second, 0.1 s is three pictures: from 1 the player goes to 4, 7, 10, 13, 16
    // and 19. Time is advanced on the player directly, without an engine step.
    vp->advance_media(0.1);
    EXPECT_EQ(vp->picture(), 1 + 3 * (k + 1));
    ASSERT_TRUE(shows_its_picture()) << "stride " << k;
  }
}

}  // namespace
}  // namespace vantorel
