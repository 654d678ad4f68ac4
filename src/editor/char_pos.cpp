/*
 * Holds the figures' grid values as process-wide statics and finds the position code that still
 * applies once frames have gone.
 */
#include "editor/char_pos.h"

#include "catalogue/videoclips.h"
#include "editor/timeline.h"

namespace vantorel::editor {

// Start values come from reset() (below), run once at process start.
std::int8_t CharPos::Lc_X, CharPos::Lc_Y, CharPos::Rc_X, CharPos::Rc_Y;
std::int8_t CharPos::My_X, CharPos::My_Y, CharPos::Tgt_X, CharPos::Tgt_Y;
std::vector<std::int8_t> CharPos::Lc_X_arr, CharPos::Lc_Y_arr, CharPos::Rc_X_arr, CharPos::Rc_Y_arr;

// Scans from the newest entry back, passing over unset, "Long" and "Other" ones: {"A", "Long",
// unset} gives "A". An empty code ends the scan with none, and an unset Pos_Cha gives none before
// it starts.
std::optional<std::string> CharPos::Check_Pos_Back(const std::vector<std::optional<std::string>>& Chack_arr) {
  if (!catalogue::Videoclips::Pos_Cha) return std::nullopt;
  for (auto it = Chack_arr.rbegin(); it != Chack_arr.rend(); ++it) {
    if (!*it || **it == "Long" || **it == "Other") continue;
    if (it->value().empty()) return std::nullopt;
    return *it;
  }
  return std::nullopt;
}

void CharPos::reset() {
  Lc_X = Lc_Y = Rc_X = Rc_Y = 0;
  My_X = My_Y = Tgt_X = Tgt_Y = 0;
  Timeline::editor().clear_columns_of(kType);
}

namespace {
// Must stay below the static definitions, as initialisation follows their order within a file.
[[maybe_unused]] const bool kStartValues = (CharPos::reset(), true);
}

}  // namespace vantorel::editor
