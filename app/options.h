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
  std::optional<std::string> music_file;   // --music FILE: the movie's music instead of the chosen track
  std::optional<std::string> first_scene;  // --scene NAME (tools and tests)
  // Banner ads: the game id (else the settings file, else the built-in default) and whether
  // banners can load at all.
  std::optional<std::string> ads_game_id;
  std::optional<bool> ads_online;
  // Full-screen ads: the unit ids (else the settings file, else the built-in house ids) and how
  // many seconds an ad runs.
  std::optional<std::string> ads_interstitial_id;
  std::optional<std::string> ads_rewarded_id;
  std::optional<double> ad_seconds;
  // --effects on|off: the clips' sound effects (else "effects" in the settings file, else on).
  std::optional<bool> effects;
  std::optional<std::string> gallery_dir;  // --gallery DIR: where recorded videos go
  std::optional<std::string> playback_log;  // --playback-log FILE: one line per displayed step while a movie plays
  // --dump-on-signal FILE: the window writes its state dump to FILE once it shows, then on every
  // SIGUSR1 (outside tests aim X events with it).
  std::optional<std::string> dump_on_signal;
  // The assets folder; no flag: $VANTOREL_ASSETS or share/vantorel beside the program when unset
  // (scene::find_asset_dir). Tests give the source folder.
  std::optional<std::string> asset_dir;
  bool dump_catalogue = false;
  bool help = false;
  bool version = false;
};

// Parses argv; false with a message naming the bad flag. Values are never empty, and numbers are
// plain decimal: no sign, spaces, hexadecimal or exponent, and in range.
bool parse_options(int argc, char** argv, Options& out, std::string& error);
// Checks, before anything starts, that the files and folders the flags name can be used: the
// script and the clips folder can be read, the data folder is a folder (created when missing),
// the playback log can be written. False with "--flag PATH: what is wrong".
bool check_option_paths(const Options& options, std::string& error);
// Plain decimal digits, at most `max`.
bool parse_whole_number(const std::string& text, std::uint64_t max, std::uint64_t& out);
// Plain decimal digits with an optional fraction ("5", "2.5").
bool parse_decimal(const std::string& text, double& out);
// "on" or "off" of --effects; false for anything else.
bool parse_on_off(const std::string& text, bool& out);
std::string usage_text();
// Fills the values that no flag gave from the settings file (JSON: {"ads_game_id": "...",
// "ads": "online"|"offline", "ads_interstitial_id": "...", "ads_rewarded_id": "...",
// "ad_seconds": 5}). A missing file is fine; false with a message for a bad one, and for a path
// that is a folder, a dangling link or no regular file.
bool read_settings_file(const std::string& path, Options& out, std::string& error);
// $XDG_DATA_HOME/vantorel, else ~/.local/share/vantorel.
std::string default_data_dir();
// The user's videos folder (XDG videos directory, else ~/Videos) + "/VideoRecorders".
std::string default_gallery_dir();

}  // namespace vantorel::app
