// Decoding the user's own music, which happens when a file is dropped on the window: three
// minutes of a built-in track, written once in each format by our encoder. The WAV file is the
// reference: the same reading, conversion and copying, with no codec.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "media/audio_file.h"
#include "media/music.h"

namespace {

const char* const kFormats[] = {"wav", "flac", "m4a", "ogg", "mp3"};

// The file of format `index`, made on first use in a temporary folder.
const std::string& three_minutes(int index) {
  static std::string files[5];
  if (files[index].empty()) {
    static const std::vector<std::int16_t> samples = [] {
      const auto track = vantorel::media::make_music_track(0);
      const auto& loop = track->samples();
      std::vector<std::int16_t> s;
      while (s.size() < std::size_t(180) * 48000 * 2) s.insert(s.end(), loop.begin(), loop.end());
      s.resize(std::size_t(180) * 48000 * 2);
      return s;
    }();
    const auto dir = std::filesystem::temp_directory_path() / ("vantorel-bench-music-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string path = (dir / (std::string("three-minutes.") + kFormats[index])).string(), error;
    if (!vantorel::media::write_audio_file(path, samples, error)) return files[index] = "";
    files[index] = path;
  }
  return files[index];
}

void BM_DecodeOwnMusic3Min(benchmark::State& state) {
  const std::string& file = three_minutes(int(state.range(0)));
  state.SetLabel(std::string("3 min of ") + kFormats[state.range(0)] + ", decoded to 48 kHz stereo");
  if (file.empty()) {
    state.SkipWithError("cannot write the file");
    return;
  }
  for (auto _ : state) {
    std::string error;
    benchmark::DoNotOptimize(vantorel::media::decode_audio_file(file, error));
  }
}
BENCHMARK(BM_DecodeOwnMusic3Min)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
