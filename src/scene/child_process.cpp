/*
 * Starts a program with fork and execve, collects its output through a pipe and reaps it, and
 * separately hands a folder to xdg-open under a detached watcher. In both parts the program is
 * first resolved to a path, and close-on-exec pipes carry results back to this process. A
 * successful start() sets pid_ and out_fd_; from then on pid_ > 0 means a child not yet reaped,
 * and running() or stop() turns its wait status into status_. The output pipe has its own life, so
 * text left in it can still be read after the child is reaped.
 */
#include "scene/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace vantorel::scene {

namespace {

// argv[0] as execve needs it: a name without a slash is looked up in PATH here, before fork.
std::string find_program(const std::string& name) {
  if (name.find('/') != std::string::npos) return ::access(name.c_str(), X_OK) == 0 ? name : "";
  const char* path = std::getenv("PATH");
  std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The `<=` lets an empty last entry count: for "/bin:" the second pass has start = 5 = size,
  // finds an empty dir and tries ".". After the last entry start is size + 1, which ends the loop.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + name;
    struct stat st {};
    // A directory can pass X_OK too, hence the test for a regular file.
    if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// Folds a wait status into one number: exit code 3 gives 3, an end by SIGKILL (9) gives 137.
int decode_status(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

// A child that ignores SIGTERM can hold this destructor for stop()'s default wait of 5 seconds.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) stop();
  if (out_fd_ >= 0) ::close(out_fd_);
}

bool ChildProcess::start(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
                         std::string& error, int shared_fd) {
  if (pid_ > 0) {
    error = "a program is already running";
    return false;
  }
  if (argv.empty()) {
    error = "no program to run";
    return false;
  }
  const std::string program = find_program(argv[0]);
  if (program.empty()) {
    error = "cannot run " + argv[0] + ": no such program";
    return false;
  }
  // Everything the child needs is made before fork: after it only system calls happen.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool replaced = false;
    // Compared with the "=" included, so an override of PATH leaves an entry such as PATH_EXTRA=x
    // alone.
    for (const auto& [k, v] : env) replaced = replaced || entry.rfind(k + "=", 0) == 0;
    if (!replaced) env_text.push_back(std::move(entry));
  }
  for (const auto& [k, v] : env) env_text.push_back(k + "=" + v);
  std::vector<char*> envp;
  // Pointers are taken only once env_text is complete: a later push_back could move the strings
  // and leave them dangling.
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  // `out` carries the child's output, `fail` only the errno of a failed execve. A successful
  // execve closes `fail` by O_CLOEXEC, which the parent reads as end of file.
  int out[2], fail[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  if (::pipe2(fail, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    ::close(out[0]);
    ::close(out[1]);
    return false;
  }
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("cannot start ") + argv[0] + ": " + std::strerror(errno);
    for (int fd : {out[0], out[1], fail[0], fail[1]}) ::close(fd);
    return false;
  }
  if (pid == 0) {
    // The child: it goes when the app goes, even when the app is killed.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no death signal would ever come; a changed
    // parent pid shows that case.
    if (::getppid() != parent) ::_exit(127);
    ::dup2(out[1], 1);
    ::dup2(out[1], 2);
    int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) ::dup2(devnull, 0);
    ::signal(SIGPIPE, SIG_DFL);
    // Clearing the descriptor flags drops close-on-exec, so the descriptor survives execve.
    // Numbers 0 to 2 are left out because they were just redirected.
    if (shared_fd > 2) ::fcntl(shared_fd, F_SETFD, 0);
    ::execve(program.c_str(), args.data(), envp.data());
    const int why = errno;
    [[maybe_unused]] auto n = ::write(fail[1], &why, sizeof why);
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(fail[1]);
  int why = 0;
  // Waits until execve succeeds (0 bytes) or fails (a whole int). The parent's own write end has
  // to be closed first, or end of file would never arrive.
  const ssize_t got = ::read(fail[0], &why, sizeof why);
  ::close(fail[0]);
  if (got == sizeof why) {
    ::close(out[0]);
    ::waitpid(pid, nullptr, 0);
    error = "cannot run " + program + ": " + std::strerror(why);
    return false;
  }
  ::fcntl(out[0], F_SETFL, ::fcntl(out[0], F_GETFL) | O_NONBLOCK);
  pid_ = pid;
  out_fd_ = out[0];
  status_ = -1;
  return true;
}

// Drains the pipe until it is empty or at its end. End of file comes only when every holder of the
// write end has closed it, so a grandchild can keep it open after the child has ended.
std::string ChildProcess::read_output() {
  std::string text;
  if (out_fd_ < 0) return text;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(out_fd_, buf, sizeof buf);
    if (n > 0) {
      text.append(buf, std::size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {
      ::close(out_fd_);
      out_fd_ = -1;
    }
    break;
  }
  return text;
}

// Not a mere query: the call that finds the child ended also reaps it, stores status_ and clears
// pid_.
bool ChildProcess::running() {
  if (pid_ <= 0) return false;
  int raw = 0;
  const pid_t r = ::waitpid(pid_, &raw, WNOHANG);
  if (r == 0) return true;
  status_ = r == pid_ ? decode_status(raw) : -1;
  pid_ = -1;
  return false;
}

void ChildProcess::terminate() {
  // The guard matters: kill with pid -1 would signal every process this user may signal.
  if (pid_ > 0) ::kill(pid_, SIGTERM);
}

int ChildProcess::stop(double seconds) {
  if (pid_ <= 0) return status_;
  terminate();
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // Still set only if the deadline passed, since running() clears pid_ on reaping. The wait after
  // SIGKILL has no time limit.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int raw = 0;
    if (::waitpid(pid_, &raw, 0) == pid_) status_ = decode_status(raw);
    pid_ = -1;
  }
  return status_;
}

std::string own_program_path() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

FolderOpening::~FolderOpening() {
  if (fd_ >= 0) ::close(fd_);
}

// The source gives up its descriptor, so that only one object closes it.
FolderOpening::FolderOpening(FolderOpening&& other) noexcept : fd_(other.fd_), folder_(std::move(other.folder_)) { other.fd_ = -1; }

FolderOpening& FolderOpening::operator=(FolderOpening&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    folder_ = std::move(other.folder_);
    other.fd_ = -1;
  }
  return *this;
}

// A status is handed out once: reading it closes the pipe, and later calls return nothing.
std::optional<int> FolderOpening::poll() {
  if (fd_ < 0) return std::nullopt;
  int status = 0;
  const ssize_t n = ::read(fd_, &status, sizeof status);
  // EAGAIN means the watcher still holds the write end and has written nothing yet.
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return std::nullopt;
  ::close(fd_);
  fd_ = -1;
  // An end without a word: the opener outlived the watch, or the watcher was killed.
  if (n != ssize_t(sizeof status)) return std::nullopt;
  return status;
}

bool open_folder(const std::string& given, std::string& error, FolderOpening* watch) {
  std::error_code ec;
  // Absolute, so that no folder name can look like an option of xdg-open.
  const std::string folder = std::filesystem::absolute(given, ec).string();
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "there is no folder " + folder;
    return false;
  }
  const std::string opener = find_program("xdg-open");
  if (opener.empty()) {
    error = "cannot open " + folder + ": xdg-open is not installed";
    return false;
  }
  int report[2] = {-1, -1};
  if (::pipe2(report, O_CLOEXEC) != 0) {
    error = std::string("cannot open ") + folder + ": " + std::strerror(errno);
    return false;
  }
  // Twice forked, so the file manager is nobody's child here and leaves no zombie. The middle
  // process watches xdg-open for a few seconds and reports how it ended through the pipe; only
  // async-signal-safe calls after fork.
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("cannot open ") + folder + ": " + std::strerror(errno);
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (pid == 0) {
    if (::fork() == 0) {
      ::setsid();
      ::close(report[0]);
      // xdg-open's copy of the write end closes on exec, so the pipe ends with the watcher even if
      // xdg-open runs on.
      const pid_t opener_pid = ::fork();
      if (opener_pid == 0) {
        int devnull = ::open("/dev/null", O_RDWR);
        if (devnull >= 0) {
          ::dup2(devnull, 0);
          ::dup2(devnull, 1);
          ::dup2(devnull, 2);
        }
        char* const args[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(folder.c_str()), nullptr};
        ::execv(opener.c_str(), args);
        ::_exit(127);
      }
      if (opener_pid > 0) {
        // xdg-open waits for some file managers; one still running after this is showing it.
        for (int i = 0; i < 100; ++i) {
          int raw = 0;
          const pid_t got = ::waitpid(opener_pid, &raw, WNOHANG);
          if (got == opener_pid) {
            const int status = decode_status(raw);
            (void)!::write(report[1], &status, sizeof status);
            break;
          }
          if (got < 0) break;
          // 50 ms a tick, 100 ticks at most: about 5 seconds of watching.
          const struct timespec tick {0, 50'000'000};
          ::nanosleep(&tick, nullptr);
        }
      }
      ::_exit(0);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  ::waitpid(pid, nullptr, 0);
  // Non-blocking is what keeps poll() from waiting. Assigning a fresh FolderOpening closes the
  // descriptor of an earlier watch before the new one is stored.
  if (watch) {
    ::fcntl(report[0], F_SETFL, O_NONBLOCK);
    *watch = FolderOpening();
    watch->fd_ = report[0];
    watch->folder_ = folder;
  } else {
    ::close(report[0]);
  }
  // True says only that the launch was set up; a failure of xdg-open itself shows up through
  // `watch`.
  return true;
}

}  // namespace vantorel::scene
