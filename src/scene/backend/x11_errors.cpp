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
std::atomic<Display*> shown_on{nullptr};
XErrorHandler previous = nullptr;

int on_x_error(Display* display, XErrorEvent* e) {
  const bool ours = watched.load() != 0 && e->resourceid == watched.load();
  if (ours && (e->error_code == BadWindow || e->error_code == BadDrawable)) lost = true;
  // Once the window is gone, every request that still names it or what drew into it fails.
  if (lost) return 0;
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
  watched = static_cast<unsigned long>(info.info.x11.window);
  shown_on = info.info.x11.display;
  XErrorHandler before = XSetErrorHandler(on_x_error);
  if (before != on_x_error) previous = before;
#else
  (void)window;
#endif
}

bool window_lost() { return lost; }

void note_window_event(const SDL_SysWMmsg* message) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!message || message->subsystem != SDL_SYSWM_X11) return;
  const XEvent& e = message->msg.x11.event;
  if (e.type == DestroyNotify && watched.load() != 0 && e.xdestroywindow.window == watched.load()) lost = true;
#else
  (void)message;
#endif
}

void stop_watching_window() {
#if defined(SDL_VIDEO_DRIVER_X11)
  watched = 0;
#endif
}

void settle_lost_window() {
#if defined(SDL_VIDEO_DRIVER_X11)
  // The failures of the last requests arrive with the next round trip: take them here.
  if (Display* d = shown_on.load(); d && lost) XSync(d, False);
#endif
}

}  // namespace vantorel::scene
