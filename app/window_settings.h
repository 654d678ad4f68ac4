#pragma once
// The window's size and full-screen state, remembered from one run to the next under "window"
// in settings.json: {"window": {"width": 1280, "height": 720, "fullscreen": false}}.
#include <string>

#include <nlohmann/json.hpp>

#include "scene/backend/backend.h"

namespace vantorel::app {

// Fills the size and full-screen state of `options` from the settings file. A missing file or
// key leaves them as they are; an unusable value is left out and named in `warning` (the file
// is the app's own memory, not worth refusing to start over).
void read_window_settings(const std::string& path, scene::WindowOptions& options, std::string& warning);
// Writes `state` as "window" into the settings file, keeping every other key as it was. False
// with a message when the file cannot be read as settings or cannot be written.
bool write_window_settings(const std::string& path, const scene::WindowState& state, std::string& error);
// Writes one top-level `key` of the settings file the same way ("effects": true). `what` names
// the setting in the message.
bool write_setting(const std::string& path, const std::string& key, const nlohmann::ordered_json& value,
                   const std::string& what, std::string& error);

}  // namespace vantorel::app
