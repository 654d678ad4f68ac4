// Mp4Writer and ThreadedMp4Writer: real files in a temp folder, checked by decoding them with
// probe().
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

#include <unistd.h>

#include "media/ffmpeg_probe.h"
#include "media/mp4_writer.h"
#include "media/mp4_writer_threaded.h"
#include "scene/image.h"
#include "media_test_support.h"

namespace vantorel::media {
namespace {

namespace fs = std::filesystem;

// A temporary folder named after the test.
class TempDir : public testing_support::TempDir {
 public:
  // Construct it inside a running test: the base reads current_test_info(), which is null outside
  // one, to name the folder.
  TempDir() : testing_support::TempDir("vantorel-mp4-") {}
};

// One flat opaque colour per index, so neighbouring pictures differ. Each channel stays within 40
// to 215; i = 1 gives 93, 137, 71.
scene::Image picture(int w, int h, int i) {
  return scene::Image(w, h, scene::Image::argb(255, 40 + (i * 53) % 176, 40 + (i * 97) % 176, 40 + (i * 31) % 176));
}

// `frames` sample frames of a stereo sine at `amplitude` (of full scale).
std::vector<std::int16_t> tone(int frames, double amplitude, double hz = 440) {
  std::vector<std::int16_t> out(std::size_t(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    // The amplitude must stay within 0 to 1 so the rounded value fits 16 bits; 0.5 peaks near
    // 16384.
    const double v = amplitude * 32767 * std::sin(2 * std::numbers::pi * hz * i / 48000.0);
    out[2 * i] = out[2 * i + 1] = std::int16_t(std::lround(v));
  }
  return out;
}

// Top-level MP4 boxes in file order.
std::vector<std::string> top_level_boxes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> boxes;
  std::size_t at = 0;
  while (at + 8 <= bytes.size()) {
    // A box starts with a 4-byte big-endian size that counts the header itself, then a 4-character
    // type. Bytes 00 00 00 20 mean 32, so the next box starts 32 bytes on.
    std::uint64_t size = (std::uint64_t(bytes[at]) << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3];
    boxes.emplace_back(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
    // A size of 1 means that the real size follows the type as 8 big-endian bytes.
    if (size == 1 && at + 16 <= bytes.size()) {
      size = 0;
      for (int k = 0; k < 8; ++k) size = (size << 8) | bytes[at + 8 + k];
    }
    // Size 0 means the box runs to the end of the file, and 1 to 7 cannot hold a header. Stopping
    // here also keeps the loop from standing still; the box's type is already in the list.
    if (size < 8) break;
    at += size;
  }
  return boxes;
}

struct AvCase {
  const char* name;
  bool with_audio;
  double amplitude;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AvCase. Failure messages then show the case name instead of raw bytes.
void PrintTo(const AvCase& c, std::ostream* os) { *os << c.name; }

class Mp4WriterAv : public testing::TestWithParam<AvCase> {};

// Audio goes in unevenly sized pieces so the writer has to buffer partial encoder frames.
TEST_P(Mp4WriterAv, TracksDecodeBackAsWritten) {
  const AvCase c = GetParam();
  TempDir dir;
  const std::string path = dir.file("clip.mp4");
  Mp4Writer writer;
  std::string error;
  ASSERT_TRUE(writer.open(path, 160, 90, 30, c.with_audio, error)) << error;
  const int kFrames = 45;
  const std::vector<std::int16_t> sound = tone(kFrames * 1600, c.amplitude);
  const int pieces[] = {1000, 37, 1600, 4999, 1};
  std::size_t sent = 0;
  for (int i = 0; i < kFrames; ++i) {
    const scene::Image img = picture(160, 90, i);
    ASSERT_TRUE(writer.add_video_frame(img.data(), img.stride_bytes())) << writer.error();
    if (!c.with_audio) continue;
    // Keep the audio up with the pictures: 1600 sample frames per picture at 30 fps.
    while (sent < std::size_t(i + 1) * 1600) {
      // The cap makes the sound stop exactly at the end of the current picture: for picture 0 this
      // sends 1000 sample frames, then the remaining 600. The pointer moves by sent * 2 because
      // the samples are interleaved stereo.
      const int n = int(std::min<std::size_t>(pieces[sent % 5], std::size_t(i + 1) * 1600 - sent));
      ASSERT_TRUE(writer.add_audio(sound.data() + sent * 2, n)) << writer.error();
      sent += n;
    }
  }
  ASSERT_TRUE(writer.finish(error)) << error;

  ProbeResult p;
  ASSERT_TRUE(probe(path, p, error)) << error;
  EXPECT_TRUE(p.has_video);
  EXPECT_EQ(p.width, 160);
  EXPECT_EQ(p.height, 90);
  EXPECT_EQ(p.video_frames, kFrames);
  EXPECT_NEAR(p.frame_rate, 30.0, 1e-6);
  EXPECT_NEAR(p.duration, 1.5, 0.05);
  EXPECT_EQ(p.has_audio, c.with_audio);
  if (c.with_audio) {
    EXPECT_EQ(p.audio_rate, 48000);
    EXPECT_EQ(p.audio_channels, 2);
    // 45 pictures of 1600 make 72000 sample frames. The slack of 2048 leaves room for what the
    // encoder adds or trims at the ends.
    EXPECT_NEAR(double(p.audio_samples), kFrames * 1600.0, 2048.0);
    // A sine's RMS is its amplitude over the square root of 2, so 0.7 should read about 0.495,
    // give or take 0.055. The fixed 0.02 leaves silence a margin too.
    EXPECT_NEAR(p.audio_rms, c.amplitude / std::sqrt(2.0), 0.02 + 0.05 * c.amplitude);
  }

  const auto boxes = top_level_boxes(path);
  const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
  const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
  // Both boxes must be found before their positions are compared, as a missing one would count as
  // standing last.
  ASSERT_NE(moov, boxes.end());
  ASSERT_NE(mdat, boxes.end());
  EXPECT_LT(moov - boxes.begin(), mdat - boxes.begin()) << "the index must come first (+faststart)";
}

// The case name becomes the end of the test name, so it must be unique and made of letters and
// digits. GoogleTest puts a slash before it, which TempDir turns into an underscore for the folder
// name.
INSTANTIATE_TEST_SUITE_P(Cases, Mp4WriterAv,
                         testing::Values(AvCase{"VideoOnly", false, 0}, AvCase{"Silence", true, 0.0},
                                         AvCase{"QuietTone", true, 0.2}, AvCase{"LoudTone", true, 0.7}),
                         [](const auto& info) { return std::string(info.param.name); });

// A refused open() must name the path and the reason, leave no file behind and leave the writer
// refusing pictures. Width 0 is expected to fail with the same "even" message as odd sizes.
TEST(Mp4Writer, RefusesWhatItCannotWrite) {
  TempDir dir;
  struct Case {
    std::string path;
    int w, h, fps;
    const char* expect;
  } cases[] = {
      {dir.file("odd-w.mp4"), 161, 90, 30, "even"},
      {dir.file("odd-h.mp4"), 160, 91, 30, "even"},
      {dir.file("zero.mp4"), 0, 90, 30, "even"},
      {dir.file("fps.mp4"), 160, 90, 0, "frame rate"},
      {dir.file("no-such-folder/x.mp4"), 160, 90, 30, "cannot write"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Mp4Writer writer;
    std::string error;
    EXPECT_FALSE(writer.open(c.path, c.w, c.h, c.fps, true, error));
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    const scene::Image img(160, 90);
    EXPECT_FALSE(writer.add_video_frame(img.data(), img.stride_bytes()));
    EXPECT_FALSE(fs::exists(c.path));
  }
}

TEST(Mp4Writer, DestructorFinishesAndFinishIsIdempotent) {
  TempDir dir;
  std::string error;
  const scene::Image img = picture(64, 64, 3);
  {
    // The inner scope destroys the writer without a finish() call, and the file is probed after
    // that. Ten readable pictures show that the destructor completed it.
    Mp4Writer writer;
    ASSERT_TRUE(writer.open(dir.file("dropped.mp4"), 64, 64, 60, false, error)) << error;
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(writer.add_video_frame(img.data(), img.stride_bytes()));
  }
  ProbeResult p;
  ASSERT_TRUE(probe(dir.file("dropped.mp4"), p, error)) << error;
  EXPECT_EQ(p.video_frames, 10);
  EXPECT_NEAR(p.frame_rate, 60.0, 1e-6);

  Mp4Writer writer;
  ASSERT_TRUE(writer.open(dir.file("twice.mp4"), 64, 64, 30, false, error)) << error;
  ASSERT_TRUE(writer.add_video_frame(img.data(), img.stride_bytes()));
  EXPECT_TRUE(writer.finish(error)) << error;
  EXPECT_TRUE(writer.finish(error)) << error;
  // A finished writer takes no more pictures, so the probe below must still count one.
  EXPECT_FALSE(writer.add_video_frame(img.data(), img.stride_bytes()));
  ASSERT_TRUE(probe(dir.file("twice.mp4"), p, error)) << error;
  EXPECT_EQ(p.video_frames, 1);
}

TEST(Mp4Writer, AudioWithoutAnAudioTrackIsAnError) {
  TempDir dir;
  std::string error;
  Mp4Writer writer;
  ASSERT_TRUE(writer.open(dir.file("a.mp4"), 64, 64, 30, false, error)) << error;
  const auto sound = tone(100, 0.5);
  EXPECT_FALSE(writer.add_audio(sound.data(), 100));
  // The failed add_audio() has to stick, so that a caller who ignored its result still learns of
  // it from finish(). No picture was added either, so the check for "audio" ties the error to the
  // right cause.
  EXPECT_FALSE(writer.finish(error));
  EXPECT_NE(error.find("audio"), std::string::npos) << error;
}

TEST(ThreadedMp4Writer, WritesTheSameTracksAsTheDirectWriter) {
  TempDir dir;
  std::string error;
  // Queue of 2: the caller must block and wait on the worker, not drop data.
  ThreadedMp4Writer writer(2);
  ASSERT_TRUE(writer.open(dir.file("t.mp4"), 320, 180, 30, true, error)) << error;
  // This block is sent again with every picture. It holds about 14.67 cycles, so the wave jumps at
  // each join, which barely moves the RMS checked at the end.
  const auto sound = tone(1600, 0.5);
  // Rows are 336 pixels apart but carry 320 of picture, so the writer must go by the stride it is
  // given, 1344 bytes, and not by width times 4.
  std::vector<std::uint32_t> padded(std::size_t(320 + 16) * 180);
  for (int i = 0; i < 60; ++i) {
    const scene::Image img = picture(320, 180, i);
    for (int y = 0; y < 180; ++y) std::copy_n(img.data() + y * 320, 320, padded.data() + y * 336);
    ASSERT_TRUE(writer.add_video_frame(padded.data(), 336 * 4));
    ASSERT_TRUE(writer.add_audio(sound.data(), 1600));
  }
  ASSERT_TRUE(writer.finish(error)) << error;
  ASSERT_TRUE(writer.finish(error)) << error;
  ProbeResult p;
  ASSERT_TRUE(probe(dir.file("t.mp4"), p, error)) << error;
  EXPECT_EQ(p.video_frames, 60);
  EXPECT_EQ(p.width, 320);
  EXPECT_NEAR(double(p.audio_samples), 60 * 1600.0, 2048.0);
  EXPECT_NEAR(p.audio_rms, 0.5 / std::sqrt(2.0), 0.05);
}

TEST(ThreadedMp4Writer, ReportsAWorkerFailure) {
  TempDir dir;
  std::string error;
  ThreadedMp4Writer writer(2);
  ASSERT_TRUE(writer.open(dir.file("t.mp4"), 64, 64, 30, false, error)) << error;
  const auto sound = tone(100, 0.5);
  writer.add_audio(sound.data(), 100);  // fails on the worker: no audio track
  const scene::Image img(64, 64);
  bool refused = false;
  // The failure happens on the worker, so the caller sees it at some later call and not at a fixed
  // one. The loop stops at the first refusal; with a queue of 2, the caller should not get 100
  // pictures ahead of the worker.
  for (int i = 0; i < 100 && !refused; ++i) refused = !writer.add_video_frame(img.data(), img.stride_bytes());
  EXPECT_TRUE(refused);
  EXPECT_FALSE(writer.finish(error));
  EXPECT_NE(error.find(dir.file("t.mp4")), std::string::npos) << error;
}

TEST(Probe, NamesTheFileItCannotRead) {
  TempDir dir;
  ProbeResult p;
  std::string error;
  EXPECT_FALSE(probe(dir.file("none.mp4"), p, error));
  EXPECT_NE(error.find(dir.file("none.mp4")), std::string::npos) << error;
}

}  // namespace
}  // namespace vantorel::media
