#pragma once
// A work folder that says whose it is, so that what a killed run leaves behind can be removed
// by the next start and nothing else ever is. The folder is locked (flock) by the process that
// made it for as long as it lives, and only then marked as ours; the lock goes with the process,
// however it ends. A folder that is marked and not locked was left by a run that died: the
// sweep removes it, with the files outside it that the run noted (a movie's .part) if they are
// still the very files it made (the same device, inode and time of birth). An unmarked folder
// that mkdtemp made and that is still empty (its run was killed before it could mark it) is
// removed too; a locked folder, an unmarked one with anything in it, and folders of another
// name are left alone.
#include <string>
#include <sys/types.h>
#include <vector>

namespace vantorel::scene {

class ClaimedFolder {
 public:
  // The mark inside the folder: not a file of the run's work (copies of a folder leave it out).
  static constexpr const char* kMark = ".vantorel-owner";

  ClaimedFolder() = default;
  // Removes the folder and the noted files, then lets the lock go.
  ~ClaimedFolder();
  ClaimedFolder(const ClaimedFolder&) = delete;
  ClaimedFolder& operator=(const ClaimedFolder&) = delete;

  // Makes <parent>/<prefix>XXXXXX (parent made when missing), locked and marked. False with a
  // message naming the folder.
  bool make(const std::string& parent, const std::string& prefix, std::string& error);
  // Notes `file` (made by this run, outside the folder) as this run's: the sweep removes it if
  // the run dies while it is still that file. False with a message when it cannot be noted.
  bool note_file(const std::string& file, std::string& error);
  const std::string& path() const { return path_; }
  // The open file that holds the lock: a child process that keeps it open (it is not closed on
  // exec where it is handed on) shares the lock, so the folder stays claimed while either lives.
  int lock_fd() const { return lock_fd_; }

 private:
  std::string path_;
  int lock_fd_ = -1;
  std::vector<std::string> noted_;  // each line of the mark that notes a file
};

// Removes every <parent>/<prefix>* folder left by a run that died (marked, or empty, and not
// locked) with the files it noted; returns the paths removed, for the log. Never follows a link.
std::vector<std::string> sweep_dead_folders(const std::string& parent, const std::string& prefix);

}  // namespace vantorel::scene
