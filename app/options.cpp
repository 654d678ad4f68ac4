/*
 * Turns the command line into Options, checks the paths it names, and fills remaining gaps from a
 * JSON settings file. The table behind program_flags and find_flag drives both the help text and
 * the parsing, each entry's apply function storing its own value. main runs parse_options first
 * and check_option_paths after it. read_settings_file writes only to optionals that are still
 * unset, so a value already given by a flag wins. The path helpers describe a problem in words and
 * return "" when there is none; check_option_paths puts the flag and the path in front.
 */
#include "options.h"

#include "flags.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace vantorel::app {

// `line` starts as the flag and becomes blank padding after the first printed row. "  --data-dir
// DIR" is 16 characters, so 6 spaces bring it to column 22 and leave 66 for the help. "
// --dump-on-signal FILE" is 23, too wide for the column, so its help follows after two spaces.
std::string usage_text() {
  // Each flag on a line of its own, its words wrapped beside it in a column of their own.
  constexpr std::size_t kColumn = 22, kWidth = 88;
  std::string out = "usage: vantorel [options]\n  Makes short battle movies of two stick figures.\n\noptions:\n";
  for (const Flag& f : program_flags()) {
    std::string help(f.help);
    // Filled in before wrapping, so that the real length of the folder is what gets measured. Only
    // the first occurrence of each placeholder is replaced.
    for (auto [key, value] : {std::pair<std::string, std::string>{"{data_dir}", default_data_dir()},
                              std::pair<std::string, std::string>{"{gallery_dir}", default_gallery_dir()}})
      if (auto at = help.find(key); at != std::string::npos) help.replace(at, key.size(), value);
    std::string line = "  " + std::string(f.name) + (f.value.empty() ? "" : " " + std::string(f.value));
    line += line.size() + 2 <= kColumn ? std::string(kColumn - line.size(), ' ') : std::string("  ");
    std::size_t start = 0;
    while (start < help.size()) {
      // The sizes are unsigned: a flag wider than kWidth would wrap the subtraction round to a
      // huge number, hence the fallback of 1.
      std::size_t room = line.size() < kWidth ? kWidth - line.size() : 1, end = help.size();
      if (end - start > room) {
        // A space exactly at start + room counts as a break, since it is not printed and the row
        // is then just full. With no space to break at, a word longer than the row, such as a long
        // path, stays whole and runs over.
        end = help.rfind(' ', start + room);
        if (end == std::string::npos || end <= start) end = help.find(' ', start + room);
        if (end == std::string::npos) end = help.size();
      }
      out += line + help.substr(start, end - start) + "\n";
      // Steps over the space the row was broken at; at the end of the text there is none to skip,
      // and the loop ends.
      start = end < help.size() ? end + 1 : end;
      line = std::string(kColumn, ' ');
    }
  }
  return out;
}

// A variable that is set but empty counts as unset. With neither variable usable, the folder is
// relative to the current directory.
std::string default_data_dir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/vantorel";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/vantorel";
  return ".vantorel";
}

// Tries the environment variable, then the user-dirs.dirs file, then Videos under the home folder.
// A missing file needs no special case: getline fails at once and `videos` stays empty.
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
      // 15 is the length of XDG_VIDEOS_DIR= itself. With a home of /home/me, the value
      // "$HOME/Films" loses its quotes and then becomes /home/me/Films; only a leading $HOME is
      // expanded. The loop reads on, so the last matching line counts.
      std::string v = line.substr(15);
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
      videos = v;
    }
  }
  if (videos.empty()) videos = home + "/Videos";
  return videos + "/VideoRecorders";
}

bool parse_whole_number(const std::string& v, std::uint64_t max, std::uint64_t& out) {
  // Plain decimal digits only: no sign, no spaces, no 0x, no exponent.
  if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
  std::uint64_t n = 0;
  // A number too big for 64 bits comes back as an error in `ec` and does not wrap round. `out` is
  // written only on success, so the caller's default survives a bad value. Leading zeros are
  // accepted: "007" gives 7.
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size() || n > max) return false;
  out = n;
  return true;
}

bool parse_decimal(const std::string& v, double& out) {
  // Digits with an optional fraction: "5", "2.5", "0.25"; not ".5" or "5.".
  auto digits = [](const std::string& d) { return !d.empty() && d.find_first_not_of("0123456789") == std::string::npos; };
  const auto dot = v.find('.');
  // Without a dot, substr(0, npos) is the whole text and the fraction test is skipped. "1.2.3"
  // splits into "1" and "2.3", and the second dot fails the digit test. from_chars ignores the
  // locale, so the separator is a dot everywhere.
  if (v.size() > 32 || !digits(v.substr(0, dot)) || (dot != std::string::npos && !digits(v.substr(dot + 1)))) return false;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out, std::chars_format::fixed);
  return ec == std::errc() && end == v.data() + v.size() && std::isfinite(out);
}

