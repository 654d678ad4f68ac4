// A preferences store filled from arbitrary bytes (the save slots' own key names with arbitrary
// values, and arbitrary other keys), then slots 1 to 3 loaded into the editor through the load
// flow. Whatever the store holds, the timeline must come out in shape: at most 88 frames, every
// array of the same length, clip numbers in the catalogue, sides +1 or -1, the free-place
// counter between 0 and 88.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "editor/char_pos.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "fuzz_app.h"
#include "scene/engine.h"
#include "scene/invoke.h"
#include "scene/preferences.h"
#include "script_runner.h"
#include "storage/save_system.h"

using namespace vantorel;
using editor::CharPos;
using editor::SelectBt;
using storage::SaveSystem;

namespace {

constexpr int kMaxFrames = 88;
constexpr int kMaxClip = 660;

// Reads the input front to back; past its end every read gives zeros.
struct Reader {
  const std::uint8_t* p;
  std::size_t n;
  bool empty() const { return n == 0; }
  std::uint8_t byte() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  std::int32_t int32() {
    // Mostly small numbers near the edges that matter, sometimes any 32-bit value.
    std::uint8_t how = byte();
    switch (how % 4) {
      case 0: return std::int8_t(byte());
      case 1: return std::int32_t(byte()) * 4 - 64;  // around 0..88 and the catalogue's end
      case 2: return std::int32_t(660 + std::int8_t(byte()));
      default: {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return std::int32_t(v);
      }
    }
  }
  std::string text() {
    std::size_t len = std::min<std::size_t>(byte() % 40, n);
    std::string s(reinterpret_cast<const char*>(p), len);
    p += len;
    n -= len;
    return s;
  }
};

const char* const kFields[] = {"num", "lr", "name", "text", "cpos", "scx", "lcx", "lcy", "rcx", "rcy"};

// A key the slots use (for slots 0..4, so neighbours are covered too), or any text.
std::string key(Reader& r) {
  std::uint8_t k = r.byte();
  int slot = int(r.byte() % 5);
  switch (k % 8) {
    case 0: return storage::length_key(slot);
    case 1: return storage::bgm_key(slot);
    case 7: return r.text();
    default: {
      int frame = int(r.byte()) - 20;  // frames -20..235: before the first, past the last
      return storage::frame_key(slot, kFields[r.byte() % 10], frame);
    }
  }
}

app::App*& the_app() {
  static app::App* a = nullptr;
  return a;
}

void check_timeline(scene::Engine& engine, int slot) {
  const std::string at = "after loading slot " + std::to_string(slot) + ": ";
  const editor::Movie& movie = editor::Movie::of(engine);
  const editor::FrameStrip& strip = editor::FrameStrip::of(engine);
  std::size_t n = movie.size();
  fuzz::check(n <= std::size_t(kMaxFrames), at + std::to_string(n) + " frames");
  fuzz::check(strip.buttons.size() == n,
              at + "the strip holds " + std::to_string(strip.buttons.size()) + " buttons, the movie " + std::to_string(n) + " frames");
  fuzz::check(strip.button_count == n, at + "movnum " + std::to_string(strip.button_count) + " for " + std::to_string(n) + " frames");
  fuzz::check(strip.free_places <= kMaxFrames, at + "MaxMovie " + std::to_string(strip.free_places));
  fuzz::check(strip.free_places + n == std::size_t(kMaxFrames),
              at + "MaxMovie " + std::to_string(strip.free_places) + " with " + std::to_string(n) + " frames");
  for (const editor::Frame& f : movie.frames()) {
    fuzz::check(f.clip <= kMaxClip, at + "clip number " + std::to_string(f.clip));
    fuzz::check(f.side == 1 || f.side == -1, at + "side " + std::to_string(int(f.side)));
  }
  fuzz::check(movie.music() >= -1 && movie.music() <= 8, at + "music " + std::to_string(int(movie.music())));
}

}  // namespace

static int one_input(const std::uint8_t* data, std::size_t size) {
  auto& a = the_app();
  if (!a) {
    fuzz::shared_app(a, "Title");
    app::ScriptRunner runner(*a);
    std::string error;
    for (const char* line : {"frames 2", "click StartBut", "frames 3"})
      if (!runner.run_line(line, error)) fuzz::fail(std::string(line) + ": " + error);
    fuzz::check(a->engine().scene_name() == "SelectMovie", "the start button does not open the editor");
  }
  scene::Engine& e = a->engine();
  scene::Preferences* store = e.preferences();
  fuzz::check(store != nullptr, "the app has no preferences store");
  store->delete_all();

  Reader r{data, size};
  std::uint8_t flags = r.byte();
  while (!r.empty()) {
    std::uint8_t kind = r.byte();
    std::string k = key(r);
    if (kind % 2) store->set_string(k, r.text());
    else store->set_int(k, r.int32());
  }

  // Load each slot in turn, as the load window's buttons do, and let the editor run a little.
  for (int slot = 1; slot <= 3; ++slot) {
    fuzz::check(scene::call_method(e, "LoadManager", "LoadBt", "LoadClick", slot), "there is no LoadManager to load with");
    check_timeline(a->engine(), slot);
    a->step();
    check_timeline(a->engine(), slot);
  }
  // Sometimes show a frame and draw the screen, so loaded texts and clips are laid out too.
  if (flags & 1) {
    app::ScriptRunner runner(*a);
    std::string error;
    const std::size_t n = editor::Movie::of(a->engine()).size();
    if (n) runner.run_line("frame " + std::to_string(flags % n), error);
    a->step();
    a->render();
  }
  return 0;
}

// One app lives across inputs, with its worker threads: see leak_check_at_exit_only.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::leak_check_at_exit_only(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // VANTOREL_FUZZ_REPEAT=N runs each input N times and prints the resident memory, to tell
  // growth from a one-off cost.
  static const int repeat = std::getenv("VANTOREL_FUZZ_REPEAT") ? std::atoi(std::getenv("VANTOREL_FUZZ_REPEAT")) : 1;
  for (int i = 0; i < repeat; ++i) {
    one_input(data, size);
    if (repeat > 1 && i % 10 == 9) {
      long pages = 0, resident = 0;
      if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
      }
      std::fprintf(stderr, "run %d: resident %ld MB\n", i + 1, resident * 4096 / (1024 * 1024));
    }
  }
  return 0;
}
