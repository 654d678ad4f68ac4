#pragma once
// A program run beside the app (the export's `vantorel render`), and opening a folder in the
// desktop's file manager. Programs are started from an argument list, never through a shell, so
// no file name can become a command.
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace vantorel::scene {

class ChildProcess {
 public:
  ChildProcess() = default;
  // Stops a child that still runs (see stop()).
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Runs argv[0] (a path, or a name looked up in PATH) with these arguments and extra
  // environment entries; its stdout and stderr come back through read_output(). It ends with
  // this process if this process dies. `shared_fd` (if not -1) stays open in it under the same
  // number, sharing what it holds (a lock). False with a message when it cannot start.
  bool start(const std::vector<std::string>& argv, const std::vector<std::pair<std::string, std::string>>& env,
             std::string& error, int shared_fd = -1);
  // What it wrote since the last call; never blocks.
  std::string read_output();
  // False once it has ended (and was reaped).
  bool running();
  // After it ended: its exit code, or 128 + the signal that ended it.
  int exit_status() const { return status_; }
  // Asks it to stop (SIGTERM); it still ends in its own time.
  void terminate();
  // Waits up to `seconds` for it to end, then kills it. Returns its exit status.
  int stop(double seconds = 5);
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  int status_ = -1;
};

// The path of the running program (/proc/self/exe).
std::string own_program_path();
// What became of a folder handed to the file manager: xdg-open runs detached, and a watcher
// reports its exit status if it ends within a few seconds (where no file manager answers it
// ends at once with an error). One that keeps running is taken as the folder shown.
class FolderOpening {
 public:
  FolderOpening() = default;
  ~FolderOpening();
  FolderOpening(FolderOpening&& other) noexcept;
  FolderOpening& operator=(FolderOpening&& other) noexcept;
  FolderOpening(const FolderOpening&) = delete;
  FolderOpening& operator=(const FolderOpening&) = delete;

  // Never blocks. The opener's exit status once it ended while watched (0: it worked); none
  // while it still runs, after it outlived the watch, or when nothing was opened.
  std::optional<int> poll();
  // Whether an answer may still come.
  bool pending() const { return fd_ >= 0; }
  const std::string& folder() const { return folder_; }

 private:
  friend bool open_folder(const std::string&, std::string&, FolderOpening*);
  int fd_ = -1;
  std::string folder_;
};

// Opens `folder` in the file manager with xdg-open (no shell; nothing waits for it). False with
// a message when the folder or xdg-open is missing or cannot be started; `watch`, when given,
// later tells whether xdg-open itself failed.
bool open_folder(const std::string& folder, std::string& error, FolderOpening* watch = nullptr);

}  // namespace vantorel::scene
