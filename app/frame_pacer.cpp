#include "frame_pacer.h"

#include <algorithm>

namespace vantorel::app {

namespace {
// A present that waits for the display takes, on the median, at least this part of a period
// (the rest goes to drawing); one that only copies takes far less.
constexpr double kWaitingShare = 0.25;
// Slack for a frame timer's wake-up coming a hair early.
constexpr double kSlack = 0.002;
}  // namespace

FramePacer::FramePacer(double refresh_hz, bool vsync_requested)
    : period_(1.0 / (refresh_hz > 0 ? refresh_hz : 60.0)), vsync_requested_(vsync_requested) {}

void FramePacer::presented(double seconds) {
  recent_[seen_ % kWindow] = seconds;
  ++seen_;
  if (!vsync_requested_ || seen_ < kWindow) return;
  std::array<double, kWindow> sorted = recent_;
  std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
  vsync_works_ = sorted[kWindow / 2] >= kWaitingShare * period_;
}

double FramePacer::next_frame_at(double last_frame) const {
  if (vsync_works_) return last_frame;
  return last_frame + period_ - kSlack;
}

}  // namespace vantorel::app
