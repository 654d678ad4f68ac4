#pragma once
// The two figures' grid positions: the current ones, from which the next added frame continues
// (each frame of the movie records where it left them).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/movie.h"
#include "scene/component.h"

namespace vantorel::editor {

class CharPos : public scene::Component {
 public:
  static constexpr const char* kType = "CharPos";

  static std::int8_t Lc_X, Lc_Y, Rc_X, Rc_Y;
  static std::int8_t My_X, My_Y, Tgt_X, Tgt_Y;

  // The latest usable position code among the movie's frames, or none.
  static std::optional<std::string> Check_Pos_Back(const Movie& movie);

  static void reset();
};

}  // namespace vantorel::editor
