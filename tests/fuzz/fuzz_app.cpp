/*
 * Starts a headless app for the fuzz targets, with its data and gallery folders inside one temp
 * folder per process. The folder is created on the first temp_dir() call and removed by a static
 * destructor at normal exit; fail() aborts, which skips that removal. Language and seed are fixed,
 * so they do not vary between runs.
 */
#include "fuzz_app.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace vantorel::fuzz {

namespace {
struct TempDir {
  std::string path;
  TempDir() {
    std::random_device rd;
    path = (std::filesystem::temp_directory_path() / ("vantorel-fuzz-" + std::to_string(rd()) + std::to_string(rd()))).string();
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the process.
    std::error_code ec;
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
  std::abort();
}

std::unique_ptr<app::App> make_app(const std::string& first_scene) {
  // No window, no sound device: the dummy drivers keep the run self-contained.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  // The final 0 keeps a driver already set in the environment.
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
  // The old app goes first, so two apps never share the data folder; deleting a null holder does
  // nothing.
  delete holder;
  holder = nullptr;
  holder = make_app(first_scene).release();
  return *holder;
}

}  // namespace vantorel::fuzz
