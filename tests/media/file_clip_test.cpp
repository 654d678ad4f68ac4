// FileClipMedia / FileClipStream on real MP4 files written by Mp4Writer, and ClipFolder.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "media/clip_folder.h"
#include "media/file_clip.h"
#include "media/ffmpeg_ptr.h"
#include "media/file_clip_stream.h"
#include "media/mp4_writer.h"
#include "scene/image.h"
#include "media_test_support.h"
#include "support/codec_clip.h"

namespace vantorel::media {
namespace {

namespace fs = std::filesystem;

// A temporary folder named after the test.
class TempDir : public testing_support::TempDir {
 public:
  TempDir() : testing_support::TempDir("vantorel-clip-") {}
};

// Channels are ints, so distance() can subtract two colours and get a negative difference without
// wrapping.
struct Rgb {
  int r, g, b;
};

// Picture i: a background colour of its own and a white band at a place of its own.
Rgb colour_for(int i) { return {40 + (i * 53) % 176, 40 + (i * 97) % 176, 40 + (i * 31) % 176}; }
// The slot runs from 0 to 6, so the band never enters the last eighth of the width and
// expect_picture() can always read the background there. Pictures 0, 1, 2, 3 get slots 0, 3, 6, 2,
// so neighbours differ in band place as well as colour.
int band_slot(int i) { return (i * 3) % 7; }  // the band covers [slot, slot+1) eighths of the width

// Background channels stay within 40..215 (40 plus a remainder below 176), so the white band
// stands out against each of them. For w = 160 and i = 1 the band covers x = 60 to 79.
scene::Image picture(int w, int h, int i) {
  const Rgb c = colour_for(i);
  scene::Image img(w, h, scene::Image::argb(255, c.r, c.g, c.b));
  for (int y = 0; y < h; ++y)
    for (int x = band_slot(i) * w / 8; x < (band_slot(i) + 1) * w / 8; ++x) img.at(x, y) = 0xffffffffu;
  return img;
}

// Returns void because the ASSERT_ macros need it; a failed one returns from this helper only, and
// the calling test goes on. The pictures follow the pattern that expect_picture() works out again
// from the index alone.
void write_clip(const std::string& path, int frames, bool with_audio, int w = 160, int h = 90) {
  Mp4Writer writer;
  std::string error;
  ASSERT_TRUE(writer.open(path, w, h, 30, with_audio, error)) << error;
  // Interleaved stereo: 1600 pairs per picture, which at 30 pictures a second makes 48000 pairs a
  // second. The step of 0.0576 radians is then a tone of about 440 Hz, the same in both channels.
  std::vector<std::int16_t> sound(1600 * 2);
  for (int i = 0; i < 1600; ++i) sound[2 * i] = sound[2 * i + 1] = std::int16_t(8000 * std::sin(i * 0.0576));
  for (int i = 0; i < frames; ++i) {
    const scene::Image img = picture(w, h, i);
    ASSERT_TRUE(writer.add_video_frame(img.data(), img.stride_bytes()));
    if (with_audio) {
      ASSERT_TRUE(writer.add_audio(sound.data(), 1600));
    }
  }
  ASSERT_TRUE(writer.finish(error)) << error;
}

// An MP4 with only a sound track (Mp4Writer always writes pictures).
void write_audio_only(const std::string& path) {
  AVFormatContext* raw = nullptr;
  ASSERT_GE(avformat_alloc_output_context2(&raw, nullptr, "mp4", path.c_str()), 0);
  // From here the smart pointer owns the context, so an ASSERT_ that returns early still releases
  // it.
  OutputFormatPtr format(raw);
  const AVCodec* codec = avcodec_find_encoder_by_name("aac");
  ASSERT_NE(codec, nullptr);
  CodecContextPtr enc(avcodec_alloc_context3(codec));
  enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
  enc->sample_rate = 48000;
  enc->time_base = {1, 48000};
  av_channel_layout_default(&enc->ch_layout, 2);
  // MP4 keeps the codec's setup data in the file header, not in the packets. The flag must be set
  // before avcodec_open2, which is where the encoder acts on it.
  enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  ASSERT_GE(avcodec_open2(enc.get(), codec, nullptr), 0);
  AVStream* st = avformat_new_stream(format.get(), nullptr);
  st->time_base = enc->time_base;
  // Must come after avcodec_open2: the encoder's setup data, which the header needs, exists only
  // once it is open.
  ASSERT_GE(avcodec_parameters_from_context(st->codecpar, enc.get()), 0);
  ASSERT_GE(avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE), 0);
  ASSERT_GE(avformat_write_header(format.get(), nullptr), 0);
  FramePtr frame(av_frame_alloc());
  frame->format = enc->sample_fmt;
  // The encoder sets frame_size when it is opened, and each frame but the last must hold exactly
  // that many samples.
  frame->nb_samples = enc->frame_size;
  av_channel_layout_copy(&frame->ch_layout, &enc->ch_layout);
  ASSERT_GE(av_frame_get_buffer(frame.get(), 0), 0);
  PacketPtr pkt(av_packet_alloc());
  // Ten passes send silence, and the eleventh sends a null frame, which tells the encoder to give
  // up the packets it still holds. Without it the end of the track would be missing.
  for (int i = 0; i <= 10; ++i) {
    if (i < 10) {
      av_samples_set_silence(frame->data, 0, frame->nb_samples, 2, AV_SAMPLE_FMT_FLTP);
      // Timestamps count samples, as time_base is 1/48000: with 1024 samples a frame, frame 3
      // starts at 3072.
      frame->pts = std::int64_t(i) * enc->frame_size;
    }
    ASSERT_GE(avcodec_send_frame(enc.get(), i < 10 ? frame.get() : nullptr), 0);
    while (avcodec_receive_packet(enc.get(), pkt.get()) == 0) {
      // The muxer may replace the stream's time base while writing the header, so timestamps are
      // converted to whatever it holds now.
      av_packet_rescale_ts(pkt.get(), enc->time_base, st->time_base);
      pkt->stream_index = st->index;
      ASSERT_GE(av_interleaved_write_frame(format.get(), pkt.get()), 0);
    }
  }
  // Writes the index that MP4 readers need to find the samples; it can only be done after the last
  // packet.
  ASSERT_GE(av_write_trailer(format.get()), 0);
}

// Unpacks a 0xAARRGGBB pixel and drops the alpha, which expect_picture() checks by itself.
Rgb rgb_of(std::uint32_t p) { return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)}; }
// The largest difference in a single channel, so a limit of 16 means that no channel is off by
// more than 16.
int distance(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// Reads picture `index` into a buffer with padded rows and checks it is the picture written as
// `index`: its colour, its band, opaque, and the padding left alone.
void expect_picture(scene::ClipStream& s, int w, int h, int index, std::vector<std::uint32_t>* out = nullptr) {
  SCOPED_TRACE("picture " + std::to_string(index));
  // Eight extra pixels per row make the stride differ from the width, so a reader that assumes
  // packed rows would put pixels in the wrong place.
  const int stride_px = w + 8;
  std::vector<std::uint32_t> buf(std::size_t(stride_px) * h, 0x12345678u);
  std::string error;
  ASSERT_TRUE(s.read_frame(index, buf.data(), stride_px * 4, error)) << error;
  auto at = [&](int x, int y) { return buf[std::size_t(y) * stride_px + x]; };
  // Samples the middle of the last eighth, where no band ever lies: x = 150 for a width of 160.
  const Rgb bg = rgb_of(at(w * 15 / 16, h / 2));
  // Lossy coding and the colour conversion shift values a little, hence a tolerance instead of
  // equality.
  EXPECT_LE(distance(bg, colour_for(index)), 16);
  for (int other : {index - 1, index + 1})
    if (other >= 0) {
      // Catches a picture delivered one too early or too late. Neighbouring colours differ by at
      // least 79 in green (a step of 97, or 176 - 97 when the remainder wraps), far more than the
      // tolerance above.
      EXPECT_LT(distance(bg, colour_for(index)), distance(bg, colour_for(other)));
    }
  // The middle of the band: slot 3 at width 160 gives x = 7 * 160 / 16 = 70, inside 60..79. The
  // limit of 220 below is above the brightest background channel, 215.
  const Rgb band = rgb_of(at((2 * band_slot(index) + 1) * w / 16, h / 2));
  EXPECT_GE(std::min({band.r, band.g, band.b}), 220);
  EXPECT_EQ(at(w / 2, h / 2) >> 24, 255u);
  // A pixel in the padding of the last row must still hold the fill value.
  EXPECT_EQ(at(w + 3, h - 1), 0x12345678u);
  // Copies the rows without their padding, so two results can be compared as whole vectors. The
  // vector is cleared first and can be used again for the next picture.
  if (out) {
    out->clear();
    for (int y = 0; y < h; ++y) out->insert(out->end(), &buf[std::size_t(y) * stride_px], &buf[std::size_t(y) * stride_px + w]);
  }
}

// The size is the one asked of prepare(), not that of the file, which is 160x90 in each case;
// sizes other than that make the stream scale.
struct SizeCase {
  const char* name;
  int w, h;
  bool with_audio;
};

// GoogleTest finds this by its name and uses it to show the parameter in messages, where it would
// otherwise print raw bytes.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class FileClipRead : public testing::TestWithParam<SizeCase> {};

TEST_P(FileClipRead, DeliversEveryPictureAndLoops) {
  const SizeCase c = GetParam();
  TempDir dir;
  const std::string path = dir.file("s0001.mp4");
  write_clip(path, 45, c.with_audio);
  const FileClipMedia media("s0001", path);
  EXPECT_EQ(media.origin(), path);
  auto stream = media.open();
  std::string error;
  ASSERT_TRUE(stream->prepare(c.w, c.h, error)) << error;
  EXPECT_EQ(stream->frame_count(), 45);
  EXPECT_NEAR(stream->frame_rate(), 30.0, 1e-6);

  std::vector<std::vector<std::uint32_t>> first(45);
  // Besides checking each picture, keeps its pixels as the reference for the later passes.
  for (int i = 0; i < 45; ++i) expect_picture(*stream, c.w, c.h, i, &first[i]);
  // The same picture twice in a row (a 60 Hz display on a 30 fps clip).
  expect_picture(*stream, c.w, c.h, 44);
  // A second loop gives exactly the same pictures.
  std::vector<std::uint32_t> again;
  for (int i = 0; i < 45; ++i) {
    expect_picture(*stream, c.w, c.h, i, &again);
    // Equality is exact here: decoding the same file again has no coding loss of its own, so any
    // difference means that another picture or a wrongly rebuilt one came back.
    ASSERT_EQ(again, first[i]) << "picture " << i << " differs on the second loop";
  }
  // Jumps back and forth.
  for (int i : {30, 12, 40, 9, 0, 44, 1}) {
    expect_picture(*stream, c.w, c.h, i, &again);
    // The order mixes steps back, steps forward, the first picture and the last, so the result
    // must not depend on what was read before.
    ASSERT_EQ(again, first[i]) << "picture " << i << " differs after a jump";
  }
  std::vector<std::uint32_t> buf(std::size_t(c.w) * c.h);
  // Valid indexes are 0 to 44, so 45 is the first one past the end.
  EXPECT_FALSE(stream->read_frame(45, buf.data(), c.w * 4, error));
  EXPECT_FALSE(stream->read_frame(-1, buf.data(), c.w * 4, error));
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

// 1280x720 keeps only two pictures ahead, so loops lean on the seek back to the start.
INSTANTIATE_TEST_SUITE_P(Sizes, FileClipRead,
                         testing::Values(SizeCase{"SameSize", 160, 90, false}, SizeCase{"SameSizeWithAudio", 160, 90, true},
                                         SizeCase{"Smaller", 80, 44, true}, SizeCase{"Larger", 1280, 720, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FileClipStream, BadFilesFailNamingTheFile) {
  TempDir dir;
  // A fixed seed gives the same garbage on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string garbage(20000, '\0');
  for (char& ch : garbage) ch = char(rng());
  // create tells the loop to write content itself. It is false for the file that must stay absent
  // and for the two that the helpers below encode. The RIFF text passes its length of 16, as its
  // zero bytes would otherwise end the string after five characters.
  struct Case {
    const char* name;
    std::string content;
    bool create;
    const char* expect;
  } cases[] = {
      {"missing.mp4", "", false, "not found"},
      {"empty.mp4", "", true, "not a video file"},
      {"garbage.mp4", garbage, true, "not a video file"},
      {"notes.txt", "These are not the pictures you are looking for.\n", true, "not a video file"},
      {"text.mp4", "ftyp? no, just text pretending to be a movie\n", true, "not a video file"},
      {"riff.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16), true, "not a video file"},
      {"sound-only.mp4", "", false, "no video stream"},
      {"too-wide.mp4", "", false, "pictures of 4112x16 are too large to play"},
  };
  write_audio_only(dir.file("sound-only.mp4"));
  // 4112 is just over the 4096 limit for a side while the area stays tiny, so only the side rule
  // can refuse this file.
  write_clip(dir.file("too-wide.mp4"), 2, false, 4112, 16);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file(c.name);
    // The temporary stream is closed at the end of the statement, so the bytes are on disk before
    // prepare() reads them.
    if (c.create) std::ofstream(path, std::ios::binary) << c.content;
    FileClipStream stream(path);
    std::string error;
    EXPECT_FALSE(stream.prepare(160, 90, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    // After a failed prepare() the stream must count no pictures and refuse to read even picture
    // 0.
    EXPECT_EQ(stream.frame_count(), 0);
    std::vector<std::uint32_t> buf(160 * 90);
    EXPECT_FALSE(stream.read_frame(0, buf.data(), 160 * 4, error));
  }
}

// A file cut off part way: either it does not open, or every picture it claims reads back.
TEST(FileClipStream, CutOffFileDeliversWhatItCounts) {
  TempDir dir;
  const std::string whole = dir.file("whole.mp4");
  write_clip(whole, 90, true);
  const auto size = fs::file_size(whole);
  for (double part : {0.1, 0.4, 0.75, 0.98}) {
    SCOPED_TRACE("kept " + std::to_string(part));
    const std::string cut = dir.file("cut.mp4");
    // Each round starts from the whole file again, as the cut below shortens the copy in place.
    fs::copy_file(whole, cut, fs::copy_options::overwrite_existing);
    fs::resize_file(cut, std::uintmax_t(size * part));
    FileClipStream stream(cut);
    std::string error;
    // Refusing the file is a correct outcome too, provided that the message names it.
    if (!stream.prepare(160, 90, error)) {
      EXPECT_NE(error.find(cut), std::string::npos) << error;
      continue;
    }
    const int n = stream.frame_count();
    EXPECT_GT(n, 0);
    EXPECT_LE(n, 90);
    std::vector<std::uint32_t> buf(160 * 90);
    // The second pass begins with a jump from the last counted picture back to the first, so going
    // back must work in a shortened file as well.
    for (int loop = 0; loop < 2; ++loop)
      for (int i = 0; i < n; ++i) ASSERT_TRUE(stream.read_frame(i, buf.data(), 160 * 4, error)) << i << ": " << error;
    // Only the first half is compared by content; the pictures nearer the cut need only read
    // without an error.
    for (int i = 0; i < n / 2; ++i) expect_picture(stream, 160, 90, i);
  }
}

// Stands in for the built-in library: knows every name, says so in origin().
class NamedLibrary : public scene::ClipLibrary {
  class Media : public scene::ClipMedia {
   public:
    explicit Media(std::string n) : name_(std::move(n)) {}
    const std::string& name() const override { return name_; }
    std::string origin() const override { return "built-in"; }
    // The tests tell built-in clips by their origin() and never open one, so no stream is needed.
    std::unique_ptr<scene::ClipStream> open() const override { return nullptr; }

   private:
    std::string name_;
  };

 public:
  // Never returns null, so a null from a folder with this library behind it would mean that the
  // fallback was not asked.
  scene::ClipMediaPtr find(const std::string& name) const override { return std::make_shared<Media>(name); }
};

TEST(ClipFolder, PrefersFilesInOrderAndFallsBackOtherwise) {
  TempDir dir;
  const fs::path clips = dir.path() / "clips";
  fs::create_directories(clips / "sub");
  // Real clips: a file that is no video is not used at all.
  for (const char* name : {"s0001.mov", "s0001.mp4", "s0001.mkv", "s0002.mkv", "s0002.webm", "s0003.MOV", "s0004.txt",
                           "sub/s0005.mp4", "s0009-Hit.mov"})
    write_clip((clips / name).string(), 1, false, 16, 16);
  // Lies beside the clips folder, where only a name with ".." in it could reach it.
  write_clip((dir.path() / "outside.mp4").string(), 1, false, 16, 16);
  fs::create_directories(clips / "s0006.mp4");  // a folder, not a clip

  const ClipFolder folder(clips.string(), std::make_shared<NamedLibrary>());
  // The origin shows which file won: .mp4 goes before .mov and .mkv, .webm before .mkv, and the
  // ending may be in capitals. Other endings, folders, names with a path in them and the empty
  // name go to the library.
  struct Case {
    const char* name;
    std::string origin;
  } cases[] = {
      {"s0001", (clips / "s0001.mp4").string()},
      {"s0002", (clips / "s0002.webm").string()},
      {"s0003", (clips / "s0003.MOV").string()},
      {"s0009-Hit", (clips / "s0009-Hit.mov").string()},
      {"s0004", "built-in"},
      {"s0006", "built-in"},
      {"s0007", "built-in"},
      {"sub/s0005", "built-in"},
      {"../outside", "built-in"},
      {"..", "built-in"},
      {"", "built-in"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto media = folder.find(c.name);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->origin(), c.origin);
    // The name stays as asked for, whether a file or the library answered.
    EXPECT_EQ(media->name(), c.name);
  }

  // The folder is read once: a file added later is not picked up.
  write_clip((clips / "s0007.mp4").string(), 1, false, 16, 16);
  EXPECT_EQ(folder.find("s0007")->origin(), "built-in");
  // A new ClipFolder scans again and so finds the added file. With no library behind it, an
  // unknown name or a folder that does not exist gives null instead of a built-in clip.
  EXPECT_EQ(ClipFolder(clips.string(), nullptr).find("s0007")->origin(), (clips / "s0007.mp4").string());
  EXPECT_EQ(ClipFolder(clips.string(), nullptr).find("s0008"), nullptr);
  EXPECT_EQ(ClipFolder((dir.path() / "nowhere").string(), nullptr).find("s0001"), nullptr);
}

TEST(FileClip, SizeLimitLetsEvery4KFormatThrough) {
  // Two rules meet here: at most 4096 on a side, and at most 4096 * 2160 = 8847360 pixels in all.
  // 2160x4096 has just that area and passes, while 3000x3000 keeps to the side limit but has
  // 9000000 pixels and is refused.
  struct Case {
    int w, h;
    bool plays;
  } cases[] = {
      {1280, 720, true},  {3840, 2160, true}, {4096, 2160, true}, {2160, 4096, true}, {4096, 16, true},
      {4098, 16, false},  {16, 4098, false},  {4096, 2162, false}, {3000, 3000, false}, {8000, 8000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    // An empty text means that the size can play.
    EXPECT_EQ(clip_size_problem(c.w, c.h).empty(), c.plays) << clip_size_problem(c.w, c.h);
  }
  EXPECT_EQ(clip_size_problem(8000, 8000),
            "pictures of 8000x8000 are too large to play (at most 4096 pixels on a side and 4096x2160 in all)");
}

// Entries named like clips that cannot be clip files are reported by name, never opened (a pipe
// would block), and the built-in clip stands in.
TEST(ClipFolder, ReportsEntriesThatCannotPlay) {
  TempDir dir;
  const fs::path clips = dir.path() / "clips";
  fs::create_directories(clips / "s0001.mp4");
  // The link's target is its own name, so following it never ends.
  fs::create_symlink("s0002.mp4", clips / "s0002.mp4");
  fs::create_symlink("gone.mp4", clips / "s0003.mp4");
  ASSERT_EQ(::mkfifo((clips / "s0004.mp4").c_str(), 0644), 0);
  write_clip((clips / "s0005.mp4").string(), 2, false, 4112, 16);
  std::ofstream(clips / "s0006.mp4") << "not a movie";
  write_clip((clips / "s0007.mp4").string(), 3, false);
  write_clip((clips / "s0008.mov").string(), 3, false);
  fs::create_directories(clips / "s0008.mp4");  // the .mov plays instead
  std::ofstream(clips / "notes.txt") << "not named like a clip: not looked at";

  // Knows only s0001 .. s0008.
  class EightClips : public NamedLibrary {
   public:
    // Returns null for names outside s0001 to s0008, which is how the folder can tell that a file
    // is named after no clip.
    scene::ClipMediaPtr find(const std::string& name) const override {
      return name.size() == 5 && name.rfind("s000", 0) == 0 && name[4] >= '1' && name[4] <= '8' ? NamedLibrary::find(name)
                                                                                                  : nullptr;
    }
  };
  // Its content is no video either, but the report expected below is about the name.
  std::ofstream(clips / "s0009.mp4") << "x";
  const ClipFolder folder(clips.string(), std::make_shared<EightClips>());
  const std::string c = clips.string() + "/";
  // The whole list is compared, so the order by file name counts as well. s0007.mp4 and notes.txt
  // must not appear. The text in brackets for s0006.mp4 is FFmpeg's own wording for invalid data.
  const std::vector<std::string> expected = {
      c + "s0001.mp4 is a folder, not a video file; the built-in clip plays instead",
      c + "s0002.mp4 is a link that loops; the built-in clip plays instead",
      c + "s0003.mp4 is a link to gone.mp4, which does not exist; the built-in clip plays instead",
      c + "s0004.mp4 is a named pipe, not a video file; the built-in clip plays instead",
      c + "s0005.mp4: pictures of 4112x16 are too large to play (at most 4096 pixels on a side and 4096x2160 in all); "
          "the built-in clip plays instead",
      c + "s0006.mp4: not a video file (Invalid data found when processing input); the built-in clip plays instead",
      c + "s0008.mp4 is a folder, not a video file; " + c + "s0008.mov plays instead",
      c + "s0009.mp4 is named after no clip; it is not used",
  };
  EXPECT_EQ(folder.problems(), expected);
  struct Case {
    const char* name;
    std::string origin;
  } cases[] = {
      {"s0001", "built-in"},       {"s0002", "built-in"},       {"s0003", "built-in"},
      {"s0004", "built-in"},       {"s0005", "built-in"},       {"s0006", "built-in"},
      {"s0007", c + "s0007.mp4"},  {"s0008", c + "s0008.mov"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ASSERT_NE(folder.find(k.name), nullptr);
    EXPECT_EQ(folder.find(k.name)->origin(), k.origin);
  }
  // The two usable files are s0007.mp4 and s0008.mov; entries that were reported do not count.
  EXPECT_EQ(folder.file_count(), 2u);
}

TEST(ClipFolder, FoundFilePlays) {
  TempDir dir;
  write_clip(dir.file("s0100.mp4"), 12, false);
  const ClipFolder folder(dir.path().string(), nullptr);
  auto stream = folder.find("s0100")->open();
  std::string error;
  ASSERT_TRUE(stream->prepare(160, 90, error)) << error;
  EXPECT_EQ(stream->frame_count(), 12);
  // Asks for the last picture first, so the stream must reach it without any earlier read.
  expect_picture(*stream, 160, 90, 11);
}

// The size limit holds for every codec and container: some (MPEG-4 Part 2 in MP4) give no size
// in their header, and are found out before any picture is decoded with threads. Each file that
// cannot play is named at the scan, and the built-in clip plays in its place.
TEST(ClipFolder, TooLargePicturesAreRefusedInEveryCodec) {
  TempDir dir;
  // problem holds just the start of the message: the scan and the stream share it but end
  // differently.
  struct Case {
    const char* file;
    const char* codec;
    int w, h;
    const char* problem;  // nullptr when the file plays
  } cases[] = {
      {"s0001.mp4", "mpeg4", 8000, 8000, "pictures of 8000x8000 are too large to play"},
      {"s0002.mp4", "mpeg4", 4112, 16, "pictures of 4112x16 are too large to play"},
      {"s0003.mkv", "mpeg4", 16, 4112, "pictures of 16x4112 are too large to play"},
      {"s0004.mov", "mpeg2video", 4112, 16, "pictures of 4112x16 are too large to play"},
      {"s0005.mp4", "libx264", 4112, 16, "pictures of 4112x16 are too large to play"},
      {"s0006.mp4", "mpeg4", 160, 90, nullptr},
      {"s0007.mov", "mpeg2video", 160, 90, nullptr},
      {"s0008.mkv", "libx264", 160, 90, nullptr},
  };
  const fs::path clips = dir.path() / "clips";
  fs::create_directories(clips);
  for (const Case& c : cases) {
    std::string error;
    ASSERT_TRUE(clip_files::write_codec_clip((clips / c.file).string(), c.codec, c.w, c.h, 1, error)) << error;
  }
  // Kept out of cases because it has no pictures, and so no size to check.
  write_audio_only((clips / "s0009.mp4").string());
  const ClipFolder folder(clips.string(), std::make_shared<NamedLibrary>());
  const std::string limits = " (at most 4096 pixels on a side and 4096x2160 in all); the built-in clip plays instead";
  const std::string at = clips.string() + "/";
  const std::vector<std::string> expected = {
      at + "s0001.mp4: pictures of 8000x8000 are too large to play" + limits,
      at + "s0002.mp4: pictures of 4112x16 are too large to play" + limits,
      at + "s0003.mkv: pictures of 16x4112 are too large to play" + limits,
      at + "s0004.mov: pictures of 4112x16 are too large to play" + limits,
      at + "s0005.mp4: pictures of 4112x16 are too large to play" + limits,
      at + "s0009.mp4: no video stream; the built-in clip plays instead",
  };
  EXPECT_EQ(folder.problems(), expected);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = (clips / c.file).string();
    const std::string name = fs::path(c.file).stem().string();
    // A refused file must not hide the clip: the library answers for its name, while a playable
    // file answers with its own path.
    EXPECT_EQ(folder.find(name)->origin(), c.problem ? "built-in" : path);
    // The stream on its own holds the limit too.
    FileClipStream stream(path);
    std::string error;
    EXPECT_EQ(stream.prepare(160, 90, error), c.problem == nullptr) << error;
    if (c.problem) {
      // rfind with position 0 tests for a prefix: the stream's message starts with the path and
      // the problem, and what follows is left open.
      EXPECT_EQ(error.rfind(path + ": " + c.problem, 0), 0u) << error;
    } else {
      EXPECT_EQ(stream.frame_count(), 1);
    }
  }
  EXPECT_EQ(folder.find("s0009")->origin(), "built-in");
}

}  // namespace
}  // namespace vantorel::media
