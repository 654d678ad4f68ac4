#pragma once
// How many pieces a render may draw side by side: each is a process of its own with an encoder,
// so more pieces than cores only wait, and more than the memory holds push the machine into swap
// (32 pieces at 3840x2160 would want about 40 GB).
#include <cstdint>
#include <string>

namespace vantorel::app {

// About what one piece holds at its peak at w x h (measured here: 110 MB at 320x180, 235 MB at
// 1280x720, 1.2 GB at 3840x2160).
std::uint64_t piece_memory(int w, int h);

// The memory the machine can give without swapping (MemAvailable of /proc/meminfo); 0 when it
// cannot be read.
std::uint64_t available_memory();

struct PieceBound {
  int pieces = 1;
  std::string why;  // what lowered the request, "" when nothing did
};

// At most `requested` pieces of w x h, at most one a core, and as many as `available` bytes hold
// (0: not known, no bound), never fewer than one.
PieceBound bound_pieces(int requested, int cores, std::uint64_t available, int w, int h);

}  // namespace vantorel::app
