// The pieces of a render side by side: never more than asked, than the cores, or than the
// memory available holds, and what lowered a request in words.
#include <gtest/gtest.h>

#include "piece_budget.h"

namespace vantorel::app {
namespace {

constexpr std::uint64_t kMB = std::uint64_t(1) << 20;

TEST(PieceBudget, BoundByCoresAndMemory) {
  struct Case {
    int requested, cores;
    std::uint64_t available;
    int w, h;
    int pieces;
    const char* why;
  } cases[] = {
      {4, 15, 0, 1280, 720, 4, ""},
      {32, 15, 0, 320, 180, 15, "one piece a core (15 cores to use)"},
      {32, 1, 0, 320, 180, 1, "one piece a core (1 core to use)"},
      {2, 2, 0, 320, 180, 2, ""},
      // About 107 MB a piece at 320x180, 214 MB at 1280x720, 1.1 GB at 3840x2160; 80% of what
      // is available is used.
      {8, 15, 2048 * kMB, 320, 180, 8, ""},
      {32, 15, 2048 * kMB, 320, 180, 15, "one piece a core (15 cores to use)"},
      {8, 15, 2048 * kMB, 1280, 720, 7, "2.0 GB of memory available, about 214 MB a piece at 1280x720"},
      {8, 15, 2048 * kMB, 3840, 2160, 1, "2.0 GB of memory available, about 1.1 GB a piece at 3840x2160"},
      {32, 15, 16384 * kMB, 3840, 2160, 11, "16.0 GB of memory available, about 1.1 GB a piece at 3840x2160"},
      {8, 15, 512 * kMB, 1280, 720, 1, "512 MB of memory available, about 214 MB a piece at 1280x720"},
      {8, 15, 1 * kMB, 320, 180, 1, "1 MB of memory available, about 107 MB a piece at 320x180"},
      {0, 15, 0, 320, 180, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.requested) + " asked, " + std::to_string(c.cores) + " cores, " +
                 std::to_string(c.available / kMB) + " MB, " + std::to_string(c.w) + "x" + std::to_string(c.h));
    const PieceBound b = bound_pieces(c.requested, c.cores, c.available, c.w, c.h);
    EXPECT_EQ(b.pieces, c.pieces);
    EXPECT_EQ(b.why, c.why);
  }
}

TEST(PieceBudget, TheMachineSaysHowMuchMemoryIsAvailable) {
  // Some memory, and not more than a terabyte: read from /proc/meminfo, not made up.
  EXPECT_GT(available_memory(), 16 * kMB);
  EXPECT_LT(available_memory(), (std::uint64_t(1) << 40));
}

}  // namespace
}  // namespace vantorel::app
