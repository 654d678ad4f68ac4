// Round-trip soak: many times over, build a random movie in the editor, play it to the end in
// the player and come back. The process must keep running, the timeline must come back intact
// every time, and resident memory after the last trip must be within 5 MB of that after the
// tenth. Runs headless at the smallest player resolution on the shortest clips.
//
//   vantorel_soak [--trips N] [--seed S] [--max-frames M]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app.h"
#include "catalogue/videoclips.h"
#include "editor/act_bt.h"
#include "editor/char_pos.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/palette.h"
#include "editor/select_bt.h"
#include "scene/clip_media.h"
#include "scene/engine.h"
#include "script_runner.h"

using namespace vantorel;
using editor::CharPos;
using editor::SelectBt;
namespace fs = std::filesystem;

namespace {

// Takes the second number of statm, the resident page count, so 25600 pages give 102400 KB. The
// result is 0 when the file cannot be opened or its two numbers cannot be read.
long resident_kb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;  // 4 KiB pages
}

// std::exit does not unwind main, so the clean-up at its end is not reached and the data directory
// stays on disk after a failure.
[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "soak: FAILED: %s\n", what.c_str());
  std::exit(1);
}

// For script lines that must work: a refusal ends the whole soak, with the line and the runner's
// error in the message.
void run(app::App& a, const std::string& line) {
  app::ScriptRunner runner(a);
  std::string error;
  if (!runner.run_line(line, error)) die(line + ": " + error);
}

// For lines that may be refused, such as an add: the caller gets false and carries on, and the
// error text is dropped.
bool try_run(app::App& a, const std::string& line) {
  app::ScriptRunner runner(a);
  std::string error;
  return runner.run_line(line, error);
}

// Everything that makes up the timeline, to compare before and after a trip.
struct Timeline {
  // The vectors are parallel: index i is the same frame in each of them.
  std::vector<std::uint16_t> num;
  std::vector<std::int8_t> lr, scx, lcx, lcy, rcx, rcy;
  std::vector<std::optional<std::string>> name, text, cpos;
  std::int8_t bgm = -1;
  // Compares member by member, lengths included. A new column joins the comparison by itself, but
  // now() has to fill it or it is equal on both sides.
  bool operator==(const Timeline&) const = default;
  // Copies the values out of the movie, so a snapshot keeps its contents while the movie goes on
  // changing.
  static Timeline now(scene::Engine& engine) {
    Timeline t;
    const editor::Movie& movie = editor::Movie::of(engine);
    for (const editor::Frame& f : movie.frames()) {
      t.num.push_back(f.clip), t.lr.push_back(f.side), t.scx.push_back(f.stage_offset);
      t.lcx.push_back(f.left_x), t.lcy.push_back(f.left_y), t.rcx.push_back(f.right_x), t.rcy.push_back(f.right_y);
      t.name.push_back(f.label), t.text.push_back(f.text), t.cpos.push_back(f.position);
    }
    t.bgm = movie.music();
    return t;
  }
};

