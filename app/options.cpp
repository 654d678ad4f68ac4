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
         "  --ads online|offline  whether ads can load (default: online)\n"
         "  --ads-game-id ID    the banner ads game id (default: settings.json in the data\n"
         "                      folder, else the built-in one)\n"
         "  --ads-interstitial-id ID  the interstitial ad unit id (default: settings.json,\n"
         "                      else the built-in house id)\n"
         "  --ads-rewarded-id ID  the rewarded ad unit id (default: settings.json, else the\n"
         "                      built-in house id)\n"
         "  --ad-seconds S      how long a full-screen ad runs (default: settings.json, else 5)\n"
         "  --scene NAME        start on another scene (development)\n"
         "  --gallery DIR       where recorded videos go (default: " + default_gallery_dir() + ")\n"
         "  --playback-log FILE while a movie plays, one line per displayed step:\n"
         "                      <step> <frame|blank> <ring slot> <clip> <clip picture>\n"
         "  --dump-on-signal FILE  in the window: write the state dump to FILE once the window\n"
         "                      shows, and again on every SIGUSR1 (tests)\n"
         "  --dump-catalogue    print the clip catalogue as JSON and exit\n"
         "  --help              this text\n"
         "  --version           the version\n";
}

std::string default_data_dir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/vantorel";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/vantorel";
  return ".vantorel";
}

std::string default_gallery_dir() {
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : ".";
  std::string videos;
  if (const char* x = std::getenv("XDG_VIDEOS_DIR"); x && *x) videos = x;
  if (videos.empty()) {
    // user-dirs.dirs holds lines like XDG_VIDEOS_DIR="$HOME/Videos".
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    std::ifstream in(std::string(cfg && *cfg ? cfg : (home + "/.config")) + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("XDG_VIDEOS_DIR=", 0) != 0) continue;
      std::string v = line.substr(15);
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
      videos = v;
    }
  }
  if (videos.empty()) videos = home + "/Videos";
  return videos + "/VideoRecorders";
}

namespace {
// Seconds an ad runs: a finite number from 0 to 600 (ten minutes is already no ad anyone sits through).
bool parse_ad_seconds(const std::string& v, double& out) {
  if (v.empty()) return false;
  char* end = nullptr;
  double d = std::strtod(v.c_str(), &end);
  if (*end || !(d >= 0 && d <= 600)) return false;
  out = d;
  return true;
}
}  // namespace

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
    else if (a == "--dump-on-signal") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--dump-on-signal needs a file name";
        return false;
      }
      o.dump_on_signal = v;
    }
    else if (a == "--gallery") { if (!value(v)) return false; o.gallery_dir = v; }
    else if (a == "--ads-game-id") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = "--ads-game-id needs a non-empty id";
        return false;
      }
      o.ads_game_id = v;
    } else if (a == "--ads-interstitial-id" || a == "--ads-rewarded-id") {
      if (!value(v)) return false;
      if (v.empty()) {
        error = a + " needs a non-empty id";
        return false;
      }
      (a == "--ads-interstitial-id" ? o.ads_interstitial_id : o.ads_rewarded_id) = v;
    } else if (a == "--ad-seconds") {
      if (!value(v)) return false;
      double secs = 0;
      if (!parse_ad_seconds(v, secs)) {
        error = "--ad-seconds needs a number of seconds from 0 to 600, not \"" + v + "\"";
        return false;
      }
      o.ad_seconds = secs;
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
    } else if (key == "ads_interstitial_id" || key == "ads_rewarded_id") {
      if (!value.is_string() || value.get<std::string>().empty()) {
        error = path + ": \"" + key + "\" needs a non-empty string";
        return false;
      }
      auto& slot = key == "ads_interstitial_id" ? o.ads_interstitial_id : o.ads_rewarded_id;
      if (!slot) slot = value.get<std::string>();
    } else if (key == "ad_seconds") {
      if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= 600)) {
        error = path + ": \"ad_seconds\" needs a number of seconds from 0 to 600";
        return false;
      }
      if (!o.ad_seconds) o.ad_seconds = value.get<double>();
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
