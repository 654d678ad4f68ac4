#include "scene/backend/window_fit.h"

#include <algorithm>
#include <cmath>

namespace vantorel::scene {

RectI fit_window(int want_w, int want_h, const RectI& usable, const WindowFrame& frame, int min_w, int min_h) {
  if (want_w <= 0 || want_h <= 0) {
    want_w = std::max(min_w, 1);
    want_h = std::max(min_h, 1);
  }
  const int room_w = usable.w - frame.left - frame.right, room_h = usable.h - frame.top - frame.bottom;
  int w = want_w, h = want_h;
  if (room_w > 0 && room_h > 0 && (w > room_w || h > room_h)) {
    // Shrink keeping the shape; rounding down so that the window never passes the room.
    const double k = std::min(double(room_w) / want_w, double(room_h) / want_h);
    w = std::min(room_w, int(std::floor(want_w * k)));
    h = std::min(room_h, int(std::floor(want_h * k)));
  }
  w = std::max(w, min_w);
  h = std::max(h, min_h);
  const int outer_w = w + frame.left + frame.right, outer_h = h + frame.top + frame.bottom;
  // A window larger than the usable area (below the minimum) starts at its top left corner.
  const int x = usable.x + std::max(0, (usable.w - outer_w) / 2) + frame.left;
  const int y = usable.y + std::max(0, (usable.h - outer_h) / 2) + frame.top;
  return {x, y, w, h};
}

}  // namespace vantorel::scene
