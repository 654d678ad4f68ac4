// One frame of a busy built-in clip (a gun firing, with the hit effects) at the player's sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/table/catalogue_table.h"
#include "media/synth/synth_clips.h"
#include "scene/asset_dir.h"

namespace {

// The shipped catalogue, read once; empty (with `error`) when it cannot be read.
const vantorel::catalogue::CatalogueTable& catalogue_table(std::string& error) {
  static std::string why;
  static const vantorel::catalogue::CatalogueTable table = [] {
    vantorel::catalogue::CatalogueTable t;
    std::string assets;
    if (vantorel::scene::find_asset_dir(assets, why)) vantorel::catalogue::load_catalogue(vantorel::catalogue::catalogue_path(assets), t, why);
    return t;
  }();
  error = why;
  return table;
}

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

// Every catalogue row, 8 frames each, the best of 3 passes so that a busy machine does not pick
// the slowest row: the mean time per frame over all rows, and the slowest row's ("slowest_ms",
// with its number in "slowest_row").
void BM_SynthEveryRow(benchmark::State& state) {
  const int w = int(state.range(0)), h = w * 9 / 16;
  std::string error;
  const auto& table = catalogue_table(error);
  if (table.rows.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<std::uint32_t> px(std::size_t(w) * h);
  double slowest = 0, total = 0;
  int slowest_row = -1, frames = 0;
  for (auto _ : state) {
    for (const auto& row : table.rows) {
      auto stream = vantorel::media::make_synth_clip(row, false)->open();
      if (!stream->prepare(w, h, error)) continue;
      const int n = stream->frame_count();
      double ms = 1e9;
      for (int pass = 0; pass < 3; ++pass) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < 8; ++k) stream->read_frame(k * (n - 1) / 7, px.data(), w * 4, error);
        ms = std::min(ms, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / 8);
        benchmark::DoNotOptimize(px.data());
      }
      total += ms;
      ++frames;
      if (ms > slowest) slowest = ms, slowest_row = row.row;
    }
  }
  state.counters["mean_ms"] = frames ? total / frames : 0;
  state.counters["slowest_ms"] = slowest;
  state.counters["slowest_row"] = slowest_row;
}
BENCHMARK(BM_SynthEveryRow)->Arg(640)->Arg(1280)->Iterations(1)->Unit(benchmark::kMillisecond);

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
// (flames, bombs, big beams, time stop, fighting from vehicles, big smoke clouds) against the
// 1.5 ms budget.
void BM_SynthRow(benchmark::State& state) {
  std::string error;
  const auto& table = catalogue_table(error);
  const int row = int(state.range(0)), w = int(state.range(1)), h = w * 9 / 16;
  if (table.rows.size() <= std::size_t(row)) {
    state.SkipWithError(error.empty() ? "no such row" : error.c_str());
    return;
  }
  auto media = vantorel::media::make_synth_clip(table.rows[std::size_t(row)], false);
  auto stream = media->open();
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
    ->ArgsProduct({{52, 161, 167, 288, 512, 513, 551, 623}, {640, 1280}})
    ->ArgNames({"row", "width"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
