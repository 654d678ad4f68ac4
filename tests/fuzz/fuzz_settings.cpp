// Arbitrary bytes as settings.json in the data folder, read the ways the app reads it at start
// (its settings, and the window's remembered size) and then written as the app writes it (the
// window size at exit, the effects switch). A file is used or refused with a message naming it;
// a write keeps every other key as it was, or leaves a file it cannot read untouched.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "fuzz_app.h"
#include "options.h"
#include "scene/backend/backend.h"
#include "window_settings.h"

using namespace vantorel;
using nlohmann::ordered_json;

namespace {

bool starts_with(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The file as the writer must see it: an object, or nothing it may touch.
ordered_json parsed(const std::string& bytes) { return ordered_json::parse(bytes, nullptr, false); }

// Every key of `before` but `changed` is in `after` with the same value, in the same order.
void check_kept(const ordered_json& before, const ordered_json& after, const std::string& changed) {
  ordered_json a = after, b = before;
  a.erase(changed);
  b.erase(changed);
  fuzz::check(a == b, "writing \"" + changed + "\" changed other keys");
}

// Reads the settings both ways and checks what comes back against the file's own JSON.
void check_reads(const std::string& path, const std::string& bytes) {
  app::Options o;
  std::string error;
  if (!app::read_settings_file(path, o, error)) {
    fuzz::check(starts_with(error, path), "the settings message does not name the file: " + error);
  } else {
    const nlohmann::json j = nlohmann::json::parse(bytes, nullptr, false);
    fuzz::check(!j.is_discarded() && j.is_object(), "settings that are no JSON object were taken");
    fuzz::check(o.effects.has_value() == j.contains("effects"), "\"effects\" read wrong");
    if (o.effects) fuzz::check(j["effects"].is_boolean() && *o.effects == j["effects"].get<bool>(), "\"effects\" read wrong");
    if (o.ad_seconds) fuzz::check(*o.ad_seconds >= 0 && *o.ad_seconds <= 600, "\"ad_seconds\" out of range taken");
    if (o.ads_game_id) fuzz::check(!o.ads_game_id->empty(), "an empty \"ads_game_id\" was taken");
  }

  scene::WindowOptions window;
  std::string warning;
  app::read_window_settings(path, window, warning);
  if (!warning.empty()) fuzz::check(starts_with(warning, path + ": "), "the window warning does not name the file: " + warning);
  fuzz::check(window.width >= 1 && window.width <= 16384 && window.height >= 1 && window.height <= 16384,
              "a window size out of range was taken: " + std::to_string(window.width) + "x" + std::to_string(window.height));
}

// How many brackets deep the text goes, strings left out; counted without recursion, as the
// input may nest far deeper than the stack goes.
int nesting(const std::string& text) {
  int depth = 0, most = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      most = std::max(most, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return most;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string dir = fuzz::temp_dir() + "/settings";
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/settings.json";
  fuzz::write_file(path, data, size);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  check_reads(path, bytes);

  // The window's size at exit, as a window run leaves it.
  const ordered_json before = parsed(bytes);
  // A file nested deeper than settings ever are is damaged: it may be left alone (and the
  // checks below, which recurse, are not for it).
  const bool object = !before.is_discarded() && before.is_object();
  const bool deep = nesting(bytes) >= 60;
  const scene::WindowState state{int(size % 3000) + 1, int(size % 2000) + 1, size % 2 == 1};
  std::string error;
  const bool wrote = app::write_window_settings(path, state, error);
  if (object && deep) {
    if (!wrote) {
      fuzz::check(error.find("too deeply") != std::string::npos, "a deep file was refused as: " + error);
      fuzz::check(fuzz::read_file(path) == bytes, "a refused write changed the file");
    }
    return 0;
  }
  fuzz::check(wrote == object, wrote ? "a file that is no JSON object was overwritten" : "the window size was not written: " + error);
  if (!wrote) {
    fuzz::check(starts_with(error, path), "the write message does not name the file: " + error);
    fuzz::check(fuzz::read_file(path) == bytes, "a refused write changed the file");
    return 0;
  }
  const std::string written = fuzz::read_file(path);
  const ordered_json after = parsed(written);
  fuzz::check(!after.is_discarded() && after.is_object(), "the written settings are no JSON object: " + written);
  check_kept(before, after, "window");
  scene::WindowOptions window;
  std::string warning;
  app::read_window_settings(path, window, warning);
  fuzz::check(warning.empty(), "the written window size reads back with a warning: " + warning);
  fuzz::check(window.width == state.width && window.height == state.height && window.fullscreen == state.fullscreen,
              "the written window size reads back as " + std::to_string(window.width) + "x" + std::to_string(window.height));
  check_reads(path, written);

  // The effects switch, as the settings window keeps it.
  const bool on = size % 5 != 0;
  fuzz::check(app::write_setting(path, "effects", on, "the effects switch", error), "the effects switch was not written: " + error);
  const ordered_json last = parsed(fuzz::read_file(path));
  fuzz::check(!last.is_discarded() && last.is_object() && last["effects"] == on, "the effects switch reads back wrong");
  check_kept(after, last, "effects");
  return 0;
}
