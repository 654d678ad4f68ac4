#pragma once
// How the window paces the frames it draws while something moves: no faster than the display
// refreshes. Where presenting waits for the display (vsync) that wait paces the frames; where
// it does not (virtual displays, remote desktops, software renderers), seen from how long the
// presents really take, a timer at the refresh period does.
#include <array>
#include <cstddef>

namespace vantorel::app {

class FramePacer {
 public:
  // `refresh_hz`: the display's rate (0 or less: unknown, taken as 60). `vsync_requested`:
  // the renderer was asked to wait for the display when it presents.
  FramePacer(double refresh_hz, bool vsync_requested);

  // The display's refresh period in seconds.
  double period() const { return period_; }
  // Tells how long a present took (seconds).
  void presented(double seconds);
  // Whether the presents wait for the display: asked for, and the recent ones took a good part
  // of a refresh period. False until enough presents were seen.
  bool vsync_works() const { return vsync_works_; }
  // The earliest time (seconds on the caller's clock) the next frame may be drawn when the
  // last one was drawn at `last_frame`: at once where vsync works, else a period later. A
  // little slack keeps a frame that comes a hair early from waiting a whole step.
  double next_frame_at(double last_frame) const;

  // Presents looked at.
  static constexpr std::size_t kWindow = 15;

 private:
  double period_;
  bool vsync_requested_;
  bool vsync_works_ = false;
  std::array<double, kWindow> recent_{};
  std::size_t seen_ = 0;
};

}  // namespace vantorel::app
