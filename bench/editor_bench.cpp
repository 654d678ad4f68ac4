// The movie editor: building the whole palette (what the first editor frame does) and one add
// press with its preview, each on a headless app on the real editor scene.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app.h"
#include "bench_app.h"
#include "editor/act_bt.h"
#include "editor/del_bt.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "scene/ui_system.h"

namespace {

using namespace vantorel;


// The editor scene loaded and its first frame: 483 action buttons into four tabs.
void BM_BuildPalette(benchmark::State& state) {
  auto a = bench::headless_editor_app("vantorel-editor-bench");
  if (!a) {
    state.SkipWithError("the app did not start");
    return;
  }
  a->step();
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh editor scene whose palette is not built yet.
    editor::SelectBt::Oneload_Flg = false;
    editor::SelectBt::ActBts1_Name.reset();
    state.ResumeTiming();
    std::string err;
    a->engine().load_scene_now("SelectMovie", err);
    a->step();
  }
}
BENCHMARK(BM_BuildPalette)->Unit(benchmark::kMillisecond);

// One press of row 1's left add button (the attack and its hit, two frame buttons, the preview
// call), on a timeline that is cleared between presses.
void BM_AddPress(benchmark::State& state) {
  auto a = bench::headless_editor_app("vantorel-editor-bench");
  if (!a) {
    state.SkipWithError("the app did not start");
    return;
  }
  a->step(), a->step();
  scene::Engine& e = a->engine();
  scene::Object* area = nullptr;
  for (auto& cont : e.find("ActBts1_A")->children())
    for (auto& b : cont->children())
      if (b->get_component<editor::ActBt>()->arr_num == 1) area = b->find("L-Act");
  if (!area) {
    state.SkipWithError("no button for row 1");
    return;
  }
  area->parent()->parent()->set_active(true);
  for (auto _ : state) {
    state.PauseTiming();
    if (editor::SelectBt::Num_Arr.size() > 80) editor::DelAllBt::delete_all(e);
    state.ResumeTiming();
    e.ui().click(*area);
    a->step();
  }
}
BENCHMARK(BM_AddPress)->Unit(benchmark::kMicrosecond);

}  // namespace
