/*
 * Settles on the assets folder by testing a candidate for the two entries that mark one. A
 * non-empty override decides alone; otherwise the candidate is worked out from the program's path.
 * The shorter overload only gathers this process's inputs and leaves the decision to the longer
 * one.
 */
#include "scene/asset_dir.h"

#include <cstdlib>
#include <filesystem>

namespace vantorel::scene {

namespace fs = std::filesystem;

namespace {
const char* const kWhat = "scenes/ and catalogue/catalogue.tsv";
}  // namespace

bool is_asset_dir(const std::string& dir) {
  // With an error code the checks do not throw: a path that cannot be examined counts as no match.
  std::error_code ec;
  return !dir.empty() && fs::is_directory(fs::path(dir) / "scenes", ec) &&
         fs::is_regular_file(fs::path(dir) / "catalogue" / "catalogue.tsv", ec);
}

bool find_asset_dir(const char* env_value, const std::string& exe_path, std::string& dir, std::string& error) {
  if (env_value && *env_value) {
    if (is_asset_dir(env_value)) {
      dir = env_value;
      return true;
    }
    error = std::string("the assets are not in VANTOREL_ASSETS=") + env_value + " (it needs " + kWhat +
            "); unset it to use the ones installed with the program";
    return false;
  }
  if (exe_path.empty()) {
    error = std::string("cannot find the assets: the program's own path is unknown; set VANTOREL_ASSETS to the "
                        "folder that holds ") + kWhat;
    return false;
  }
  // Worked out on the text alone: /opt/x/bin/vantorel gives /opt/x/bin/../share/vantorel, which
  // normalizes to /opt/x/share/vantorel.
  const fs::path beside = (fs::path(exe_path).parent_path() / ".." / "share" / "vantorel").lexically_normal();
  if (is_asset_dir(beside.string())) {
    dir = beside.string();
    return true;
  }
  error = "cannot find the assets: looked in " + beside.string() + " (beside the program " + exe_path +
          ") and VANTOREL_ASSETS is not set; set VANTOREL_ASSETS to the folder that holds " + kWhat;
  return false;
}

bool find_asset_dir(std::string& dir, std::string& error) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return find_asset_dir(std::getenv("VANTOREL_ASSETS"), ec ? std::string() : exe.string(), dir, error);
}

}  // namespace vantorel::scene
