#pragma once
// Running the programs under test as real processes: in a working folder of the test's choice,
// with their output in files, and stopped by signals as a shell would.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace vantorel::testing {

inline std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// What else a started program gets: files open under descriptor numbers of the test's choice,
// and a largest file it may write (past it a write fails with EFBIG, as on a full disk).
struct Surroundings {
  std::vector<std::pair<int, std::filesystem::path>> open_files;  // opened for reading and writing
  long max_file_bytes = 0;                                        // 0: no limit
};

class Process {
 public:
  // Starts `program args...` in `cwd` with standard output and error going to `out` and `err`.
  Process(const std::string& program, const std::vector<std::string>& args, const std::filesystem::path& cwd,
          const std::filesystem::path& out, const std::filesystem::path& err, const Surroundings& around = {}) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (around.max_file_bytes > 0 || !around.open_files.empty()) {
      start_forked(program, argv, cwd, out, err, around);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Process() {
    if (pid_ > 0 && status_ == kRunning) {
      ::kill(pid_, SIGKILL);
      int st = 0;
      ::waitpid(pid_, &st, 0);
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return pid_ > 0; }
  void signal(int sig) const {
    if (pid_ > 0) ::kill(pid_, sig);
  }
  // Waits until `ready` holds or the process ends; false after `limit` or when it ended.
  bool wait_for(const std::function<bool()>& ready, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (ready()) return true;
      if (poll_exit()) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // The exit status (128 + signal when a signal killed it), or -1 when it still runs after
  // `limit` (it is killed then).
  int wait_exit(std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!poll_exit()) {
      if (std::chrono::steady_clock::now() >= until) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return status_;
  }
  // True when it was killed by a signal rather than exiting.
  bool killed_by_signal() const { return killed_; }

 private:
  static constexpr int kRunning = -2;
  // fork and exec, for what posix_spawn cannot set up; only async-signal-safe calls in the child.
  void start_forked(const std::string& program, std::vector<char*>& argv, const std::filesystem::path& cwd,
                    const std::filesystem::path& out, const std::filesystem::path& err, const Surroundings& around) {
    const std::string cwd_text = cwd.string(), out_text = out.string(), err_text = err.string();
    std::vector<std::string> open_paths;
    for (const auto& [fd, path] : around.open_files) open_paths.push_back(path.string());
    pid_ = ::fork();
    if (pid_ != 0) return;
    auto put = [](int fd, const char* path, int flags) {
      const int got = ::open(path, flags, 0644);
      if (got < 0) ::_exit(127);
      if (got != fd) {
        ::dup2(got, fd);
        ::close(got);
      }
    };
    put(0, "/dev/null", O_RDONLY);
    put(1, out_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    put(2, err_text.c_str(), O_WRONLY | O_CREAT | O_TRUNC);
    for (std::size_t i = 0; i < open_paths.size(); ++i) put(around.open_files[i].first, open_paths[i].c_str(), O_RDWR | O_CREAT);
    if (around.max_file_bytes > 0) {
      const rlimit limit{rlim_t(around.max_file_bytes), rlim_t(around.max_file_bytes)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails, as on a full disk
    }
    if (::chdir(cwd_text.c_str()) != 0) ::_exit(127);
    ::execve(program.c_str(), argv.data(), environ);
    ::_exit(127);
  }
  bool poll_exit() {
    if (status_ != kRunning) return true;
    if (pid_ <= 0) {
      status_ = -1;
      return true;
    }
    int st = 0;
    if (::waitpid(pid_, &st, WNOHANG) != pid_) return false;
    killed_ = WIFSIGNALED(st);
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return true;
  }

  pid_t pid_ = -1;
  int status_ = kRunning;
  bool killed_ = false;
};

}  // namespace vantorel::testing
