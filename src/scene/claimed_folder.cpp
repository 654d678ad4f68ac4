#include "scene/claimed_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vantorel::scene {

namespace fs = std::filesystem;

namespace {

// Which file a path names now: its device, inode and time of birth (0 where the file system
// keeps none). An inode number is given again once its file is gone; the birth time is not.
struct Identity {
  unsigned long long dev = 0, ino = 0, born_s = 0, born_ns = 0;
  bool operator==(const Identity&) const = default;
};

bool identity_of(const std::string& path, Identity& id) {
  struct statx st {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0 || !S_ISREG(st.stx_mode))
    return false;
  id.dev = (static_cast<unsigned long long>(st.stx_dev_major) << 32) | st.stx_dev_minor;
  id.ino = st.stx_ino;
  if (st.stx_mask & STATX_BTIME) {
    id.born_s = static_cast<unsigned long long>(st.stx_btime.tv_sec);
    id.born_ns = st.stx_btime.tv_nsec;
  }
  return true;
}

// One noted file a line: "<dev> <ino> <born s> <born ns> <length of the path> <path>", so any
// path reads back.
std::string noted_line(const Identity& id, const std::string& path) {
  return std::to_string(id.dev) + " " + std::to_string(id.ino) + " " + std::to_string(id.born_s) + " " +
         std::to_string(id.born_ns) + " " + std::to_string(path.size()) + " " + path + "\n";
}

// Removes the files that `lines` (of a mark) note, each only while it is still the file noted.
void remove_noted(std::istream& in) {
  for (;;) {
    Identity id;
    std::size_t length = 0;
    if (!(in >> id.dev >> id.ino >> id.born_s >> id.born_ns >> length) || in.get() != ' ' || length > 4096) return;
    std::string path(length, '\0');
    if (!in.read(path.data(), std::streamsize(length)) || in.get() != '\n') return;
    Identity now;
    if (identity_of(path, now) && now == id) ::unlink(path.c_str());
  }
}

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += std::size_t(n);
  }
  return true;
}

}  // namespace

ClaimedFolder::~ClaimedFolder() {
  if (path_.empty()) return;
  std::string lines;
  for (const std::string& n : noted_) lines += n;
  std::istringstream in(lines);
  remove_noted(in);
  std::error_code ec;
  // Still locked while it goes: a sweep meanwhile leaves it to us.
  fs::remove_all(path_, ec);
  if (lock_fd_ >= 0) ::close(lock_fd_);
}

bool ClaimedFolder::make(const std::string& parent, const std::string& prefix, std::string& error) {
  std::error_code ec;
  fs::create_directories(parent, ec);
  // A sweep can take a folder that is still empty and unlocked, between its making and its
  // lock: then the next name is tried.
  for (int attempt = 0; attempt < 5; ++attempt) {
    std::string pattern = (fs::path(parent) / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
      error = "cannot make a work folder in " + parent + ": " + std::strerror(errno);
      return false;
    }
    // Locked before it is marked: a sweep that finds the mark without the lock knows the owner
    // is gone. A sweep that locks it first sees no mark and leaves it or, still empty, removes
    // it; the lock below waits for it.
    const int fd = ::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
      if (fd >= 0) ::close(fd);
      if (errno == ENOENT) continue;
      error = "cannot lock the work folder " + pattern + ": " + std::strerror(errno);
      fs::remove_all(pattern, ec);
      return false;
    }
    const std::string mark = (fs::path(pattern) / kMark).string();
    const int m = ::open(mark.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const int why = errno;
    const bool marked = m >= 0 && write_all(m, "vantorel " + std::to_string(::getpid()) + "\n");
    if (m >= 0) ::close(m);
    if (!marked) {
      ::close(fd);
      if (m < 0 && why == ENOENT) continue;
      error = "cannot mark the work folder " + pattern + ": " + std::strerror(m < 0 ? why : errno);
      fs::remove_all(pattern, ec);
      return false;
    }
    path_ = pattern;
    lock_fd_ = fd;
    return true;
  }
  error = "cannot keep a work folder in " + parent + ": another program removes them";
  return false;
}

bool ClaimedFolder::note_file(const std::string& file, std::string& error) {
  std::error_code ec;
  const std::string full = fs::absolute(file, ec).string();
  Identity id;
  if (!identity_of(full, id)) {
    error = "cannot note " + full + ": it is not a file";
    return false;
  }
  const std::string line = noted_line(id, full);
  const int m = ::open((fs::path(path_) / kMark).c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  const bool ok = m >= 0 && write_all(m, line);
  if (m >= 0) ::close(m);
  if (!ok) {
    error = "cannot note " + full + " in " + path_ + ": " + std::strerror(errno);
    return false;
  }
  noted_.push_back(line);
  return true;
}

std::vector<std::string> sweep_dead_folders(const std::string& parent, const std::string& prefix) {
  std::vector<std::string> removed;
  std::error_code ec;
  for (auto it = fs::directory_iterator(parent, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string folder = it->path().string();
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    // Locked: its run is alive. Not marked: not one of ours, or one whose run is just making it
    // (or was killed doing so).
    const std::string mark = (fs::path(folder) / ClaimedFolder::kMark).string();
    struct stat ms {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      if (::lstat(mark.c_str(), &ms) == 0 && S_ISREG(ms.st_mode)) {
        std::ifstream in(mark, std::ios::binary);
        std::string head;
        std::getline(in, head);  // "vantorel <pid>"
        remove_noted(in);
        std::error_code rm;
        fs::remove_all(folder, rm);
        if (!rm) removed.push_back(folder);
      } else if (name.size() == prefix.size() + 6 && ::rmdir(folder.c_str()) == 0) {
        // Made by mkdtemp and still empty: a run killed before it could mark it. Only an empty
        // folder can be removed so: nothing of anyone's goes with it.
        removed.push_back(folder);
      }
    }
    ::close(fd);
  }
  return removed;
}

}  // namespace vantorel::scene
