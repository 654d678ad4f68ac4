#pragma once
// Timed routines: C++20 coroutines that wait engine seconds or frames between steps.
//
//   Routine Banner::hide_later() { co_await wait_seconds(2.0); hide(); }
//   start_routine(hide_later());
//
// A routine belongs to the component that started it and is dropped (destroyed without
// resuming) when that component goes.
#include <coroutine>
#include <exception>
#include <utility>

namespace vantorel::scene {

struct WaitRequest {
  enum class Kind { None, Seconds, Frames } kind = Kind::None;
  double seconds = 0;
  long frames = 0;
};

class Routine {
 public:
  struct promise_type {
    WaitRequest request;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return bool(h_); }
  bool done() const { return !h_ || h_.done(); }
  // Runs to the next wait; returns what it waits for.
  WaitRequest resume() {
    h_.promise().request = {};
    h_.resume();
    return h_.promise().request;
  }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().request = request; }
  void await_resume() const noexcept {}
};

inline WaitAwaiter wait_seconds(double s) { return {{WaitRequest::Kind::Seconds, s, 0}}; }
inline WaitAwaiter wait_frames(long n) { return {{WaitRequest::Kind::Frames, 0, n}}; }

}  // namespace vantorel::scene
