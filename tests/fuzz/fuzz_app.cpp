/*
 * Support shared by the fuzz targets: one temp folder, one catalogue and one clip library per
 * process, each built on first use, and headless apps that run on them. shared_editor replaces the
 * app through shared_app and make_app, then drives it to the editor with run_line. Errors these
 * helpers check for end in fail, so callers have no error value to handle.
 */
#include "fuzz_app.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "media/builtin_clips.h"
#include "script_runner.h"

namespace vantorel::fuzz {

namespace {
struct TempDir {
  std::string path;
  TempDir() {
    std::random_device rd;
    // Two random numbers make it unlikely that parallel processes share, and later delete, the
    // same folder.
    path = (std::filesystem::temp_directory_path() / ("vantorel-fuzz-" + std::to_string(rd()) + std::to_string(rd()))).string();
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    // With an error code a failed removal is ignored; an exception leaving a destructor would
    // terminate the process.
    std::filesystem::remove_all(path, ec);
  }
};
}  // namespace

const std::string& temp_dir() {
  static TempDir dir;
  return dir.path;
}

void fail(const std::string& what) {
  std::fprintf(stderr, "FUZZ CHECK FAILED: %s\n", what.c_str());
  std::fflush(stderr);
  // abort runs no static destructors, so the temp folder and its files remain after a failed
  // check.
  std::abort();
}

const catalogue::CatalogueTable& catalogue() {
  static const catalogue::CatalogueTable table = [] {
    catalogue::CatalogueTable t;
    std::string error;
    if (!catalogue::load_catalogue(catalogue::catalogue_path(VANTOREL_ASSET_DIR), t, error)) fail(error);
    return t;
  }();
  return table;
}

std::shared_ptr<scene::ClipLibrary> builtin_clips() {
  // Calling catalogue() here completes the table first, so at exit it is destroyed after this
  // pointer.
  static const std::shared_ptr<scene::ClipLibrary> library = media::make_builtin_clip_library(catalogue(), false);
  return library;
}

void leak_check_at_exit_only(int* argc, char*** argv) {
  // The flag goes first, so that any given on the command line comes later and wins.
  static std::vector<char*> args;
  static char flag[] = "-detect_leaks=0";
  args.assign(*argv, *argv + *argc);
  // {"fuzz", "-runs=9"} becomes {"fuzz", "-detect_leaks=0", "-runs=9"}: argc is 3, as the closing
  // null is not counted.
  args.insert(args.begin() + (args.empty() ? 0 : 1), flag);
  args.push_back(nullptr);
  *argc = int(args.size()) - 1;
  *argv = args.data();
}

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  // Closing flushes buffered bytes, so a late write error shows in the test below.
  out.close();
  if (!out) fail("cannot write " + path);
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::unique_ptr<app::App> make_app(const std::string& first_scene) {
  // No window, no sound device: the dummy drivers keep the run self-contained.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  app::Options o;
  o.headless = true;
  o.lang = "en";
  o.seed = 1;
  o.data_dir = temp_dir() + "/data";
  o.asset_dir = VANTOREL_ASSET_DIR;
  o.gallery_dir = temp_dir() + "/gallery";
  o.first_scene = first_scene;
  o.ad_seconds = 0;
  auto a = std::make_unique<app::App>(o);
  std::string error;
  if (!a->init(error)) fail("the app did not start: " + error);
  return a;
}

app::App& shared_app(app::App*& holder, const std::string& first_scene) {
  // The old app goes first because both use the same data folder, which is not emptied here.
  delete holder;
  holder = nullptr;
  holder = make_app(first_scene).release();
  return *holder;
}

app::App& shared_editor(app::App*& holder) {
  app::App& a = shared_app(holder, "Title");
  for (int i = 0; i < 2; ++i) a.step();
  run_line(a, "click StartBut");
  for (int i = 0; i < 3; ++i) a.step();
  check(a.engine().scene_name() == "SelectMovie", "the start button does not open the editor");
  return a;
}

void run_line(app::App& a, const std::string& line) {
  app::ScriptRunner runner(a);
  std::string error;
  if (!runner.run_line(line, error)) fail(line + ": " + error);
}

}  // namespace vantorel::fuzz
