#include "editor/char_pos.h"

#include "catalogue/videoclips.h"

namespace vantorel::editor {

// Start values come from reset() (below), run once at process start.
std::int8_t CharPos::Lc_X, CharPos::Lc_Y, CharPos::Rc_X, CharPos::Rc_Y;
std::int8_t CharPos::My_X, CharPos::My_Y, CharPos::Tgt_X, CharPos::Tgt_Y;

std::optional<std::string> CharPos::Check_Pos_Back(const Movie& movie) {
  if (!catalogue::Videoclips::Pos_Cha) return std::nullopt;
  for (auto it = movie.frames().rbegin(); it != movie.frames().rend(); ++it) {
    const std::optional<std::string>& p = it->position;
    if (!p || *p == "Long" || *p == "Other") continue;
    if (p->empty()) return std::nullopt;
    return p;
  }
  return std::nullopt;
}

void CharPos::reset() {
  Lc_X = Lc_Y = Rc_X = Rc_Y = 0;
  My_X = My_Y = Tgt_X = Tgt_Y = 0;
}

namespace {
[[maybe_unused]] const bool kStartValues = (CharPos::reset(), true);
}

}  // namespace vantorel::editor
