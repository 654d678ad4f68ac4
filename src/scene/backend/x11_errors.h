#pragma once
// A window destroyed under the program (a tool such as `xdotool windowclose`, a crashed window
// manager) makes every later X request on it fail, and Xlib's default handler ends the program
// at the first such error, before anything is saved. This handler notes the loss instead, so
// the app can close as its close button would have it.
//
// Xlib's error handler is one per process, so what it knows is too: one watched window.
struct SDL_Window;

namespace vantorel::scene {

// Watches `window` when it is an X11 window (a no-op on other video drivers). Call once the
// window exists, from the thread that made it.
void watch_for_lost_window(SDL_Window* window);
// Whether an X error has said that the watched window is gone. Any thread.
bool window_lost();
// Stops watching (the window is being destroyed by us); later errors go to Xlib's handler.
void stop_watching_window();
// After SDL destroyed a lost window, before SDL's video stops: takes the errors that still
// come of it.
void settle_lost_window();

}  // namespace vantorel::scene
