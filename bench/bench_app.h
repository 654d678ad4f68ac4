#pragma once
// An app on the real editor scene for the benchmarks, headless unless asked; null when it does
// not start.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app.h"

namespace vantorel::bench {

// `headless` false: the window (on SDL's dummy display unless one is set) with its renderer, and
// clips prepared on worker threads as in the window, not within the step that asks for them.
inline std::unique_ptr<app::App> headless_editor_app(const std::string& folder_name, bool headless = true) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  app::Options o;
  o.headless = headless;
  o.lang = "en";
  // A fresh folder each time: the working copy of an earlier run would open with its frames.
  const auto dir = std::filesystem::temp_directory_path() / folder_name;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  o.data_dir = dir.string();
  o.first_scene = "SelectMovie";
  o.asset_dir = VANTOREL_ASSET_DIR;
  auto a = std::make_unique<app::App>(o);
  std::string err;
  if (!a->init(err)) return nullptr;
  return a;
}

}  // namespace vantorel::bench
