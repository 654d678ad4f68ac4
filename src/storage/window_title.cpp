/*
 * Builds the title afresh on each call from the engine's movie and the slot record, keeping no
 * state of its own.
 */
#include "storage/window_title.h"

#include "editor/movie.h"
#include "scene/engine.h"
#include "storage/save_notices.h"
#include "storage/working_copy.h"
#include "ui/lang_change.h"

namespace vantorel::storage {

namespace {

bool japanese_title(scene::Engine& e) {
  // Until Lang_Now is set, japanese() returns false, so a Japanese system would get an English
  // title without this check.
  if (ui::LangChange::Lang_Now) return ui::LangChange::japanese();
  return e.platform().system_language() == scene::SystemLanguage::Japanese;
}

}  // namespace

std::string window_title(scene::Engine& engine) {
  const bool ja = japanese_title(engine);
  const std::size_t n = editor::Movie::of(engine).size();
  const std::string head = "Vantorel — ";
  // Compares the frames on each call: an edit drops the slot from the title, and undoing it brings
  // the slot back.
  if (std::optional<int> slot = slot_holding_movie(engine))
    return head + frames_text(int(n), ja) + (ja ? "、データ" + std::to_string(*slot) + "にセーブ済み" : ", saved in data" + std::to_string(*slot));
  if (n == 0) return head + (ja ? "コマなし" : "no frames");
  return head + frames_text(int(n), ja) + (ja ? "、未セーブ" : ", not saved");
}

}  // namespace vantorel::storage
