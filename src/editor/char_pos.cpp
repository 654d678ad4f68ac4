/*
 * Searches the movie's frames from last to first for a position code, passing over absent, "Long"
 * and "Other" ones.
 */
#include "editor/char_pos.h"

#include "catalogue/videoclips.h"

namespace vantorel::editor {

std::optional<std::string> CharPos::Check_Pos_Back(const Movie& movie) {
  // With no code set at present, none is looked for.
  if (!catalogue::Videoclips::Pos_Cha) return std::nullopt;
  for (auto it = movie.frames().rbegin(); it != movie.frames().rend(); ++it) {
    const std::optional<std::string>& p = it->position;
    if (!p || *p == "Long" || *p == "Other") continue;
    if (p->empty()) return std::nullopt;
    return p;
  }
  return std::nullopt;
}

}  // namespace vantorel::editor
