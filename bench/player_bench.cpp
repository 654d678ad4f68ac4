// The player and the app as a whole: main-thread time per displayed frame while a movie plays
// (one engine step and one drawing of the screen) and start-up to the first editor frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app.h"
#include "bench_app.h"
#include "editor/frame_strip.h"
#include "editor/palette.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "script_runner.h"

namespace {

using namespace vantorel;

std::unique_ptr<app::App> make_app() { return bench::headless_editor_app("vantorel-player-bench"); }

bool start_movie(app::App& a, int w, int h) {
  std::string err;
  editor::SelectBt::TexWidth_Num = std::uint16_t(w);
  editor::SelectBt::TexHeight_Num = std::uint16_t(h);
  if (!app::press_object(a, "PlayButton", err)) return false;
  a.step();
  return a.engine().scene_name() == "PlayMovie";
}

// Args: render-target width (320, 640, 1280); 1 for the headless app, whose clips are prepared
// within the step that asks for them, 0 for the window, whose clips are prepared on worker
// threads while the steps go on. One iteration is one displayed frame.
void BM_PlayerFrame(benchmark::State& state) {
  const int w = int(state.range(0)), h = w * 9 / 16;
  auto a = bench::headless_editor_app("vantorel-player-bench", state.range(1) != 0);
  if (!a) {
    state.SkipWithError("the app did not start");
    return;
  }
  a->step();
  app::ScriptRunner runner(*a);
  std::string err;
  for (const char* line : {"add 75 L", "add 78 R", "add 1 L", "add 213 L", "add 5 R", "add 143 L", "add 28 L", "add 415 R"})
    runner.run_line(line, err);
  if (!start_movie(*a, w, h)) {
    state.SkipWithError("the movie did not start");
    return;
  }
  for (auto _ : state) {
    a->step();
    a->render();
    if (a->engine().scene_name() != "PlayMovie") {
      state.PauseTiming();
      a->step();
      a->step();
      start_movie(*a, w, h);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PlayerFrame)
    ->ArgsProduct({{320, 640, 1280}, {1, 0}})
    ->ArgNames({"width", "headless"})
    ->Unit(benchmark::kMillisecond);

// One press of the delete-one button (the frame, its button and the renumbering), in one step.
void BM_DeleteFrame(benchmark::State& state) {
  auto a = make_app();
  if (!a) {
    state.SkipWithError("the app did not start");
    return;
  }
  a->step();
  app::ScriptRunner runner(*a);
  std::string err;
  for (auto _ : state) {
    state.PauseTiming();
    if (editor::FrameStrip::of(a->engine()).button_count < 4)
      for (int i = 0; i < 10; ++i) runner.run_line("add 75 L", err);
    state.ResumeTiming();
    app::press_object(*a, "DeleteOneButton", err);
  }
}
BENCHMARK(BM_DeleteFrame)->Unit(benchmark::kMillisecond);

// From nothing to the first editor frame with the palette built.
void BM_StartupToEditor(benchmark::State& state) {
  for (auto _ : state) {
    auto a = make_app();
    if (!a) {
      state.SkipWithError("the app did not start");
      return;
    }
    a->step();
    benchmark::DoNotOptimize(editor::Palette::of(a->engine()).built);
    state.PauseTiming();
    a.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToEditor)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
