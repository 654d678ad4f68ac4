#pragma once
// The export window's size and format, remembered from one run to the next under "export" in
// settings.json: {"export": {"size": "1280x720", "format": "gif"}}.
#include <string>

#include "storage/export_win.h"

namespace vantorel::app {

// Fills the size and format of `settings` from the settings file. A missing file or key leaves
// them as they are; an unusable value is left out and named in `warning` (the app's own memory,
// not worth refusing to start over).
void read_export_choice(const std::string& path, storage::ExportSettings& settings, std::string& warning);
// Writes the choice as "export" into the settings file, keeping every other key. False with a
// message when the file cannot be read as settings or cannot be written.
bool write_export_choice(const std::string& path, const storage::ExportChoice& choice, std::string& error);

}  // namespace vantorel::app
