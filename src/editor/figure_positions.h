#pragma once
// Where the two figures stand on the stage grid now, in an engine's editor: the next added frame
// continues from here (each frame of the movie records where it left them). The engine owns it
// (a service), with the movie.
#include <cstdint>

namespace vantorel::scene {
class Engine;
}

namespace vantorel::editor {

struct FigurePositions {
  // The engine's positions, both figures at 0, 0 on first use.
  static FigurePositions& of(scene::Engine& engine);

  std::int8_t left_x = 0, left_y = 0, right_x = 0, right_y = 0;
  // The acting and the target figure's positions (kept for the dump and undo; nothing sets them).
  std::int8_t actor_x = 0, actor_y = 0, target_x = 0, target_y = 0;

  bool operator==(const FigurePositions&) const = default;
};

}  // namespace vantorel::editor
