#include "options.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace vantorel::app {

std::string usage_text() {
  return "usage: vantorel [options]\n"
         "  Makes short battle movies of two stick figures.\n\n"
         "options:\n"
         "  --headless          run without a window (with --script)\n"
         "  --script FILE       run an automation script (see README)\n"
         "  --data-dir DIR      where the save slots are kept (default: " + default_data_dir() + ")\n"
         "  --lang ja|en|CODE   user-interface language (default: from the locale)\n"
         "  --seed N            seed of the random source (default 1)\n"
         "  --clips DIR         real clip videos: DIR/<file name>.mp4 replaces a built-in clip\n"
         "  --ads online|offline  whether banner ads can load (default: online)\n"
         "  --ads-game-id ID    the banner ads game id (default: settings.json in the data\n"
         "                      folder, else the built-in one)\n"
         "  --scene NAME        start on another scene (development)\n"
         "  --playback-log FILE while a movie plays, one line per displayed step:\n"
         "                      <step> <frame|blank> <ring slot> <clip> <clip picture>\n"
         "  --dump-catalogue    print the clip catalogue as JSON and exit\n"
         "  --help              this text\n"
         "  --version           the version\n";
}

std::string default_data_dir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/vantorel";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/vantorel";
  return ".vantorel";
}

bool parse_options(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--version") o.version = true;
    else if (a == "--dump-catalogue") o.dump_catalogue = true;
    else if (a == "--script") { if (!value(v)) return false; o.script = v; }
    else if (a == "--data-dir") { if (!value(v)) return false; o.data_dir = v; }
    else if (a == "--lang") { if (!value(v)) return false; o.lang = v; }
    else if (a == "--clips") { if (!value(v)) return false; o.clips_dir = v; }
    else if (a == "--scene") { if (!value(v)) return false; o.first_scene = v; }
    else if (a == "--playback-log") { if (!value(v)) return false; o.playback_log = v; }
    else if (a == "--ads-game-id") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--ads-game-id needs a non-empty id";
        return false;
      }
      o.ads_game_id = v;
    } else if (a == "--ads") {
      if (!value(v)) return false;
      if (v != "online" && v != "offline") {
        error = "--ads needs online or offline, not \"" + v + "\"";
        return false;
      }
      o.ads_online = v == "online";
    }
    else if (a == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      unsigned long long n = std::strtoull(v.c_str(), &end, 10);
      if (v.empty() || *end || v[0] == '-') {
        error = "--seed needs a whole number, not \"" + v + "\"";
        return false;
      }
      o.seed = n;
    } else {
      error = "unknown option \"" + a + "\" (see --help)";
      return false;
    }
  }
  return true;
}

bool read_settings_file(const std::string& path, Options& o, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return true;
  std::ifstream in(path);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  for (auto& [key, value] : j.items()) {
    if (key == "ads_game_id") {
      if (!value.is_string() || value.get<std::string>().empty()) {
        error = path + ": \"ads_game_id\" needs a non-empty string";
        return false;
      }
      if (!o.ads_game_id) o.ads_game_id = value.get<std::string>();
    } else if (key == "ads") {
      if (!value.is_string() || (value != "online" && value != "offline")) {
        error = path + ": \"ads\" needs \"online\" or \"offline\"";
        return false;
      }
      if (!o.ads_online) o.ads_online = value == "online";
    } else {
      error = path + ": unknown setting \"" + key + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace vantorel::app
