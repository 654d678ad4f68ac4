#pragma once
// The timeline strip of an engine's editor: one button per frame of the movie, the counters the
// editor keeps beside them and the current frame. The engine owns it (a service), with the movie
// it shows.
#include <cstdint>
#include <vector>

#include "editor/movie.h"
#include "scene/object.h"

namespace vantorel::scene {
class Engine;
}

namespace vantorel::editor {

struct FrameStrip {
  // The engine's strip, made empty on first use.
  static FrameStrip& of(scene::Engine& engine);

  // The frame buttons in timeline order; a place is kept for a frame even without a button.
  std::vector<scene::ObjectRef> buttons;
  // How many buttons were made (the player plays this many frames).
  std::uint16_t button_count = 0;
  // The places left for frames: the most a movie holds less those used.
  std::uint16_t free_places = std::uint16_t(Movie::kMaxFrames);
  // The frame "Delete one" removes and the previews show; 65535 for none.
  std::uint16_t current = 0;
};

}  // namespace vantorel::editor
