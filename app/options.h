#pragma once
// Command-line flags of the vantorel program.
#include <cstdint>
#include <optional>
#include <string>

namespace vantorel::app {

struct Options {
  bool headless = false;
  std::optional<std::string> script;
  std::optional<std::string> data_dir;
  std::optional<std::string> lang;
  std::uint64_t seed = 1;
  std::optional<std::string> clips_dir;
  std::optional<std::string> first_scene;  // --scene NAME (tools and tests)
  bool dump_catalogue = false;
  bool help = false;
  bool version = false;
};

// Parses argv; false with a message naming the bad flag.
bool parse_options(int argc, char** argv, Options& out, std::string& error);
std::string usage_text();
// $XDG_DATA_HOME/vantorel, else ~/.local/share/vantorel.
std::string default_data_dir();

}  // namespace vantorel::app
