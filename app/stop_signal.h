#pragma once
// SIGINT and SIGTERM end the program the way closing the window does. The handler only notes
// the signal; the main loops look at it once an engine step and wind down from there.
namespace vantorel::app {

// Installs the handlers. Called first thing in main, so that nothing installed later takes the
// signals over. A second SIGINT kills the program at once; SIGTERM only ever asks it to stop.
void install_stop_handlers();
// 0 while no stop signal came, else the signal's number.
int stop_signal();
// Stops the program as that signal would, for a reason the program found itself (SIGPIPE: the
// reader of its output is gone).
void stop_for(int sig);
// The exit status of a program a signal ended: 128 + the signal (130 for SIGINT, 143 for SIGTERM).
int stop_exit_status();
// "SIGINT", "SIGTERM" or "SIGPIPE".
const char* stop_signal_name();

}  // namespace vantorel::app
