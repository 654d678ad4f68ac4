// The screen recorder as the user sees it: recording the screen with sound into the gallery,
// the video's name, the refusals and the copy that never overwrites.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "device/record_sc.h"
#include "media/ffmpeg_probe.h"
#include "scene/audio_source.h"
#include "scene/screen_recorder.h"
#include "scene/toast.h"
#include "support/app_fixture.h"
#include "support/screen_pixels.h"
#include "video_sink_adapter.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;

// Local time fields for Y-M-D h:m:s.
std::tm local_time(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  // std::tm counts years from 1900 and months from 0, so July 2022 is stored as 122 and 6.
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

TEST(VideoName, DateAndTimeWithoutLeadingZeros) {
  std::tm t = local_time(2022, 7, 30, 9, 5, 3);
  EXPECT_EQ(scene::video_file_name(t), "Video_2022_7_30_9_5_3.mp4");
  EXPECT_EQ(scene::video_file_name(local_time(2022, 12, 31, 23, 59, 59)), "Video_2022_12_31_23_59_59.mp4");
}

// Sets up an app with a recorder that writes into a gallery below the app's own data folder and
// reads its time from a clock the test controls. Nothing is usable until start() has run. A test
// may call start() again to get a fresh app, which also resets the clock and the gallery path.
class Recorder : public ::testing::Test {
 protected:
  std::unique_ptr<testing::AppFixture> app;
  fs::path gallery;
  // The recorder's clock. It is read through a lambda when a name is needed, so changing it
  // between two saves changes the second video's name.
  std::tm when{};

  void start(std::shared_ptr<scene::Permissions> permissions = std::make_shared<scene::DesktopPermissions>(), int w = 640,
             int h = 360, const std::string& lang = "en") {
    testing::AppFixture::Config c;
    c.first_scene = "Demo";
    c.lang = lang;
    // The new app is built before the assignment frees the previous one, so on a repeated start()
    // both exist for a moment.
    app = std::make_unique<testing::AppFixture>(c);
    // Depends on the new app's data folder, so it is worked out again on every start().
    gallery = fs::path(app->data_dir()) / "gallery" / "VideoRecorders";
    when = local_time(2022, 7, 30, 9, 5, 3);
    scene::RecorderSettings s;
    s.private_dir = app->data_dir();
    s.gallery_dir = gallery.string();
    s.width = w;
    s.height = h;
    s.sink = app::mp4_sink_factory();
    s.permissions = std::move(permissions);
    s.local_time = [this] { return when; };
    scene::ScreenRecorder::install(app->engine(), s);
    // buttons() and recorder() find the object by this name.
    scene::Object* o = app->engine().create_object("ScreenRecorder");
    o->add_component<scene::ScreenRecorder>();
    o->add_component<device::RecordSc>();
    app->step();
  }
  // Looked up afresh on each call, because start() replaces the engine and a kept reference would
  // dangle.
  device::RecordSc& buttons() { return *app->engine().find("ScreenRecorder")->get_component<device::RecordSc>(); }
  scene::ScreenRecorder& recorder() { return *app->engine().find("ScreenRecorder")->get_component<scene::ScreenRecorder>(); }
  // Holds the notices that have already faded too, so back() is the latest one even after a long
  // wait. For what is on screen now, a test asks visible().
  std::vector<std::string> notices() { return scene::Toasts::of(app->engine()).history(); }
};

TEST_F(Recorder, RecordsTheScreenWithSoundIntoTheGallery) {
  start();
  // Some music, so the sound track is not silent.
  auto* music = app->engine().find("DemoManager")->add_component<scene::AudioSource>();
  music->clip = app->engine().resources().load_audio("Audio/Bgm/bgm_1");
  music->loop = true;
  music->play();
  buttons().RecStart_Click();
  // 0.05 seconds falls short of the 0.1 second delay; the further 0.1 below brings the total to
  // 0.15 and passes it.
  app->wait(0.05);
  EXPECT_FALSE(recorder().IsRecording()) << "the capture starts 0.1 seconds after the request";
  app->wait(0.1);
  ASSERT_TRUE(recorder().IsRecording());
  app->wait(2.0);
  buttons().RecStop_Click();
  // Half a second after the stop the copy is still due; the further second brings the total to
  // 1.5, past the one-second delay.
  app->wait(0.5);
  EXPECT_FALSE(fs::exists(gallery)) << "the copy waits a second";
  app->wait(1.0);
  fs::path video = gallery / "Video_2022_7_30_9_5_3.mp4";
  ASSERT_TRUE(fs::exists(video));
  EXPECT_EQ(recorder().saved_path(), video.string());
  EXPECT_TRUE(fs::exists(fs::path(app->data_dir()) / "Record.mp4")) << "the temporary file stays";
  ASSERT_FALSE(notices().empty());
  EXPECT_EQ(notices().back(), "Video saved to " + gallery.string());
  media::ProbeResult p;
  std::string error;
  ASSERT_TRUE(media::probe(video.string(), p, error)) << error;
  EXPECT_TRUE(p.has_video);
  EXPECT_EQ(p.width, 640);
  EXPECT_EQ(p.height, 360);
  // The capture began 0.1 seconds after the request and the stop came at about 2.15, so roughly
  // 2.05 seconds are expected. The tolerance covers that and rounding to whole frames.
  EXPECT_NEAR(p.duration, 2.0, 0.2);
  EXPECT_TRUE(p.has_audio);
  // A sound track could be present but silent, so its loudness is measured too.
  EXPECT_GT(p.audio_rms, 0.01) << "the music is in the recording";
}

TEST_F(Recorder, RefusalsShowTheirNoticeAndSaveNothing) {
  struct Case {
    bool refuse_mic, refuse_storage;
    const char* notice;
  } cases[] = {{true, false, "Need microphone to record voice"}, {false, true, "Need WRITE_EXTERNAL_STORAGE to save video"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.notice);
    // Each case gets a new app, so the notices and the gallery of the case before can't satisfy
    // its checks.
    start(std::make_shared<scene::RefusingPermissions>(c.refuse_mic, c.refuse_storage));
    buttons().RecStart_Click();
    app->wait(0.5);
    // A refused microphone stops the recording from starting. Refused storage lets it run and
    // matters only when the video is to be saved.
    EXPECT_EQ(recorder().IsRecording(), !c.refuse_mic);
    buttons().RecStop_Click();
    // Longer than the one-second copy delay, so a missing file means it wasn't saved and not that
    // it is still due.
    app->wait(2.0);
    EXPECT_FALSE(fs::exists(gallery / "Video_2022_7_30_9_5_3.mp4"));
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back(), c.notice);
  }
}

