#pragma once
// The action palette of an engine's editor: whether it has been built (once per engine; it is
// carried from scene to scene), the name it is kept under and its four tabs. The engine owns it
// (a service).
#include <array>
#include <optional>
#include <string>

#include "scene/component.h"
#include "scene/object.h"

namespace vantorel::catalogue {
class Videoclips;
}
namespace vantorel::scene {
class Engine;
}

namespace vantorel::editor {

struct Palette {
  // The engine's palette state, nothing built on first use.
  static Palette& of(scene::Engine& engine);

  // The palette's buttons have been made.
  bool built = false;
  // The name the built palette is kept under ("ActBts1_A"), once built.
  std::optional<std::string> kept_name;
  // The containers of the four tabs, in tab order: short, long, other, text.
  std::array<scene::ObjectRef, 4> tabs;
  // The catalogue component the player was handed (for the dump).
  scene::ComponentRef<catalogue::Videoclips> clips;
};

}  // namespace vantorel::editor
