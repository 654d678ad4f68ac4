#pragma once
// Where the program finds its assets (scene documents, templates, the catalogue, texts) at run
// time. The folder is share/vantorel beside the program's bin folder, as an installed desktop
// program keeps its data (<prefix>/bin/vantorel, <prefix>/share/vantorel); the build tree has
// the same layout through a link to the source folder. $VANTOREL_ASSETS overrides it.
#include <string>

namespace vantorel::scene {

// True when `dir` holds the assets: its scenes/ folder and catalogue/catalogue.tsv.
bool is_asset_dir(const std::string& dir);

// The assets folder for a program at `exe_path` with $VANTOREL_ASSETS at `env_value` (null or
// empty when unset). A set variable is the only place looked at: a wrong override is an error,
// not a quiet fall-back. False with a message naming every place looked at.
bool find_asset_dir(const char* env_value, const std::string& exe_path, std::string& dir, std::string& error);

// The same for this process: $VANTOREL_ASSETS, then the running program's path (/proc/self/exe).
bool find_asset_dir(std::string& dir, std::string& error);

}  // namespace vantorel::scene
