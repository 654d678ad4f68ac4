#pragma once
// A headless app on the real editor scene for the benchmarks; null when it does not start.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app.h"

namespace vantorel::bench {

inline std::unique_ptr<app::App> headless_editor_app(const std::string& folder_name) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  app::Options o;
  o.headless = true;
  o.lang = "en";
  o.data_dir = (std::filesystem::temp_directory_path() / folder_name).string();
  o.first_scene = "SelectMovie";
  o.asset_dir = VANTOREL_ASSET_DIR;
  auto a = std::make_unique<app::App>(o);
  std::string err;
  if (!a->init(err)) return nullptr;
  return a;
}

}  // namespace vantorel::bench
