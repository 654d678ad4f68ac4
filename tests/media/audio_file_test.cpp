// The user's own music files: written in each format with our encoder, decoded back; files that
// are not sound, cut short, or gone.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "media/audio_file.h"
#include "media/mp4_writer.h"
#include "media_test_support.h"

namespace vantorel::media {
namespace {

using testing_support::TempDir;

// One second at 48 kHz: a 440 Hz sine of amplitude 8000 on the left, silence on the right.
std::vector<std::int16_t> left_tone() {
  std::vector<std::int16_t> s(48000 * 2, 0);
  // Samples are interleaved, so the left side takes the even indexes and the odd ones keep the
  // zero they were created with.
  for (int i = 0; i < 48000; ++i) s[2 * i] = std::int16_t(std::lround(8000 * std::sin(2 * M_PI * 440 * i / 48000.0)));
  return s;
}

// Root mean square of one channel (0 left, 1 right) over frames from up to but not including to.
// The range must not be empty, since the sum is divided by its length.
double rms(const std::vector<std::int16_t>& s, int channel, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t f = from; f < to; ++f) sum += double(s[2 * f + channel]) * s[2 * f + channel];
  return std::sqrt(sum / double(to - from));
}

// A plain PCM WAV file, written by hand: mono 16-bit at 44.1 kHz.
void write_mono_wav(const std::string& path, const std::vector<std::int16_t>& mono, int rate) {
  std::ofstream out(path, std::ios::binary);
  // The values go out in the machine's own byte order, which matches the little-endian fields of
  // WAV on a little-endian host.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = std::uint32_t(mono.size() * 2);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, then the data. For
  // 22050 samples that is 36 + 44100 = 44136.
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
  // A 16-byte format chunk: PCM, one channel, the rate, bytes per second, bytes per frame, bits
  // per sample. At 44100 Hz the bytes per second are 88200.
  out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(std::uint32_t(rate)), u32(std::uint32_t(rate * 2)), u16(2), u16(16);
  out.write("data", 4), u32(bytes);
  out.write(reinterpret_cast<const char*>(mono.data()), std::streamsize(bytes));
}

struct FormatCase {
  const char* file;
  int frames_within;  // encoder delay and padding a lossy format may add or cut, in frames
  double left_rms_within;
  // The bound is strict, so the lossless cases use 1 rather than 0 to let true silence pass.
  double right_rms_below;
};

class AudioFileFormat : public ::testing::TestWithParam<FormatCase> {};

// The file name's extension picks the format, so one test body covers each encoder and decoder
// pair.
TEST_P(AudioFileFormat, DecodesWhatOurEncoderWrote) {
  const FormatCase& c = GetParam();
  TempDir dir("vantorel-audio-");
  const std::string path = dir.file(c.file);
  std::string error;
  ASSERT_TRUE(write_audio_file(path, left_tone(), error)) << error;
  scene::AudioClipPtr clip = decode_audio_file(path, error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->name(), c.file);
  EXPECT_NEAR(double(clip->frames()), 48000, c.frames_within);
  const auto& s = clip->samples();
  // Half a second holds 220 whole periods of the 440 Hz tone, so the expected RMS is the amplitude
  // over the square root of 2, with no part period to skew it.
  const std::size_t mid_from = 12000, mid_to = 36000;  // away from any priming at the ends
  EXPECT_NEAR(rms(s, 0, mid_from, mid_to), 5657, c.left_rms_within) << "8000 / sqrt(2) on the left";
  EXPECT_LT(rms(s, 1, mid_from, mid_to), c.right_rms_below) << "the right stays quiet";
}

// Lossless formats must return exactly 48000 frames. The lossy ones get room in both length and
// level.
INSTANTIATE_TEST_SUITE_P(Formats, AudioFileFormat,
                         ::testing::Values(FormatCase{"tone.wav", 0, 1, 1}, FormatCase{"tone.flac", 0, 1, 1},
                                           FormatCase{"tone.m4a", 2048, 300, 200}, FormatCase{"tone.ogg", 2048, 300, 200},
                                           FormatCase{"tone.mp3", 2400, 300, 200}),
                         [](const auto& info) {
                           // Test names may not contain a dot, so only the part after it is kept:
                           // "tone.m4a" gives "m4a".
                           std::string n = info.param.file;
                           return n.substr(n.find('.') + 1);
                         });

TEST(AudioFile, MonoAtAnotherRateBecomesStereoAt48k) {
  TempDir dir("vantorel-audio-");
  std::vector<std::int16_t> mono(22050);  // half a second at 44.1 kHz
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = std::int16_t(std::lround(6000 * std::sin(2 * M_PI * 300 * double(i) / 44100)));
  write_mono_wav(dir.file("mono.wav"), mono, 44100);
  std::string error;
  scene::AudioClipPtr clip = decode_audio_file(dir.file("mono.wav"), error);
  ASSERT_NE(clip, nullptr) << error;
  // 22050 frames at 44.1 kHz last as long as 24000 at 48 kHz; the 2 frames of slack allow for
  // rounding in the resampler.
  EXPECT_NEAR(double(clip->frames()), 24000, 2);
  const auto& s = clip->samples();
  // A stride of 997 samples 25 frames spread over the clip, and both sides must be equal to the
  // bit.
  for (std::size_t f = 0; f < clip->frames(); f += 997) ASSERT_EQ(s[2 * f], s[2 * f + 1]) << "frame " << f;
  // The mono signal goes to both sides at about -3 dB (FFmpeg's upmix), 6000 / sqrt(2) / sqrt(2).
  EXPECT_NEAR(rms(s, 0, 4000, 20000), 3000, 150);
}

TEST(AudioFile, WhatIsNotSoundIsRefusedWithTheReason) {
  TempDir dir("vantorel-audio-");
  {
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // decoder looks.
    std::ofstream(dir.file("notes.mp3")) << "these are words, not music\n";
  }
  std::vector<std::uint32_t> picture(64 * 64, 0xff336699u);
  {
    Mp4Writer w;
    std::string error;
    ASSERT_TRUE(w.open(dir.file("silent.mp4"), 64, 64, 30, false, error)) << error;
    for (int i = 0; i < 5; ++i) w.add_video_frame(picture.data(), 64 * 4);
    ASSERT_TRUE(w.finish(error)) << error;
  }
  struct Case {
    std::string file;
    std::string says;
  };
  // The last file is never created. The other two exist but fail at different points: one is no
  // media file, the other is a valid movie without a sound track.
  const Case cases[] = {
      {dir.file("notes.mp3"), dir.file("notes.mp3") + ": not an audio file"},
      {dir.file("silent.mp4"), dir.file("silent.mp4") + ": holds no sound"},
      {dir.file("gone.ogg"), dir.file("gone.ogg") + ": the file is gone"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(decode_audio_file(c.file, error), nullptr) << c.file;
    // Searching backwards from position 0 can match only there, so this is a prefix test and
    // further detail may follow the reason.
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << "got \"" << error << "\", expected it to start with \"" << c.says << "\"";
  }
}

TEST(AudioFile, ACutOffFileKeepsWhatDecodes) {
  TempDir dir("vantorel-audio-");
  std::string error;
  ASSERT_TRUE(write_audio_file(dir.file("whole.wav"), left_tone(), error)) << error;
  // The first third of the bytes: the header and a third of the sound, 16000 frames.
  std::ifstream in(dir.file("whole.wav"), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  // The sound takes 48000 * 4 = 192000 bytes, so a third of the file is about 64000 bytes or 16000
  // frames. The header's share explains the tolerance below.
  std::ofstream(dir.file("cut.wav"), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size() / 3));
  scene::AudioClipPtr clip = decode_audio_file(dir.file("cut.wav"), error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_NEAR(double(clip->frames()), 16000, 20);
}

TEST(AudioFile, WritingNeedsAKnownFormat) {
  TempDir dir("vantorel-audio-");
  std::string error;
  EXPECT_FALSE(write_audio_file(dir.file("tone.xyz"), left_tone(), error));
  // The whole message is compared, so supporting another format means updating the list here too.
  EXPECT_EQ(error, dir.file("tone.xyz") + ": the name must end in .wav, .flac, .m4a, .ogg or .mp3");
}

}  // namespace
}  // namespace vantorel::media
