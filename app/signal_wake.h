#pragma once
// Signals do not end SDL's wait for events (it waits again after one), so a resting window would
// not see a stop or dump signal until something else woke it. A signal handler calls
// wake_for_signal(), which only writes a byte to a pipe; a thread of the waker's reads it and
// calls the waker's wake function, which ends the window's wait.
#include <functional>
#include <thread>

namespace vantorel::app {

// Async-signal-safe: wakes the waiting window when a SignalWaker is running; else nothing.
void wake_for_signal();

class SignalWaker {
 public:
  // Starts the thread; `wake` is called on it, once for each wake_for_signal(). Without a
  // pipe (the system refused one) nothing runs and signals are seen at the next wake-up.
  explicit SignalWaker(std::function<void()> wake);
  // Ends the thread (its pipe stays open for the rest of the process).
  ~SignalWaker();
  SignalWaker(const SignalWaker&) = delete;
  SignalWaker& operator=(const SignalWaker&) = delete;

 private:
  std::function<void()> wake_;
  std::thread thread_;
};

}  // namespace vantorel::app