// Two recordings saved one after the other are two videos, each with its own length, and the
// first stays as it was: a second apart by their times, within one second with a number added.
TEST_F(Recorder, ASecondSaveKeepsTheFirstVideo) {
  struct Case {
    const char* what;
    int second_later;  // seconds between the two saves' clocks
    const char* second;                // the second video's name
    std::vector<std::string> files;    // the gallery, sorted
  } cases[] = {
      {"a second apart", 1, "Video_2022_7_30_9_5_4.mp4", {"Video_2022_7_30_9_5_3.mp4", "Video_2022_7_30_9_5_4.mp4"}},
      {"within the same second", 0, "Video_2022_7_30_9_5_3_2.mp4",
       {"Video_2022_7_30_9_5_3.mp4", "Video_2022_7_30_9_5_3_2.mp4"}},
  };
  auto bytes = [](const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  auto duration = [](const fs::path& f) {
    media::ProbeResult p;
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and the lambda has
    // to return a duration.
    EXPECT_TRUE(media::probe(f.string(), p, error)) << error;
    return p.duration;
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    const fs::path first = gallery / "Video_2022_7_30_9_5_3.mp4";
    // The lengths are far enough apart to tell the videos by: with a tolerance of 0.2, the ranges
    // 0.4 to 0.8 and 1.4 to 1.8 don't overlap.
    for (double seconds : {0.6, 1.6}) {
      buttons().RecStart_Click();
      // The extra 0.1 makes up for the delay before the capture starts, so the video lasts about
      // the given seconds.
      app->wait(0.1 + seconds);
      buttons().RecStop_Click();
      // The copy has to be finished before the clock moves and the next recording reuses the
      // temporary file.
      app->wait(1.5);
      // Adding 1 takes the seconds from 3 to 4 and gives a new name. Adding 0 leaves the same
      // time, so the second save meets an existing file and gets "_2" appended.
      when.tm_sec += c.second_later;
    }
    std::vector<std::string> got;
    for (auto& e : fs::directory_iterator(gallery)) got.push_back(e.path().filename().string());
    // Directory iteration has no fixed order. In the sorted list "_3.mp4" comes before "_3_2.mp4",
    // as '.' sorts before '_'.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.files);
    ASSERT_TRUE(fs::exists(first));
    EXPECT_NEAR(duration(first), 0.6, 0.2) << "the first video is the first recording";
    ASSERT_TRUE(fs::exists(gallery / c.second));
    EXPECT_NEAR(duration(gallery / c.second), 1.6, 0.2) << "the second video is the second recording";
    EXPECT_NE(bytes(first), bytes(gallery / c.second));
    auto shown = notices();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Video saved to " + gallery.string()), int(c.files.size()))
        << "a notice for each video saved";
  }
}

// After a save the notice names the folder the video went to, in the user's language, and
// shows near the bottom of the screen until it times out.
TEST_F(Recorder, TheSavedNoticeNamesTheFolder) {
  struct Case {
    const char* lang;
    std::string before, after;  // around the folder
  } cases[] = {{"en", "Video saved to ", ""}, {"ja", "動画を ", " に保存しました"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.lang);
    start(std::make_shared<scene::DesktopPermissions>(), 640, 360, c.lang);
    auto dark = [](const scene::Image& img, int x, int y) {
      testing::Rgb p = testing::rgb_at(img, x, y);
      return p.r < 70 && p.g < 70 && p.b < 70;
    };
    buttons().RecStart_Click();
    app->wait(0.5);
    // The point is in screen pixels. The 640x360 passed to start() is the size of the video, not
    // of the screen.
    EXPECT_TRUE(dark(testing::screen(*app), 70, 690)) << "the REC mark in the corner while it records";
    buttons().RecStop_Click();
    // Past the one-second copy delay, yet soon enough for the notice to be still showing.
    app->wait(1.2);
    EXPECT_FALSE(dark(testing::screen(*app), 70, 690)) << "no REC mark once it has stopped";
    ASSERT_TRUE(fs::exists(gallery / "Video_2022_7_30_9_5_3.mp4"));
    const std::string want = c.before + gallery.string() + c.after;
    // Exact equality also rules out a second notice next to this one.
    EXPECT_EQ(scene::Toasts::of(app->engine()).visible(), std::vector<std::string>{want});
    // The notice's dark box across the middle of the screen's lower part, above the bottom edge.
    app->step();
    scene::Image shot = testing::screen(*app);
    EXPECT_TRUE(dark(shot, 640, 610)) << testing::rgb_at(shot, 640, 610);
    // 240 pixels left of the centre, where a box sized for a short text wouldn't reach.
    EXPECT_TRUE(dark(shot, 400, 610)) << "the box is wide enough for the folder: " << testing::rgb_at(shot, 400, 610);
    EXPECT_FALSE(dark(shot, 640, 700)) << "it stays clear of the bottom edge";
    app->wait(3);
    EXPECT_TRUE(scene::Toasts::of(app->engine()).visible().empty()) << "gone after a few seconds";
    scene::Image later = testing::screen(*app);
    // The list being empty doesn't prove the box is gone from the picture, so the pixel that was
    // dark before is checked again.
    EXPECT_FALSE(dark(later, 640, 610)) << "and no longer drawn: " << testing::rgb_at(later, 640, 610);
  }
}

}  // namespace
}  // namespace vantorel
