#include "scene/backend/x11_errors.h"

#include <atomic>

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace vantorel::scene {
namespace {

std::atomic<bool> lost{false};
#if defined(SDL_VIDEO_DRIVER_X11)
std::atomic<unsigned long> watched{0};
std::atomic<bool> tearing_down{false};
std::atomic<Display*> shown_on{nullptr};
XErrorHandler previous = nullptr;

int on_x_error(Display* display, XErrorEvent* e) {
  const bool ours = watched.load() != 0 && e->resourceid == watched.load();
  if (ours && (e->error_code == BadWindow || e->error_code == BadDrawable)) lost = true;
  // Once the window is gone, every request that still names it or what drew into it fails.
  if (lost || tearing_down) return 0;
  return previous ? previous(display, e) : 0;
}
#endif

}  // namespace

void watch_for_lost_window(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  lost = false;
  tearing_down = false;
  watched = static_cast<unsigned long>(info.info.x11.window);
  shown_on = info.info.x11.display;
  XErrorHandler before = XSetErrorHandler(on_x_error);
  if (before != on_x_error) previous = before;
#else
  (void)window;
#endif
}

bool window_lost() { return lost; }

void stop_watching_window() {
#if defined(SDL_VIDEO_DRIVER_X11)
  // Destroying a window that is already gone fails too; nothing is left to lose.
  tearing_down = lost.load();
  watched = 0;
#endif
}

void settle_lost_window() {
#if defined(SDL_VIDEO_DRIVER_X11)
  // The failures of the last requests arrive with the next round trip: take them here, while
  // this handler is still the one that answers (SDL puts Xlib's own back when it stops).
  if (Display* d = shown_on.load(); d && tearing_down) XSync(d, False);
  shown_on = nullptr;
#endif
}

}  // namespace vantorel::scene
