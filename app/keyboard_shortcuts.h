#pragma once
// The keys a desktop user expects, all in one place, for the window and scripts alike:
//   Escape   closes the topmost open window, question or frame preview
//   Return   confirms the open question (delete all, watch an ad to save, the speech text);
//            on the title it presses START, as Space does
//   Space    plays the movie          Delete  removes the current frame
//   Left, Right  step through the frames in a frame's full-size view, where Delete removes
//            the frame shown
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
