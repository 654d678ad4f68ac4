#pragma once
// The press being added in an engine's editor: the side it is for and the frames it makes, in
// slots 1..count (slot 0 is never used). Set at each press and kept until the next, so the dump
// and undo show the last one. The engine owns it (a service).
#include <cstdint>
#include <vector>

namespace vantorel::scene {
class Engine;
}

namespace vantorel::editor {

struct PendingPress {
  // Seven slots hold the longest case the catalogue has.
  static constexpr int kSlots = 7;

  // The engine's pending press, empty on first use.
  static PendingPress& of(scene::Engine& engine);

  // The side of the action being added: +1 left figure, -1 right.
  std::int8_t side = 1;
  // The clip row and side of each frame of the press, from slot 1.
  std::vector<std::uint16_t> clips = std::vector<std::uint16_t>(kSlots, 0);
  std::vector<std::int8_t> sides = std::vector<std::int8_t>(kSlots, 0);
  // The last slot used.
  std::int8_t count = 0;
};

}  // namespace vantorel::editor
