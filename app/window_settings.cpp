#include "window_settings.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace vantorel::app {
namespace {

// Larger than any screen: a bigger number is a damaged file, not a size.
constexpr int kMaxWindowSide = 16384;
// Settings are nearly flat; a file nested deeper is damaged, and writing it back out (which
// recurses once a level) could run out of stack.
constexpr int kMaxDepth = 64;

bool read_size(const nlohmann::json& window, const char* key, int& out, std::string& warning) {
  if (!window.contains(key)) return false;
  const nlohmann::json& v = window[key];
  // The type is tested first, since converting a string or an object would throw. 1280.0 is
  // refused as well: it parses as a float.
  if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > kMaxWindowSide) {
    warning += std::string(warning.empty() ? "" : "; ") + "\"window\": \"" + key + "\" is not a size from 1 to " +
               std::to_string(kMaxWindowSide);
    return false;
  }
  out = v.get<int>();
  return true;
}

}  // namespace

void read_window_settings(const std::string& path, scene::WindowOptions& options, std::string& warning) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  std::ifstream in(path);
  // With exceptions off, broken JSON gives a discarded value, which the next line treats like a
  // file without the key.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("window")) return;
  const nlohmann::json& window = j["window"];
  if (!window.is_object()) {
    warning = "\"window\" is not an object";
  } else {
    int w = 0, h = 0;
    // Both are read before either is judged, so two bad sizes are both named in the warning.
    const bool has_w = read_size(window, "width", w, warning), has_h = read_size(window, "height", h, warning);
    // A size is used only whole: a width alone says nothing about the shape.
    if (has_w && has_h) {
      options.width = w;
      options.height = h;
    }
    if (window.contains("fullscreen")) {
      if (window["fullscreen"].is_boolean())
        options.fullscreen = window["fullscreen"].get<bool>();
      else
        warning += std::string(warning.empty() ? "" : "; ") + "\"window\": \"fullscreen\" is not true or false";
    }
  }
  // `warning` should come in empty, as text already in it would be taken for a problem with this
  // file.
  if (!warning.empty()) warning = path + ": " + warning + " (left out)";
}

bool write_window_settings(const std::string& path, const scene::WindowState& state, std::string& error) {
  return write_setting(path, "window",
                       {{"width", state.width}, {"height", state.height}, {"fullscreen", state.fullscreen}},
                       "the window size", error);
}

bool write_setting(const std::string& path, const std::string& key, const nlohmann::ordered_json& value,
                   const std::string& what, std::string& error) {
  namespace fs = std::filesystem;
  const std::string lost = "; " + what + " is not remembered";
  // Ordered, so that a hand-written file keeps its keys in the order they were written.
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  std::error_code ec;
  if (fs::exists(path, ec)) {
    if (!fs::is_regular_file(path, ec)) {
      error = path + " is not a file" + lost;
      return false;
    }
    std::ifstream in(path);
    bool too_deep = false;
    j = nlohmann::ordered_json::parse(
        in,
        [&too_deep](int depth, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
          too_deep = too_deep || depth > kMaxDepth;
          return !too_deep;  // nothing more of such a file is kept
        },
        false);
    if (too_deep) {
      error = path + " nests its values too deeply; it is left as it is" + lost;
      return false;
    }
    if (j.is_discarded() || !j.is_object()) {
      error = path + " is not a JSON object; it is left as it is" + lost;
      return false;
    }
  }
  j[key] = value;
  // Through a temporary file, so that a failed write never leaves half a settings file.
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << j.dump(2) << "\n";
    out.close();
    if (!out) {
      fs::remove(tmp, ec);
      error = "cannot write " + tmp + lost;
      return false;
    }
  }
  fs::rename(tmp, path, ec);
  if (ec) {
    error = "cannot replace " + path + " (" + ec.message() + ")" + lost;
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace vantorel::app