// Stops at the first bad flag; what earlier flags put into `o` stays there. A value is taken as it
// comes, even if it looks like a flag: `--data-dir --help` names a folder called --help.
bool parse_options(int argc, char** argv, Options& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const Flag* flag = find_flag(a);
    if (!flag) {
      error = "unknown option \"" + a + "\" (see --help)";
      return false;
    }
    std::string v;
    if (!flag->value.empty()) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      v = argv[++i];
      // A shell passes "" for a quoted variable that is unset. The message then reads: --data-dir
      // needs a folder name, not "".
      if (v.empty()) {
        error = a + " needs " + std::string(flag->needs) + ", not \"\"";
        return false;
      }
    }
    if (!flag->apply(v, o, error)) return false;
  }
  return true;
}

namespace {

namespace fs = std::filesystem;

// Returned as a string of its own, because a later strerror call may reuse the buffer.
std::string errno_text(int e) { return std::strerror(e); }

// What is wrong with `path` as something to read (a file) or list (a folder); "" when nothing.
std::string unusable_input(const std::string& path, bool want_folder) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  // Tested ahead of `ec`, because status() may report a missing path through `ec` as well. It also
  // follows links, so a dangling link looks missing here, and symlink_status is needed to tell the
  // two apart.
  if (st.type() == fs::file_type::not_found) {
    std::error_code link_ec;
    if (fs::is_symlink(fs::symlink_status(path, link_ec)))
      return "is a link to " + fs::read_symlink(path, link_ec).string() + ", which does not exist";
    return want_folder ? "no such folder" : "no such file";
  }
  if (ec) return "cannot be read (" + ec.message() + ")";
  if (want_folder && st.type() != fs::file_type::directory) return "is a file, not a folder";
  if (!want_folder && st.type() == fs::file_type::directory) return "is a folder, not a file";
  // A folder needs read permission to be listed and execute permission to reach the files in it.
  // Pipes and devices get this far too, as only a folder is refused where a file is wanted.
  if (::access(path.c_str(), R_OK | (want_folder ? X_OK : 0)) != 0) return "cannot be read (" + errno_text(errno) + ")";
  return "";
}

// What is wrong with `path` as a file to append to; "" when nothing. May create the file, as
// its writer would.
std::string unwritable_file(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::directory) return "is a folder, not a file";
  if (st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular) {
    // A pipe or a device: tried without waiting, as a pipe nobody reads would block the open.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // ENXIO is how a non-blocking, write-only open reports a pipe without a reader.
    if (fd < 0 && errno == ENXIO) return "is a pipe that nobody reads";
    if (fd < 0) return "cannot be written (" + errno_text(errno) + ")";
    ::close(fd);
    return "";
  }
  // Append mode creates a missing file but leaves the contents of an existing one alone.
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    // Saved at once, since the path and filesystem calls below may change errno.
    const int e = errno;
    const fs::path folder = fs::path(path).parent_path();
    if (e == ENOENT && !folder.empty() && !fs::exists(folder, ec)) return "there is no folder " + folder.string();
    return "cannot be written (" + errno_text(e) + ")";
  }
  std::fclose(f);
  return "";
}

// What is wrong with `path` as the data folder; "" when nothing. Creates it when missing. One
// that cannot be written is fine: the store opens read-only (or lives in memory) and the editor
// says that saves cannot be kept.
std::string unusable_data_folder(const std::string& path) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) {
    // A false result alone only says that no folder was made; `ec` tells whether that was a
    // failure.
    if (!fs::create_directories(path, ec) && ec) return "cannot be created (" + ec.message() + ")";
    return "";
  }
  if (ec) return "cannot be used (" + ec.message() + ")";
  if (st.type() != fs::file_type::directory) return "is a file, not a folder";
  return "";
}

}  // namespace