// Palette rows whose clips are shortest (in pictures at the player's size), shortest first.
std::vector<int> short_rows(app::App& a, std::size_t count) {
  scene::Engine& e = a.engine();
  scene::Object* root = editor::Palette::of(e).kept_name ? e.find(*editor::Palette::of(e).kept_name) : nullptr;
  if (!root) die("the editor has no palette");
  std::vector<std::pair<double, int>> rows;
  // The buttons sit two levels down, inside containers under the palette root; children without an
  // ActBt are passed over.
  for (auto& cont : root->children())
    for (auto& b : cont->children())
      if (auto* act = b->get_component<editor::ActBt>()) {
        int row = act->arr_num;
        // Must come before the lookup below, which uses row as an index without a check of its
        // own.
        if (row < 0 || row >= int(catalogue::Videoclips::video_filename_arr.size())) continue;
        const auto& file = catalogue::Videoclips::video_filename_arr[row];
        auto clip = file && e.clip_library() ? e.clip_library()->find(*file) : nullptr;
        if (!clip) continue;
        auto stream = clip->open();
        std::string error;
        // Prepares the clip at the current player size, so the resolution has to be chosen before
        // this function is called.
        if (!stream || !stream->prepare(SelectBt::TexWidth_Num, SelectBt::TexHeight_Num, error)) continue;
        // Length in seconds: 90 pictures at 30 a second give 3.0. The floor of 1.0 on the rate
        // keeps a rate of 0 from dividing by zero.
        rows.push_back({stream->frame_count() / std::max(1.0, stream->frame_rate()), row});
      }
  // Pairs sort by length and then by row, so clips of equal length keep a fixed order and a seed
  // picks the same rows again.
  std::sort(rows.begin(), rows.end());
  std::vector<int> out;
  for (std::size_t i = 0; i < rows.size() && i < count; ++i) out.push_back(rows[i].second);
  // Has to precede the summary line, which reads the first row and the one at out.size() - 1.
  if (out.empty()) die("no palette row has a playable clip");
  std::printf("soak: %zu palette rows with clips; using the %zu shortest (%.2f s to %.2f s)\n", rows.size(), out.size(),
              rows.front().first, rows[out.size() - 1].first);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int trips = 1000, max_frames = 88;
  unsigned seed = 1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string f = argv[i];
    if (f == "--trips") trips = std::atoi(argv[i + 1]);
    else if (f == "--seed") seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
    else if (f == "--max-frames") max_frames = std::clamp(std::atoi(argv[i + 1]), 1, 88);
    else die("unknown flag " + f + " (use --trips N, --seed S, --max-frames M)");
  }
  if (trips < 11) die("--trips must be at least 11 (memory is compared with the tenth trip)");
  // The last argument 0 leaves a driver already set in the environment in force.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  // The process id keeps soaks running at the same time out of each other's data.
  fs::path data = fs::temp_directory_path() / ("vantorel-soak-" + std::to_string(::getpid()));
  app::Options o;
  o.headless = true;
  o.lang = "en";
  o.seed = seed;
  o.data_dir = data.string();
  o.asset_dir = VANTOREL_ASSET_DIR;
  o.gallery_dir = (data / "gallery").string();
  o.ad_seconds = 0;
  auto a = std::make_unique<app::App>(o);
  std::string error;
  if (!a->init(error)) die("the app did not start: " + error);
  run(*a, "wait 1");
  run(*a, "click StartBut");
  run(*a, "frames 3");
  if (a->engine().scene_name() != "SelectMovie") die("the start button does not open the editor");
  // The smallest player picture: 320x180.
  run(*a, "click VidResBt");
  run(*a, "click ScreenBt1");
  if (SelectBt::TexWidth_Num != 320) die("the player resolution is not 320x180");

  std::vector<int> rows = short_rows(*a, 24);
  std::mt19937 rng(seed);
  auto t0 = std::chrono::steady_clock::now();
  long rss_tenth = 0, frames_played = 0, steps = 0;
  for (int trip = 1; trip <= trips; ++trip) {
    // A fresh random movie of 1..max_frames frames.
    if (!editor::Movie::of(a->engine()).empty()) {
      // From the second trip on, the movie just played is still in the editor; deleting it takes
      // the button and then the confirmation.
      run(*a, "click DeleteButton");
      run(*a, "click DeleteWin/YesBt1");
    }
    if (!editor::Movie::of(a->engine()).empty()) die("trip " + std::to_string(trip) + ": deleting left frames");
    // A target, not an exact size: one add may bring two frames, so a target of 5 reached from 4
    // can end at 6.
    std::size_t want = std::uniform_int_distribution<std::size_t>(1, std::size_t(max_frames))(rng);
    // Counts refusals over the whole trip, not in a row; the twentieth ends the filling with
    // whatever frames are there.
    int refused = 0;
    while (editor::Movie::of(a->engine()).size() < want && refused < 20) {
      int row = rows[std::uniform_int_distribution<std::size_t>(0, rows.size() - 1)(rng)];
      std::string side = rng() % 2 ? "L" : "R";
      std::size_t before = editor::Movie::of(a->engine()).size();
      // An add that runs without error but leaves the timeline no longer counts as refused too;
      // otherwise the loop might not end.
      if (!try_run(*a, "add " + std::to_string(row) + " " + side) || editor::Movie::of(a->engine()).size() == before) ++refused;
    }
    if (editor::Movie::of(a->engine()).empty()) die("trip " + std::to_string(trip) + ": no frame could be added");
    const Timeline before = Timeline::now(a->engine());
    const std::size_t n = before.num.size();

    run(*a, "click PlayButton");
    if (a->engine().scene_name() != "PlayMovie") die("trip " + std::to_string(trip) + ": the player did not open");
    // Bounded: each frame's clip is at most a few seconds.
    long limit = long(n) * 60 * 30, s = 0;
    // Steps until the player returns to the editor by itself. The limit is 1800 steps a frame, so
    // 10 frames get 18000.
    while (a->engine().scene_name() != "SelectMovie" && s < limit) {
      a->step();
      ++s;
    }
    if (a->engine().scene_name() != "SelectMovie")
      die("trip " + std::to_string(trip) + ": the movie of " + std::to_string(n) + " frames did not end in " + std::to_string(limit) + " steps");
    run(*a, "frames 2");
    steps += s;
    frames_played += long(n);

    const Timeline after = Timeline::now(a->engine());
    if (!(after == before)) die("trip " + std::to_string(trip) + ": the timeline of " + std::to_string(n) + " frames came back changed");
    // Used and free places must add up to 88: 30 frames leave 58. Checking buttons.size() here
    // also keeps the index loop below in range.
    if (editor::FrameStrip::of(a->engine()).button_count != n || editor::FrameStrip::of(a->engine()).free_places != 88 - n || editor::FrameStrip::of(a->engine()).buttons.size() != n)
      die("trip " + std::to_string(trip) + ": movnum " + std::to_string(editor::FrameStrip::of(a->engine()).button_count) + ", MaxMovie " +
          std::to_string(editor::FrameStrip::of(a->engine()).free_places) + ", " + std::to_string(editor::FrameStrip::of(a->engine()).buttons.size()) + " frame buttons for " +
          std::to_string(n) + " frames");
    for (std::size_t i = 0; i < n; ++i)
      if (!editor::FrameStrip::of(a->engine()).buttons[i]) die("trip " + std::to_string(trip) + ": frame button " + std::to_string(i) + " is gone");

    long rss = resident_kb();
    // The baseline: what the first ten trips add to memory is not counted as growth.
    if (trip == 10) rss_tenth = rss;
    if (trip % 10 == 0 || trip == 1) {
      double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      std::printf("soak: trip %d/%d: %zu frames, resident %.1f MB, %.0f s so far\n", trip, trips, n, rss / 1024.0, secs);
      std::fflush(stdout);
    }
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Read while the app is still alive, since destroying it first could hide the growth being
  // measured.
  long rss_last = resident_kb();
  long growth = rss_last - rss_tenth;
  a.reset();
  std::error_code ec;
  // With the error code this overload reports a failed removal without throwing, so clean-up
  // cannot change the verdict.
  fs::remove_all(data, ec);
  std::printf("soak: SUMMARY: %d round trips, %ld frames played in %ld steps, %.0f s (%.2f s a trip); resident after trip 10: %.1f MB, "
              "after trip %d: %.1f MB, growth %+.1f MB (limit 5 MB)\n",
              trips, frames_played, steps, secs, secs / trips, rss_tenth / 1024.0, trips, rss_last / 1024.0, growth / 1024.0);
  // In KB, so the limit is 5120: growth of exactly 5120 passes, as does a negative figure.
  if (growth > 5 * 1024) {
    std::printf("soak: FAILED: resident memory grew by more than 5 MB\n");
    return 1;
  }
  std::printf("soak: PASSED\n");
  return 0;
}
