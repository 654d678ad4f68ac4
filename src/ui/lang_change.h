#pragma once
// The editor's language: taken from the system language at each editor start; the label table
// rewrites the scene's Japanese texts with English ones unless the language is Japanese.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scene/component.h"

namespace vantorel::ui {

struct LabelRow {
  std::string object;  // looked up by name
  std::string path;    // child path to the text label; "" for the object itself
  std::optional<std::string> en, ja;  // absent on the info text's row
};

// The label table and the info texts, kept as data in assets/text.
struct LabelTexts {
  std::vector<LabelRow> rows;
  std::vector<LabelRow> extra_rows;  // this app's own labels, applied after the table
  std::string info_en, info_ja;
  std::string error;  // why the data could not be read; empty when it could
};
// Read from the files of `asset_dir` now.
LabelTexts read_label_texts(const std::string& asset_dir);
// Those of the engine's asset folder, read once per engine.
const LabelTexts& label_texts(scene::Engine& engine);

class LangChange : public scene::Component {
 public:
  static constexpr const char* kType = "LangChange";
  static std::optional<std::string> Lang_Now;
  std::string Info_Txt;

  void on_created() override;
  void on_start() override;
  void LangsChange();
  std::string Info_Txt_En();
  std::string Info_Txt_Jp();

  static bool japanese() { return Lang_Now && *Lang_Now == "Japanese"; }
  static void reset() { Lang_Now.reset(); }
};

}  // namespace vantorel::ui
