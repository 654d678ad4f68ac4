// One frame of a busy built-in clip (a gun firing, with the hit effects) at the player's sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/table/catalogue_table.h"
#include "media/synth/synth_clips.h"

namespace {

vantorel::catalogue::CatalogueRow busy_row() {
  vantorel::catalogue::CatalogueRow r;
  r.row = 131;
  r.video_range = "Long";
  r.video_acttype = "Weapon";
  r.video_name_En = "weapon GatlingGun";
  r.video_name = "ガトリングガン";
  r.video_filename = "s0133";
  r.video_My_x = -3;
  r.video_Tgt_x = 3;
  return r;
}

void BM_SynthFrame(benchmark::State& state) {
  const int w = int(state.range(0)), h = w * 9 / 16;
  auto media = vantorel::media::make_synth_clip(busy_row(), false);
  auto stream = media->open();
  std::string error;
  if (!stream->prepare(w, h, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::uint32_t> px(std::size_t(w) * h);
  const int n = stream->frame_count();
  int i = n / 3;
  for (auto _ : state) {
    stream->read_frame(i, px.data(), w * 4, error);
    benchmark::DoNotOptimize(px.data());
    // Stay in the busy middle of the clip, where shots and sparks are on screen.
    i = i + 1 < 2 * n / 3 ? i + 1 : n / 3;
  }
}
BENCHMARK(BM_SynthFrame)->Arg(320)->Arg(640)->Arg(1280)->Unit(benchmark::kMicrosecond);

// Every picture of one catalogue row in turn, at a player size: the rows that draw slowest
// (flames, bombs, big beams, time stop, fighting from vehicles) against the 1.5 ms budget.
void BM_SynthRow(benchmark::State& state) {
  static const vantorel::catalogue::CatalogueTable table = [] {
    vantorel::catalogue::CatalogueTable t;
    std::string error;
    vantorel::catalogue::load_catalogue(vantorel::catalogue::catalogue_path(VANTOREL_ASSET_DIR), t, error);
    return t;
  }();
  const int row = int(state.range(0)), w = int(state.range(1)), h = w * 9 / 16;
  if (table.rows.size() <= std::size_t(row)) {
    state.SkipWithError("no catalogue");
    return;
  }
  auto media = vantorel::media::make_synth_clip(table.rows[std::size_t(row)], false);
  auto stream = media->open();
  std::string error;
  if (!stream->prepare(w, h, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::uint32_t> px(std::size_t(w) * h);
  const int n = stream->frame_count();
  int i = 0;
  for (auto _ : state) {
    stream->read_frame(i, px.data(), w * 4, error);
    benchmark::DoNotOptimize(px.data());
    i = (i + 1) % n;
  }
}
BENCHMARK(BM_SynthRow)
    ->ArgsProduct({{52, 161, 288, 512, 513, 551}, {640, 1280}})
    ->ArgNames({"row", "width"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
