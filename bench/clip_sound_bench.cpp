// The sound effects of every built-in clip against drawing the same clip's pictures, in the
// same run: what making a clip's sound costs next to what showing it costs anyway.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/table/catalogue_table.h"
#include "media/synth/synth_clips.h"
#include "scene/asset_dir.h"

namespace {

// Every catalogue row (661 clips), each on a fresh clip so nothing is kept from an earlier one:
// the clip's plan is made first (by opening it), then its sound is synthesized (timed), then all
// its pictures are drawn at the player's picture size, 320x180 (timed). Counters are per clip:
// "sound_ms" and "pictures_ms" are means, "ratio" is sound over pictures.
void BM_SoundOfEveryClipAgainstItsPictures(benchmark::State& state) {
  std::string error, assets;
  vantorel::catalogue::CatalogueTable table;
  if (!vantorel::scene::find_asset_dir(assets, error) ||
      !vantorel::catalogue::load_catalogue(vantorel::catalogue::catalogue_path(assets), table, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int w = 320, h = 180;
  std::vector<std::uint32_t> px(std::size_t(w) * h);
  double sound_ms = 0, pictures_ms = 0;
  int clips = 0;
  using clock = std::chrono::steady_clock;
  auto ms_since = [](clock::time_point t0) { return std::chrono::duration<double, std::milli>(clock::now() - t0).count(); };
  for (auto _ : state) {
    for (const auto& row : table.rows) {
      auto media = vantorel::media::make_synth_clip(row, false);
      auto stream = media->open();
      if (!stream->prepare(w, h, error)) continue;
      auto t0 = clock::now();
      auto sound = media->sound();
      if (sound) benchmark::DoNotOptimize(sound->samples().data());
      sound_ms += ms_since(t0);
      t0 = clock::now();
      for (int k = 0; k < stream->frame_count(); ++k) stream->read_frame(k, px.data(), w * 4, error);
      benchmark::DoNotOptimize(px.data());
      pictures_ms += ms_since(t0);
      ++clips;
    }
  }
  state.counters["clips"] = clips;
  state.counters["sound_ms"] = clips ? sound_ms / clips : 0;
  state.counters["pictures_ms"] = clips ? pictures_ms / clips : 0;
  state.counters["ratio"] = pictures_ms > 0 ? sound_ms / pictures_ms : 0;
}
BENCHMARK(BM_SoundOfEveryClipAgainstItsPictures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
