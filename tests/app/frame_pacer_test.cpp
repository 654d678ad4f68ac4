/*
 * Feeds a FramePacer invented present durations and checks whether it then counts vsync as
 * working, and when it wants the next frame. Durations go in as seconds, and a verdict takes
 * kWindow of them, so the tests fill a whole window first.
 */
#include "frame_pacer.h"

#include <gtest/gtest.h>

namespace vantorel::app {
namespace {

TEST(FramePacer, VsyncCountsOnlyWherePresentsWaitForTheDisplay) {
  struct Case {
    const char* what;
    bool requested;
    double present_ms;
    bool works;
  };
  // A 60 Hz period is 16.67 ms, so 4.2 ms is just over a quarter of it and 2.5 ms falls short.
  const Case cases[] = {
      {"asked, presents wait most of a 60 Hz period", true, 12.0, true},
      {"asked, presents wait a quarter period", true, 4.2, true},
      {"asked, presents only copy (virtual display)", true, 2.5, false},
      {"not asked, presents wait anyway", false, 12.0, false},
  };
  for (const Case& c : cases) {
    FramePacer p(60, c.requested);
    for (std::size_t i = 0; i < FramePacer::kWindow; ++i) p.presented(c.present_ms / 1000);
    EXPECT_EQ(p.vsync_works(), c.works) << c.what;
  }
}

TEST(FramePacer, UndecidedUntilEnoughPresentsAndTheTimerKeepsThePeriod) {
  FramePacer p(60, true);
  // Stops one present short; the single call below completes the window.
  for (std::size_t i = 0; i + 1 < FramePacer::kWindow; ++i) p.presented(0.012);
  EXPECT_FALSE(p.vsync_works());
  EXPECT_NEAR(p.next_frame_at(10.0), 10.0 + 1.0 / 60 - 0.002, 1e-12);
  p.presented(0.012);
  EXPECT_TRUE(p.vsync_works());
  EXPECT_EQ(p.next_frame_at(10.0), 10.0);
  // A present that stops waiting (a hidden window) turns the timer back on.
  for (std::size_t i = 0; i < FramePacer::kWindow; ++i) p.presented(0.001);
  EXPECT_FALSE(p.vsync_works());
}

TEST(FramePacer, AnUnknownRefreshRateIsTakenAsSixtyHertz) {
  EXPECT_NEAR(FramePacer(0, false).period(), 1.0 / 60, 1e-12);
  EXPECT_NEAR(FramePacer(144, false).period(), 1.0 / 144, 1e-12);
}

}  // namespace
}  // namespace vantorel::app
