#pragma once
// Where the first window goes on the display, worked out apart from SDL so that it can be
// checked for any screen and panel layout.
#include "scene/geometry.h"

namespace vantorel::scene {

// The window manager's frame around the drawable area, in screen points.
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The drawable area (x, y, w, h in screen points) for a window asked to be want_w x want_h:
// as asked when it fits in `usable` together with its frame, else as large as fits with the
// same shape; never below min_w x min_h; centred in `usable`, its frame included.
RectI fit_window(int want_w, int want_h, const RectI& usable, const WindowFrame& frame, int min_w, int min_h);

// The drawable area a window at `now` (x, y, w, h) should have after a resize by the person or
// another program: no smaller than min_w x min_h, no larger than `usable` holds with its frame
// (the minimum wins on a smaller screen), and moved back inside `usable` where the new size
// made it reach past an edge. A window that fits is left exactly where and as it is.
RectI keep_window(const RectI& now, const RectI& usable, const WindowFrame& frame, int min_w, int min_h);

}  // namespace vantorel::scene
