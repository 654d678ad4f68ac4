#include "signal_wake.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vantorel::app {

namespace {
// The pipe's write end while a waker runs (-1: none). A handler can only use what is already
// there, so it lives outside any object.
std::atomic<int> g_wake_fd{-1};
constexpr char kWake = 'w', kEnd = 'e';
}  // namespace

void wake_for_signal() {
  const int fd = g_wake_fd.load();
  if (fd < 0) return;
  const int saved = errno;  // a handler must leave errno as it found it
  const char c = kWake;
  // A full pipe already holds a wake-up: the byte may be dropped.
  [[maybe_unused]] const ssize_t n = write(fd, &c, 1);
  errno = saved;
}

SignalWaker::SignalWaker(std::function<void()> wake) : wake_(std::move(wake)) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // The handler never blocks on a full pipe.
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  g_wake_fd.store(fds[1]);
  thread_ = std::thread([this, read_fd = fds[0], write_fd = fds[1]] {
    for (;;) {
      char c = 0;
      const ssize_t n = read(read_fd, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || c == kEnd) break;
      wake_();
    }
    // The pipe stays open: a handler that took the write end just before the end may still
    // write to it, and a pipe without its reader would raise SIGPIPE.
    (void)write_fd;
  });
}

SignalWaker::~SignalWaker() {
  if (!thread_.joinable()) return;
  const int fd = g_wake_fd.exchange(-1);
  const char c = kEnd;
  // Blocking for the end: the reader is still there to take it.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  while (write(fd, &c, 1) < 0 && errno == EINTR) {
  }
  thread_.join();
}

}  // namespace vantorel::app
