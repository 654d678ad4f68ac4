#include "editor/char_pos.h"

#include "catalogue/videoclips.h"

namespace vantorel::editor {

std::int8_t CharPos::Lc_X = 0, CharPos::Lc_Y = 0, CharPos::Rc_X = 0, CharPos::Rc_Y = 0;
std::int8_t CharPos::My_X = 0, CharPos::My_Y = 0, CharPos::Tgt_X = 0, CharPos::Tgt_Y = 0;
std::vector<std::int8_t> CharPos::Lc_X_arr, CharPos::Lc_Y_arr, CharPos::Rc_X_arr, CharPos::Rc_Y_arr;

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
  Lc_X_arr.clear();
  Lc_Y_arr.clear();
  Rc_X_arr.clear();
  Rc_Y_arr.clear();
}

}  // namespace vantorel::editor
