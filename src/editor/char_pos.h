#pragma once
// The figures' position code: the latest usable one among the movie's frames. Where the figures
// stand now is the engine's (editor/figure_positions.h).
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

  // The latest usable position code among the movie's frames, or none.
  static std::optional<std::string> Check_Pos_Back(const Movie& movie);

};

}  // namespace vantorel::editor
