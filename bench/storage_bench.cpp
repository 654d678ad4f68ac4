// Saving and loading an 88-frame movie through SaveSystem on a real store file, each beside the
// same 882 keys handled one by one straight on the store: written one per transaction (each
// write landing on its own) for the save, read one after another for the load. Opening a store
// that holds four full movies (its integrity check included) against SQLite opening it alone,
// and setting a damaged one aside with its movies rescued.
#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "editor/movie.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "scene/preferences.h"
#include "storage/register_components.h"
#include "storage/save_system.h"
#include "storage/slots.h"

namespace {

using vantorel::editor::SelectBt;
using vantorel::storage::SaveSystem;
using vantorel::storage::bgm_key;
using vantorel::storage::frame_key;
using vantorel::storage::length_key;
using vantorel::storage::rescue_whole_slots;
using vantorel::storage::write;
namespace fs = std::filesystem;

struct Bench {
  fs::path dir;
  std::unique_ptr<vantorel::scene::Engine> engine;
  SaveSystem* save = nullptr;

  Bench() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vantorel-storage-bench-" + std::to_string(rd()));
    fs::create_directories(dir);
    engine = std::make_unique<vantorel::scene::Engine>();
    engine->set_preferences(std::make_unique<vantorel::scene::Preferences>((dir / "preferences.sqlite").string(), &engine->log()));
    vantorel::storage::register_components(*engine);
    vantorel::scene::Object* o = engine->create_object("SaveManager");
    o->attach_component(engine->registry().create("SaveSystem"));
    save = o->get_component<SaveSystem>();
    SelectBt::reset();
    vantorel::editor::Movie& movie = vantorel::editor::Movie::of(*engine);
    for (int i = 0; i < 88; ++i)
      movie.append({std::uint16_t(i * 7 % 661), std::int8_t(i % 2 ? -1 : 1), "punch Low", "",
                    i % 3 ? std::optional<std::string>("MM") : std::nullopt, std::int8_t(i % 3 - 1), -2, 0, 2, 0});
    movie.set_music(3);
  }
  ~Bench() {
    engine.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

void BM_Save88Frames(benchmark::State& state) {
  Bench b;
  for (auto _ : state) b.save->SaveClick(1);
  state.SetItemsProcessed(state.iterations() * 88);
}
BENCHMARK(BM_Save88Frames)->Unit(benchmark::kMillisecond);

void BM_Load88Frames(benchmark::State& state) {
  Bench b;
  b.save->SaveClick(1);
  for (auto _ : state)
    b.save->LoadOn_1(1);
  state.SetItemsProcessed(state.iterations() * 88);
}
BENCHMARK(BM_Load88Frames)->Unit(benchmark::kMillisecond);

// The same 882 keys, each write its own transaction.
void BM_Save88FramesOneKeyPerTransaction(benchmark::State& state) {
  Bench b;
  auto& p = *b.engine->preferences();
  const vantorel::editor::Movie& movie = vantorel::editor::Movie::of(*b.engine);
  for (auto _ : state) {
    p.set_int(bgm_key(1), movie.music());
    for (int k = 1; k <= 88; ++k) {
      std::size_t i = std::size_t(k - 1);
      p.set_int(frame_key(1, "num", k), movie[i].clip);
      p.set_int(frame_key(1, "lr", k), movie[i].side);
      p.set_string(frame_key(1, "name", k), movie[i].label.value_or(""));
      p.set_string(frame_key(1, "text", k), movie[i].text.value_or(""));
      p.set_string(frame_key(1, "cpos", k), movie[i].position.value_or(""));
      p.set_int(frame_key(1, "scx", k), movie[i].stage_offset);
      p.set_int(frame_key(1, "lcx", k), movie[i].left_x);
      p.set_int(frame_key(1, "lcy", k), movie[i].left_y);
      p.set_int(frame_key(1, "rcx", k), movie[i].right_x);
      p.set_int(frame_key(1, "rcy", k), movie[i].right_y);
    }
    p.set_int(length_key(1), 88);
  }
  state.SetItemsProcessed(state.iterations() * 88);
}
BENCHMARK(BM_Save88FramesOneKeyPerTransaction)->Unit(benchmark::kMillisecond);

// The same 882 keys read straight from the store, one after another: what a load cannot beat.
void BM_Load88FramesKeyByKey(benchmark::State& state) {
  Bench b;
  b.save->SaveClick(1);
  auto& p = *b.engine->preferences();
  const char* ints[] = {"num", "lr", "scx", "lcx", "lcy", "rcx", "rcy"};
  const char* strings[] = {"name", "text", "cpos"};
  std::int64_t sum = 0;
  for (auto _ : state) {
    sum += p.get_int("bgm_1_num_0", -1);
    const int n = p.get_int("clips_1_length", 0);
    for (int k = 1; k <= n; ++k) {
      const std::string at = "_" + std::to_string(k);
      for (const char* f : ints) sum += p.get_int(std::string("clips_1_") + f + at, 0);
      for (const char* f : strings) sum += std::int64_t(p.get_string(std::string("clips_1_") + f + at).size());
    }
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * 88);
}
BENCHMARK(BM_Load88FramesKeyByKey)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The three slots and the working copy, 88 frames each, closed so the file holds them all.
fs::path four_full_slots(Bench& b) {
  for (int slot = 0; slot <= 3; ++slot) b.save->SaveClick(slot);
  fs::path path = b.dir / "preferences.sqlite";
  b.engine->set_preferences(nullptr);
  return path;
}

void BM_OpenStoreWithFourFullSlots(benchmark::State& state) {
  Bench b;
  const std::string path = four_full_slots(b).string();
  for (auto _ : state) {
    vantorel::scene::Preferences p(path, nullptr);
    benchmark::DoNotOptimize(p.persistent());
  }
}
BENCHMARK(BM_OpenStoreWithFourFullSlots)->Unit(benchmark::kMillisecond);

// Reference: the same file opened with SQLite alone and every row read once, without the
// integrity check, the shape check and the trial write of the store's start.
void BM_OpenStoreWithFourFullSlotsSqliteAlone(benchmark::State& state) {
  Bench b;
  const std::string path = four_full_slots(b).string();
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr);
    if (sqlite3_step(st) != SQLITE_ROW || sqlite3_column_int(st, 0) < 4 * 88 * 10) state.SkipWithError("rows missing");
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
}
BENCHMARK(BM_OpenStoreWithFourFullSlotsSqliteAlone)->Unit(benchmark::kMillisecond);

// A store whose prefs table became a view over the real rows (damage of shape, every row still
// readable): set aside, and the four movies rescued into a fresh store.
void BM_SetAsideAndRescueFourFullSlots(benchmark::State& state) {
  Bench b;
  const fs::path path = four_full_slots(b);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; ALTER TABLE prefs RENAME TO old_prefs; CREATE VIEW prefs AS SELECT * FROM old_prefs;",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  vantorel::scene::Preferences::Options rescue;
  rescue.rescue = rescue_whole_slots;
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& e : fs::directory_iterator(b.dir)) fs::remove(e.path());
    std::ofstream(path, std::ios::binary) << bytes;
    state.ResumeTiming();
    vantorel::scene::Preferences p(path.string(), nullptr, rescue);
    if (p.get_int("clips_3_length") != 88) state.SkipWithError("the movies were not rescued");
  }
}
BENCHMARK(BM_SetAsideAndRescueFourFullSlots)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The engine's movie after each of 176 edits in turn, each changing one frame's position (the
// first 88 one frame after another, the next 88 back again), made before the timing starts.
std::vector<vantorel::editor::Movie> edited_movies(vantorel::scene::Engine& engine) {
  std::vector<vantorel::editor::Movie> out;
  vantorel::editor::Movie m = vantorel::editor::Movie::of(engine);
  for (std::size_t edit = 0; edit < 2 * m.size(); ++edit) {
    vantorel::editor::Movie next;
    next.set_music(m.music());
    for (std::size_t i = 0; i < m.size(); ++i) {
      vantorel::editor::Frame f = m[i];
      if (i == edit % m.size()) f.right_x ^= 1;
      next.append(f);
    }
    m = next;
    out.push_back(std::move(next));
  }
  return out;
}

// The working copy after an edit (one frame's position changed) of an 88-frame movie, left in
// the store's log as every edit leaves it.
void BM_WorkingCopyAfterAnEdit88Frames(benchmark::State& state) {
  Bench b;
  auto& p = *b.engine->preferences();
  const std::vector<vantorel::editor::Movie> edits = edited_movies(*b.engine);
  std::size_t edit = 0;
  for (auto _ : state) {
    if (!write(*b.engine, p, vantorel::storage::kWorkingCopySlot, edits[edit++ % edits.size()], {}, std::nullopt))
      state.SkipWithError("not written");
  }
}
BENCHMARK(BM_WorkingCopyAfterAnEdit88Frames)->Unit(benchmark::kMillisecond);

// The same edits, each also copied into the main file and the log emptied, as a save to a slot
// is: what doing so after every edit would cost.
void BM_WorkingCopyAfterAnEdit88FramesIntoTheMainFile(benchmark::State& state) {
  Bench b;
  auto& p = *b.engine->preferences();
  const std::vector<vantorel::editor::Movie> edits = edited_movies(*b.engine);
  std::size_t edit = 0;
  for (auto _ : state) {
    if (!write(*b.engine, p, vantorel::storage::kWorkingCopySlot, edits[edit++ % edits.size()], {}, std::nullopt) ||
        !p.write_into_main_file())
      state.SkipWithError("not written");
  }
}
BENCHMARK(BM_WorkingCopyAfterAnEdit88FramesIntoTheMainFile)->Unit(benchmark::kMillisecond);

}  // namespace
