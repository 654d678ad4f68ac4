// Decoding clip files and writing MP4s: what playing a replaced clip and exporting cost. The
// decoding is of the same busy clip the synthesis benchmark draws, exported to a file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "busy_clip.h"

#include "media/clip_folder.h"
#include "media/file_clip_stream.h"
#include "media/mp4_writer.h"
#include "media/synth/synth_clips.h"
#include "scene/image.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

namespace fs = std::filesystem;
using vantorel::scene::Image;

// A moving bar on a gradient: something like an exported clip, not a flat colour that
// compresses to nothing.
void draw(Image& img, int i) {
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const bool bar = std::abs(x - (i * 7) % img.width()) < 12 || std::abs(y - (i * 3) % img.height()) < 6;
      img.at(x, y) = bar ? 0xff202020u : Image::argb(255, 200 + x % 40, 210 + y % 30, 230);
    }
}

// A temp folder for the run, removed at exit.
class BenchDir {
 public:
  BenchDir() : path_(fs::temp_directory_path() / ("vantorel-bench-" + std::to_string(::getpid()))) {
    av_log_set_level(AV_LOG_ERROR);
    fs::create_directories(path_);
  }
  ~BenchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& bench_dir() {
  static const BenchDir dir;
  return dir.path();
}

// 90 pictures at 640x360, made once.
const std::string& sample_clip() {
  static const std::string path = [] {
    const std::string p = (bench_dir() / "sample.mp4").string();
    vantorel::media::Mp4Writer writer;
    std::string error;
    if (!writer.open(p, 640, 360, 30, false, error)) return std::string();
    Image img(640, 360);
    for (int i = 0; i < 90; ++i) {
      draw(img, i);
      writer.add_video_frame(img.data(), img.stride_bytes());
    }
    return writer.finish(error) ? p : std::string();
  }();
  return path;
}

// The busy clip drawn by the synthesizer at w x h and written to an MP4 of that size, once per size.
std::string busy_clip_file(int w, int h, std::string& error) {
  const std::string p = (bench_dir() / ("busy-" + std::to_string(w) + ".mp4")).string();
  if (fs::exists(p)) return p;
  auto stream = vantorel::media::make_synth_clip(vantorel::bench::busy_row(), false)->open();
  if (!stream->prepare(w, h, error)) return "";
  vantorel::media::Mp4Writer writer;
  if (!writer.open(p, w, h, 30, false, error)) return "";
  Image img(w, h);
  for (int i = 0; i < stream->frame_count(); ++i) {
    if (!stream->read_frame(i, img.data(), img.stride_bytes(), error)) return "";
    writer.add_video_frame(img.data(), img.stride_bytes());
  }
  return writer.finish(error) ? p : "";
}

// Args: width, height. The same pictures BM_SynthFrame draws (the busy middle third of the
// clip, in order, back to its start), decoded from the clip's file instead.
void BM_FileClipReadFrame(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  std::string error;
  const std::string file = busy_clip_file(w, h, error);
  if (file.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  vantorel::media::FileClipStream stream(file);
  if (!stream.prepare(w, h, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Image img(w, h);
  const int n = stream.frame_count();
  int i = n / 3;
  for (auto _ : state) {
    // Back to the start of the third includes the seek, as a loop in playback does.
    if (!stream.read_frame(i, img.data(), img.stride_bytes(), error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(img.data());
    i = i + 1 < 2 * n / 3 ? i + 1 : n / 3;
  }
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FileClipReadFrame)->Args({320, 180})->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

// Counting pass plus the pictures decoded ahead: the wait before a replaced clip can play.
void BM_FileClipPrepare(benchmark::State& state) {
  std::string error;
  for (auto _ : state) {
    vantorel::media::FileClipStream stream(sample_clip());
    if (!stream.prepare(640, 360, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(stream.frame_count());
  }
}
BENCHMARK(BM_FileClipPrepare)->Unit(benchmark::kMillisecond);

// Starting with --clips: the folder is listed and each clip file's header read (its picture
// size), as for a folder holding every clip of the catalogue.
void BM_ClipFolderScan(benchmark::State& state) {
  const int files = int(state.range(0));
  const fs::path folder = bench_dir() / ("folder-" + std::to_string(files));
  fs::create_directories(folder);
  for (int i = 0; i < files; ++i) {
    const fs::path f = folder / ("s" + std::to_string(1000 + i) + ".mp4");
    std::error_code ec;
    if (!fs::exists(f)) fs::create_hard_link(sample_clip(), f, ec);
  }
  for (auto _ : state) {
    vantorel::media::ClipFolder scan(folder.string(), nullptr);
    if (scan.file_count() != std::size_t(files)) {
      state.SkipWithError("not every file was taken");
      break;
    }
  }
}
BENCHMARK(BM_ClipFolderScan)->Arg(661)->Unit(benchmark::kMillisecond);

void BM_Mp4WriterEncode(benchmark::State& state) {
  const int w = int(state.range(0)), h = int(state.range(1));
  const std::string path = (bench_dir() / ("encode-" + std::to_string(w) + ".mp4")).string();
  vantorel::media::Mp4Writer writer;
  std::string error;
  if (!writer.open(path, w, h, 30, false, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Image frames[8];
  for (int k = 0; k < 8; ++k) {
    frames[k].resize(w, h);
    draw(frames[k], k * 5);
  }
  int i = 0;
  for (auto _ : state) {
    const Image& img = frames[i++ % 8];
    if (!writer.add_video_frame(img.data(), img.stride_bytes())) {
      state.SkipWithError(writer.error().c_str());
      break;
    }
  }
  if (!writer.finish(error)) state.SkipWithError(error.c_str());
  state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Mp4WriterEncode)->Args({640, 360})->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
