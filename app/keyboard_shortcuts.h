#pragma once
// The keys a desktop user expects, all in one place, for the window and scripts alike:
//   Escape   closes the topmost open window, question or frame preview
//   Return   confirms the open question (delete all, watch an ad to save, the speech text)
//   Space    plays the movie          Delete  removes the current frame
//   Ctrl+S   opens the save window    Ctrl+O  opens the load window
//   F11      full screen on and off
// A focused input field sees keys first (Return, Escape, Backspace are its own then), and a
// showing ad keeps Escape for itself. F12 (the log window) and Escape in the player are their
// components' own. A key that stands for a button acts only when a person could press that
// button now: not while a window covers it.
namespace vantorel::app {

class App;

void install_keyboard_shortcuts(App& app);

}  // namespace vantorel::app
