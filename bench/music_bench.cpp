/*
 * Times making one music track and painting one 1280x720 background, the benchmark argument
 * choosing which.
 */
#include <benchmark/benchmark.h>

#include "media/background.h"
#include "media/music.h"

namespace {

void BM_SynthesizeMusicTrack(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vantorel::media::make_music_track(int(state.range(0))));
}
// Both ends of the range are included, so nine tracks are timed separately.
BENCHMARK(BM_SynthesizeMusicTrack)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

void BM_PaintBackground720p(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vantorel::media::paint_background(int(state.range(0)), 1280, 720));
}
BENCHMARK(BM_PaintBackground720p)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

}  // namespace
