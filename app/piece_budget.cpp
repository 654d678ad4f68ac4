#include "piece_budget.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace vantorel::app {

namespace {

// Only most of what is available: the render itself, the joining and the system want some too.
constexpr std::uint64_t kUsablePercent = 80;

std::string megabytes(std::uint64_t bytes) {
  char text[32];
  if (bytes >= (std::uint64_t(1) << 30)) std::snprintf(text, sizeof text, "%.1f GB", double(bytes) / double(1 << 30));
  else std::snprintf(text, sizeof text, "%llu MB", static_cast<unsigned long long>(bytes >> 20));
  return text;
}

}  // namespace

std::uint64_t piece_memory(int w, int h) {
  // The program, its scenes and the clip pictures, then the pictures queued and the encoder's
  // frames, which grow with the size.
  return (std::uint64_t(100) << 20) + std::uint64_t(130) * std::uint64_t(w) * std::uint64_t(h);
}

std::uint64_t available_memory() {
  std::ifstream in("/proc/meminfo");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key, unit;
    std::uint64_t kb = 0;
    if (words >> key >> kb >> unit && key == "MemAvailable:" && unit == "kB") return kb * 1024;
  }
  return 0;
}

PieceBound bound_pieces(int requested, int cores, std::uint64_t available, int w, int h) {
  PieceBound b;
  b.pieces = std::max(1, requested);
  if (cores >= 1 && b.pieces > cores) {
    b.pieces = cores;
    b.why = "one piece a core (" + std::to_string(cores) + (cores == 1 ? " core" : " cores") + " to use)";
  }
  if (available > 0) {
    const std::uint64_t each = piece_memory(w, h);
    const std::uint64_t fit = std::max<std::uint64_t>(1, available / 100 * kUsablePercent / each);
    if (std::uint64_t(b.pieces) > fit) {
      b.pieces = int(fit);
      b.why = megabytes(available) + " of memory available, about " + megabytes(each) + " a piece at " + std::to_string(w) +
              "x" + std::to_string(h);
    }
  }
  return b;
}

}  // namespace vantorel::app
