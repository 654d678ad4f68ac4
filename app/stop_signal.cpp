#include "stop_signal.h"

#include <csignal>

#include "signal_wake.h"

namespace vantorel::app {

namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void note_signal(int sig) {
  g_signal = sig;
  wake_for_signal();
}

}  // namespace

void install_stop_handlers() {
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  // Once the program winds down, a second Ctrl+C should not have to wait for it.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  // SIGTERM can come more than once without anyone asking twice: a child gets its parent-death
  // signal again for each thread of its dying parent that it is handed on to. Each is the one
  // request to stop, so that the child still cleans up.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
}

int stop_signal() { return g_signal; }

void stop_for(int sig) {
  if (!g_signal) g_signal = sig;
}

int stop_exit_status() { return g_signal ? 128 + g_signal : 0; }

const char* stop_signal_name() {
  switch (g_signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGPIPE:
      return "SIGPIPE";
    default:
      return "a signal";
  }
}

}  // namespace vantorel::app
