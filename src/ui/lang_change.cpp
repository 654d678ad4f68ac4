/*
 * Loads a table of label texts and the info texts from the asset folder and writes them into the
 * scene's labels. label_texts loads once per engine and folder; a failed load is kept too, with
 * its error, which on_created logs. on_start must run before LangsChange: until Lang_Now is set,
 * japanese() is false and English replaces the scene's Japanese texts, which LangsChange has no
 * step to put back.
 */
#include "ui/lang_change.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "scene/engine.h"
#include "scene/platform.h"
#include "scene/widgets.h"
#include "ui/ui_util.h"

namespace vantorel::ui {

std::optional<std::string> LangChange::Lang_Now;

namespace {

bool read_text(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  // Line ends are then trimmed from the end only, so a file's final newline adds no blank line to
  // the label.
  out = ss.str();
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return true;
}

LabelTexts load(const std::string& dir) {
  LabelTexts t;
  std::string file = dir + "/text/labels.json";
  std::ifstream in(file);
  // With exceptions off, a missing or malformed file gives a discarded value and ends up in
  // t.error instead of throwing.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("labels") || !j["labels"].is_array()) {
    t.error = file + ": cannot be read";
    return t;
  }
  auto rows = [&](const char* key, std::vector<LabelRow>& out) {
    // Makes "extra_labels" optional; "labels" has been checked already.
    if (!j.contains(key)) return true;
    for (auto& r : j[key]) {
      // Only object and path must be strings. A null text stays unset, and LangsChange takes a row
      // without English for the info text.
      if (!r.is_array() || r.size() != 4 || !r[0].is_string() || !r[1].is_string()) {
        t.error = file + ": a row needs [object, path, English, Japanese]";
        return false;
      }
      LabelRow row{r[0].get<std::string>(), r[1].get<std::string>(), std::nullopt, std::nullopt};
      if (r[2].is_string()) row.en = r[2].get<std::string>();
      if (r[3].is_string()) row.ja = r[3].get<std::string>();
      out.push_back(std::move(row));
    }
    return true;
  };
  if (!rows("labels", t.rows) || !rows("extra_labels", t.extra_rows)) return t;
  if (!read_text(dir + "/text/info_en.txt", t.info_en) || !read_text(dir + "/text/info_ja.txt", t.info_ja))
    t.error = dir + "/text: the info texts cannot be read";
  return t;
}

struct LabelTextCache {
  std::map<std::string, LabelTexts> by_dir;
};

}  // namespace

LabelTexts read_label_texts(const std::string& asset_dir) { return load(asset_dir); }

const LabelTexts& label_texts(scene::Engine& engine) {
  auto* cache = engine.service<LabelTextCache>();
  if (!cache) cache = &engine.set_service(std::make_shared<LabelTextCache>());
  const std::string& dir = engine.resources().asset_dir();
  auto it = cache->by_dir.find(dir);
  // References into a std::map stay valid when other folders are added, so a result handed out
  // earlier still holds.
  if (it == cache->by_dir.end()) it = cache->by_dir.emplace(dir, load(dir)).first;
  return it->second;
}

void LangChange::on_created() {
  const auto& t = label_texts(engine());
  if (!t.error.empty()) engine().log().write("LangChange: " + t.error);
}

void LangChange::on_start() {
  switch (engine().platform().system_language()) {
    case scene::SystemLanguage::Japanese: Lang_Now = "Japanese"; break;
    case scene::SystemLanguage::English: Lang_Now = "English"; break;
    default: Lang_Now = "Other"; break;
  }
}

std::string LangChange::Info_Txt_En() {
  Info_Txt = label_texts(engine()).info_en;
  return Info_Txt;
}

std::string LangChange::Info_Txt_Jp() {
  Info_Txt = label_texts(engine()).info_ja;
  return Info_Txt;
}

void LangChange::LangsChange() {
  auto& e = engine();
  const auto& t = label_texts(e);
  bool jp = japanese();
  std::vector<const LabelRow*> all;
  for (auto& r : t.rows) all.push_back(&r);
  // Added last, so an extra row wins when both lists name the same label.
  for (auto& r : t.extra_rows) all.push_back(&r);
  for (const LabelRow* rp : all) {
    const LabelRow& row = *rp;
    bool info = !row.en;
    // In Japanese only the info text is written; the other labels keep what the scene gave them.
    if (jp && !info) continue;
    scene::Object* o = e.find(row.object);
    scene::TextLabel* label = label_at(o, row.path);
    if (!label) {
      e.log().write("LangChange: no text label at \"" + row.object + (row.path.empty() ? "" : "/" + row.path) + "\"");
      continue;
    }
    if (info) label->text = jp ? Info_Txt_Jp() : Info_Txt_En();
    else label->text = *row.en;
  }
}

}  // namespace vantorel::ui
