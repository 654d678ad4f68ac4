/*
 * Keeps the export size and format in the settings file as text, such as "1280x720" and "gif", and
 * turns them back into an ExportChoice. Reading and writing share size_text, so the two spellings
 * cannot drift apart.
 */
#include "export_choice.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "window_settings.h"

namespace vantorel::app {
namespace {

std::string size_text(const storage::ExportSize& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }
const char* format_text(bool gif) { return gif ? "gif" : "mp4"; }

}  // namespace

void read_export_choice(const std::string& path, storage::ExportSettings& settings, std::string& warning) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  std::ifstream in(path);
  // With exceptions off, broken JSON comes back as a discarded value; it is passed over without a
  // warning, like a missing key.
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("export")) return;
  const nlohmann::json& e = j["export"];
  auto note = [&](const std::string& what) { warning += (warning.empty() ? "" : "; ") + what; };
  if (!e.is_object()) {
    note("\"export\" is not an object");
  } else {
    if (e.contains("size")) {
      bool known = false;
      for (int i = 0; i < int(storage::kExportSizes.size()); ++i)
        if (e["size"].is_string() && e["size"].get<std::string>() == size_text(storage::kExportSizes[std::size_t(i)])) {
          // The choice counts sizes from 1, so table index 0 is stored as 1; write_export_choice
          // takes the 1 off again.
          settings.choice.size = i + 1;
          known = true;
        }
      if (!known) note("\"export\": \"size\" is not 640x360, 1280x720 or 1920x1080");
    }
    if (e.contains("format")) {
      // A value that is not a string equals neither name, so it ends in the note and the format
      // stays as it was.
      if (e["format"] == "mp4" || e["format"] == "gif") settings.choice.gif = e["format"] == "gif";
      else note("\"export\": \"format\" is not \"mp4\" or \"gif\"");
    }
  }
  if (!warning.empty()) warning = path + ": " + warning + " (left out)";
}

// `choice.size` must be from 1 to the number of entries in kExportSizes, as it indexes that table
// unchecked.
bool write_export_choice(const std::string& path, const storage::ExportChoice& choice, std::string& error) {
  return write_setting(path, "export",
                       {{"size", size_text(storage::kExportSizes[std::size_t(choice.size - 1)])}, {"format", format_text(choice.gif)}},
                       "the export size and format", error);
}

}  // namespace vantorel::app
