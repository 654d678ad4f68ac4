// The editor while an export runs beside it: one displayed frame (an engine step and the
// editor drawn) with no export (0) and with `vantorel render` exporting the movie at 1280x720
// in its child process (1). The export is started again whenever it ends, so every measured
// frame has one running.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_app.h"
#include "script_runner.h"
#include "scene/engine.h"
#include "storage/export_win.h"

namespace vantorel {
namespace {

namespace fs = std::filesystem;

void BM_EditorFrame(benchmark::State& state) {
  const bool exporting = state.range(0) != 0;
  auto a = bench::headless_editor_app("vantorel-export-bench");
  if (!a) {
    state.SkipWithError("the app did not start");
    return;
  }
  a->step(), a->step();
  app::ScriptRunner runner(*a);
  std::string error;
  for (const char* line : {"add 137 L", "add 146 R", "add 75 L", "add 78 R", "add 28 L", "add 1 R"})
    if (!runner.run_line(line, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
  scene::Engine& e = a->engine();
  const fs::path folder = fs::temp_directory_path() / "vantorel-export-bench";
  storage::ExportSettings s;
  s.program = VANTOREL_BIN;
  s.gallery_dir = (folder / "gallery").string();
  s.work_dir = folder.string();
  s.env.emplace_back("VANTOREL_ASSETS", VANTOREL_ASSET_DIR);
  storage::ExportJob::install(e, s);
  storage::ExportJob* job = storage::ExportJob::of(e);
  auto start = [&] {
    std::error_code ec;
    fs::remove_all(s.gallery_dir, ec);
    if (!job->start({}, error)) state.SkipWithError(error.c_str());
  };
  if (exporting) start();
  long exports = exporting ? 1 : 0;
  for (auto _ : state) {
    if (exporting && !job->busy()) {
      state.PauseTiming();
      start();
      ++exports;
      state.ResumeTiming();
    }
    a->step();
    a->render();
  }
  state.counters["frames_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["exports_started"] = double(exports);
  job->stop_now();
}
BENCHMARK(BM_EditorFrame)->Arg(0)->Arg(1)->MinTime(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vantorel
