/*
 * Holds the program's command-line flags as one table, where each row joins a flag's name and help
 * text to the function that stores its value in Options. A caller looks a row up with find_flag
 * and runs its function, which returns true once the value is stored, or false with a message that
 * quotes the refused text. Values that can be malformed are checked here; file names, folder names
 * and ids are stored as given.
 */
#include "flags.h"

#include <cstdint>

namespace vantorel::app {
namespace {

using Error = std::string;

// Seconds an ad runs: from 0 to 600 (ten minutes is already no ad anyone sits through).
bool ad_seconds(const std::string& v, Options& o, Error& error) {
  double d = 0;
  // 600 itself passes and 600.5 does not. Only the upper limit is tested here; the lower one is
  // left to parse_decimal.
  if (!parse_decimal(v, d) || d > 600) {
    error = "--ad-seconds needs a number of seconds from 0 to 600, such as 5 or 2.5, not \"" + v + "\"";
    return false;
  }
  o.ad_seconds = d;
  return true;
}

// The allowed set has no dot or slash, so "Title" passes while "../Title" is refused at its first
// character. Whether such a scene exists is not checked here: App::first_scene hands the name on,
// and a failed load ends App::init.
bool scene_name(const std::string& v, Options& o, Error& error) {
  // A scene document's name, never a path.
  if (v.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") != std::string::npos) {
    error = "--scene needs a scene name such as Title, not \"" + v + "\"";
    return false;
  }
  o.first_scene = v;
  return true;
}

// A row gives the name, the placeholder for the value ("" when the flag takes none), the help
// text, a phrase for the kind of value, and the storing function. The short functions lean on
// their return value: `o.headless = true` yields true itself, while `o.script = v, true` stores
// first and then yields true. A new function must return true as well when it succeeds.
const std::vector<Flag> kFlags = {
    {"--headless", "", "run without a window (with --script)", "",
     [](const std::string&, Options& o, Error&) { return o.headless = true; }},
    {"--script", "FILE", "run an automation script (see README)", "a file name",
     [](const std::string& v, Options& o, Error&) { return o.script = v, true; }},
    {"--data-dir", "DIR", "where the save slots are kept (default: {data_dir})", "a folder name",
     [](const std::string& v, Options& o, Error&) { return o.data_dir = v, true; }},
    {"--lang", "ja|en|CODE", "user-interface language (default: from the locale)", "a language code",
     [](const std::string& v, Options& o, Error&) { return o.lang = v, true; }},
    {"--seed", "N", "seed of the random source (default 1)", "a value",
     [](const std::string& v, Options& o, Error& error) {
       // The limit is the full 64-bit range, so 18446744073709551615 is the largest seed named in
       // the message.
       if (parse_whole_number(v, UINT64_MAX, o.seed)) return true;
       error = "--seed needs a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not \"" + v + "\"";
       return false;
     }},
    {"--clips", "DIR", "real clip videos: DIR/<file name>.mp4 replaces a built-in clip", "a folder name",
     [](const std::string& v, Options& o, Error&) { return o.clips_dir = v, true; }},
    {"--effects", "on|off", "the clips' sound effects under the music (default: settings.json, else on)", "a value",
     [](const std::string& v, Options& o, Error& error) {
       // Parsed into a local first, so a refused value leaves `o.effects` unset. Set and unset
       // differ: App::init takes an unset switch as on, after the settings file has been read.
       bool on = true;
       if (!parse_on_off(v, on)) {
         error = "--effects needs on or off, not \"" + v + "\"";
         return false;
       }
       o.effects = on;
       return true;
     }},
    {"--music", "FILE", "your own music (MP3, OGG, FLAC, WAV, M4A...) in place of the chosen track", "a file name",
     [](const std::string& v, Options& o, Error&) { return o.music_file = v, true; }},
    {"--ads", "online|offline", "whether ads can load (default: online)", "a value",
     [](const std::string& v, Options& o, Error& error) {
       if (v != "online" && v != "offline") {
         error = "--ads needs online or offline, not \"" + v + "\"";
         return false;
       }
       // Only the two words get this far, so anything but "online" here means offline. App::init
       // gives the same switch to both the banner and the full-screen ads.
       o.ads_online = v == "online";
       return true;
     }},
    {"--ads-game-id", "ID", "the banner ads game id (default: settings.json in the data folder, else the built-in one)",
     "an id", [](const std::string& v, Options& o, Error&) { return o.ads_game_id = v, true; }},
    {"--ads-interstitial-id", "ID", "the interstitial ad unit id (default: settings.json, else the built-in house id)",
     "an id", [](const std::string& v, Options& o, Error&) { return o.ads_interstitial_id = v, true; }},
    {"--ads-rewarded-id", "ID", "the rewarded ad unit id (default: settings.json, else the built-in house id)", "an id",
     [](const std::string& v, Options& o, Error&) { return o.ads_rewarded_id = v, true; }},
    {"--ad-seconds", "S", "how long a full-screen ad runs (default: settings.json, else 5)", "a value", ad_seconds},
    {"--scene", "NAME", "start on another scene (development)", "a scene name", scene_name},
    {"--gallery", "DIR", "where recorded videos go (default: {gallery_dir})", "a folder name",
     [](const std::string& v, Options& o, Error&) { return o.gallery_dir = v, true; }},
    {"--playback-log", "FILE",
     "while a movie plays, one line per displayed step: <step> <frame|blank> <ring slot> <clip> <clip picture>",
     "a file name", [](const std::string& v, Options& o, Error&) { return o.playback_log = v, true; }},
    {"--dump-on-signal", "FILE",
     "in the window: write the state dump to FILE once the window shows, and again on every SIGUSR1 (tests)",
     "a file name", [](const std::string& v, Options& o, Error&) { return o.dump_on_signal = v, true; }},
    {"--dump-catalogue", "", "print the clip catalogue as JSON and exit", "",
     [](const std::string&, Options& o, Error&) { return o.dump_catalogue = true; }},
    {"--help", "", "this text", "", [](const std::string&, Options& o, Error&) { return o.help = true; }},
    {"--version", "", "the version", "", [](const std::string&, Options& o, Error&) { return o.version = true; }},
};

}  // namespace

// Hands out the table itself, not a copy, in the order the rows are written above.
const std::vector<Flag>& program_flags() { return kFlags; }

// Names must match whole, dashes included, so "seed" or "--seed=5" finds nothing and gives null.
// The pointer leads into the constant table, so it stays good while the program runs and the
// caller must not free it.
const Flag* find_flag(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const Flag& f : kFlags)
    if (f.name == name) return &f;
  return nullptr;
}

}  // namespace vantorel::app
