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
#include "editor/movie.h"
#include "editor/palette.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "scene/ui_system.h"

namespace {

using namespace vantorel;


// Entering the editor: the scene load and its first frame, once building the palette (483
// action buttons into four tabs, as the first entry of a run does) and once with the palette
// kept from before (every later entry, back from the player). Arg: 1 builds, 0 keeps.
void BM_EnterEditor(benchmark::State& state) {
  const bool build = state.range(0) != 0;
  auto a = bench::headless_editor_app("vantorel-editor-bench");
  if (!a) {
    state.SkipWithError("the app did not start");
    return;
  }
  a->step();
  scene::Engine& e = a->engine();
  for (auto _ : state) {
    state.PauseTiming();
    if (build) {
      editor::Palette::of(e).built = false;
      editor::Palette::of(e).kept_name.reset();
    } else if (scene::Object* palette = editor::Palette::of(e).kept_name ? e.find(*editor::Palette::of(e).kept_name) : nullptr) {
      // Kept across the load as the play button keeps it on the way to the player.
      palette->set_parent(nullptr, false);
      palette->set_hidden_as_root(true);
      e.keep_across_loads(palette);
    }
    state.ResumeTiming();
    std::string err;
    if (!e.load_scene_now("SelectMovie", err)) {
      state.SkipWithError(err.c_str());
      break;
    }
    a->step();
  }
}
BENCHMARK(BM_EnterEditor)->Arg(1)->Arg(0)->ArgName("palette_built")->Unit(benchmark::kMillisecond);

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
    if (editor::Movie::of(e).size() > 80) editor::DelAllBt::delete_all(e);
    state.ResumeTiming();
    e.ui().click(*area);
    a->step();
  }
}
BENCHMARK(BM_AddPress)->Unit(benchmark::kMicrosecond);

}  // namespace