// Stops at the first problem, so a bad --script is reported before the data folder or the playback
// log can be created.
bool check_option_paths(const Options& o, std::string& error) {
  // Returns true when there is a problem, the reverse of the function around it. Problems starting
  // with "is " read on from the path, as in "--script x is a folder, not a file"; others follow a
  // colon, as in "--script x: no such file".
  auto fail = [&](const char* flag, const std::string& path, const std::string& problem) {
    if (problem.empty()) return false;
    error = std::string(flag) + " " + path + (problem.rfind("is ", 0) == 0 ? " " : ": ") + problem;
    return true;
  };
  if (o.script && fail("--script", *o.script, unusable_input(*o.script, false))) return false;
  if (o.clips_dir && fail("--clips", *o.clips_dir, unusable_input(*o.clips_dir, true))) return false;
  if (o.music_file && fail("--music", *o.music_file, unusable_input(*o.music_file, false))) return false;
  if (o.data_dir && fail("--data-dir", *o.data_dir, unusable_data_folder(*o.data_dir))) return false;
  if (o.playback_log && fail("--playback-log", *o.playback_log, unwritable_file(*o.playback_log))) return false;
  if (o.dump_on_signal) {
    // Written through a temporary file beside it and a rename: its folder must take new files.
    std::error_code ec;
    // A bare name such as state.txt has an empty parent path, which stands for the current
    // directory.
    const fs::path folder = fs::path(*o.dump_on_signal).parent_path();
    const std::string dir = folder.empty() ? "." : folder.string();
    std::string problem;
    if (fs::is_directory(*o.dump_on_signal, ec)) problem = "is a folder, not a file";
    else if (!fs::is_directory(dir, ec)) problem = "there is no folder " + dir;
    else if (::access(dir.c_str(), W_OK | X_OK) != 0) problem = "cannot be written (" + errno_text(errno) + ")";
    if (fail("--dump-on-signal", *o.dump_on_signal, problem)) return false;
  }
  if (o.gallery_dir) {
    // Made when the first recording is copied there; only a file in its place is wrong now.
    std::error_code ec;
    // A missing gallery passes, and so does an existing folder. The problem text is never empty
    // here, so fail() returns true whenever it is reached.
    if (fs::exists(*o.gallery_dir, ec) && !fs::is_directory(*o.gallery_dir, ec) &&
        fail("--gallery", *o.gallery_dir, "is a file, not a folder"))
      return false;
  }
  return true;
}

// Case matters, and `out` is left alone when the text is refused.
bool parse_on_off(const std::string& text, bool& out) {
  if (text != "on" && text != "off") return false;
  out = text == "on";
  return true;
}

// Each value is checked before asking whether a flag already set it, so a bad entry is an error
// even where a flag overrides it. Entries are stored as they are met: after a failure, `o` may
// hold some of them.
bool read_settings_file(const std::string& path, Options& o, std::string& error) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() == fs::file_type::not_found) {
    std::error_code link_ec;
    if (!fs::is_symlink(fs::symlink_status(path, link_ec))) return true;
    error = path + " is a link to " + fs::read_symlink(path, link_ec).string() + ", which does not exist";
    return false;
  }
  if (ec) {
    error = path + " cannot be read (" + ec.message() + ")";
    return false;
  }
  if (st.type() == fs::file_type::directory) {
    error = path + " is a folder, not a settings file";
    return false;
  }
  if (st.type() != fs::file_type::regular) {
    // Never wait on a pipe for settings.
    error = path + " is not a regular file";
    return false;
  }
  std::ifstream in(path);
  if (!in) {
    error = path + " cannot be read (" + errno_text(errno) + ")";
    return false;
  }
  nlohmann::json j;
  try {
    // The handlers run from the most derived exception type to the base; in another order the
    // general one would catch parse errors and lose the position.
    j = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    // Its text reads "[json.exception.parse_error.101] parse error at line 1, column 5: ...".
    const std::string what = e.what();
    const auto at = what.find("at line "), colon = what.find(':', at);
    error = path + " is not valid JSON" +
            (at == std::string::npos ? "" : " (" + what.substr(at + 3, colon - at - 3) + ")");
    return false;
  } catch (const nlohmann::json::exception& e) {
    // "[json.exception.out_of_range.406] number overflow parsing '1e400'"
    const std::string what = e.what();
    // Drops the bracketed prefix, leaving "number overflow parsing '1e400'".
    const auto end = what.find("] ");
    error = path + " is not valid JSON (" + (end == std::string::npos ? what : what.substr(end + 2)) + ")";
    return false;
  } catch (const std::exception& e) {
    error = path + " cannot be read (" + e.what() + ")";
    return false;
  }
  // A list or a bare number is valid JSON but has no named settings. An empty object passes and
  // changes nothing.
  if (!j.is_object()) {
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
      // Whole numbers and fractions both count, and the limits 0 and 600 are themselves allowed.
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
      // Only the two accepted words get this far, so whatever is not "online" is "offline".
      if (!o.ads_online) o.ads_online = value == "online";
    } else if (key == "effects") {
      if (!value.is_boolean()) {
        error = path + ": \"effects\" needs true or false";
        return false;
      }
      if (!o.effects) o.effects = value.get<bool>();
    } else if (key == "window" || key == "export") {
      // The window's remembered size and the export window's choice: app/window_settings.cpp
      // and app/export_choice.cpp read and write them.
    } else {
      // An unknown key is an error, so a misspelt setting is reported and not silently ignored.
      error = path + ": unknown setting \"" + key + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace vantorel::app
