#include "scene/backend/window_fit.h"

#include <algorithm>

namespace vantorel::scene {

RectI fit_window(int want_w, int want_h, const RectI& usable, const WindowFrame& frame, int min_w, int min_h) {
  if (want_w <= 0 || want_h <= 0) {
    want_w = std::max(min_w, 1);
    want_h = std::max(min_h, 1);
  }
  const int room_w = usable.w - frame.left - frame.right, room_h = usable.h - frame.top - frame.bottom;
  int w = want_w, h = want_h;
  if (room_w > 0 && room_h > 0 && (w > room_w || h > room_h)) {
    // Shrink keeping the shape, in whole numbers rounded down: the window never passes the room.
    if (static_cast<long long>(room_w) * want_h <= static_cast<long long>(room_h) * want_w) {
      w = room_w;
      h = int(static_cast<long long>(want_h) * room_w / want_w);
    } else {
      h = room_h;
      w = int(static_cast<long long>(want_w) * room_h / want_h);
    }
  }
  w = std::max(w, min_w);
  h = std::max(h, min_h);
  const int outer_w = w + frame.left + frame.right, outer_h = h + frame.top + frame.bottom;
  // A window larger than the usable area (below the minimum) starts at its top left corner.
  const int x = usable.x + std::max(0, (usable.w - outer_w) / 2) + frame.left;
  const int y = usable.y + std::max(0, (usable.h - outer_h) / 2) + frame.top;
  return {x, y, w, h};
}

RectI keep_window(const RectI& now, const RectI& usable, const WindowFrame& frame, int min_w, int min_h) {
  const int room_w = usable.w - frame.left - frame.right, room_h = usable.h - frame.top - frame.bottom;
  RectI r = now;
  if (room_w > 0) r.w = std::min(r.w, room_w);
  if (room_h > 0) r.h = std::min(r.h, room_h);
  r.w = std::max(r.w, min_w);
  r.h = std::max(r.h, min_h);
  if (r.w == now.w && r.h == now.h) return now;
  // Only a window whose size changed is moved, and only as far as it must.
  if (usable.w > 0 && usable.h > 0) {
    const int right = usable.x + usable.w - frame.right, bottom = usable.y + usable.h - frame.bottom;
    if (r.x + r.w > right) r.x = std::max(usable.x + frame.left, right - r.w);
    if (r.y + r.h > bottom) r.y = std::max(usable.y + frame.top, bottom - r.h);
    r.x = std::max(r.x, usable.x + frame.left);
    r.y = std::max(r.y, usable.y + frame.top);
  }
  return r;
}

}  // namespace vantorel::scene
