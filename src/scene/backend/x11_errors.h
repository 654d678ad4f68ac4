#pragma once
// A window destroyed under the program (a tool such as `xdotool windowclose`, a crashed window
// manager) makes every later X request on it fail, and Xlib's default handler ends the program
// at the first such error, before anything is saved. This handler notes the loss instead, so
// the app can close as its close button would have it.
//
// Xlib's error handler is one per process, so what it knows is too: one watched window.
struct SDL_Window;
struct SDL_SysWMmsg;

namespace vantorel::scene {

// Watches `window` when it is an X11 window (a no-op on other video drivers). Call once the
// window exists, from the thread that made it.
void watch_for_lost_window(SDL_Window* window);
// Whether the watched window is gone: an X error said so, or its destruction was seen. Any
// thread.
bool window_lost();
// Looks at one of the window system's own events (SDL_SYSWMEVENT): a window that rests makes
// no requests that could fail, so its destruction is seen here.
void note_window_event(const SDL_SysWMmsg* message);
// Stops watching (the window is being destroyed by us); later errors go to Xlib's handler.
void stop_watching_window();
// With the window lost: takes the errors its last requests still bring. SDL's own video
// teardown must not run then (it makes requests on the window whose errors come back after
// this handler is gone); the process is ending anyway.
void settle_lost_window();

}  // namespace vantorel::scene
