#include "scene/whole_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>

namespace vantorel::scene {

namespace fs = std::filesystem;

namespace {

std::string errno_text() { return std::strerror(errno); }

// Flushes what the kernel holds of `file` to the disk (a full disk can show only here).
bool sync_file(const std::string& file, int flags) {
  const int fd = ::open(file.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
  ::close(fd);
  return ok;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

bool write_file_whole(const std::string& path, const FileWriter& write, std::string& error) {
  std::error_code ec;
  const fs::file_status st = fs::status(path, ec);
  if (st.type() != fs::file_type::not_found && st.type() != fs::file_type::regular && !ec) {
    if (st.type() == fs::file_type::directory) {
      error = "cannot write " + path + " (it is a folder)";
      return false;
    }
    if (st.type() == fs::file_type::fifo) {
      // Opening a pipe nobody reads would wait for ever (and a stop signal with it).
      const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0) {
        error = "cannot write " + path + " (" + (errno == ENXIO ? std::string("nobody reads the pipe") : errno_text()) + ")";
        return false;
      }
      ::close(fd);
    }
    return write(path, error);
  }
  // The link's target is what gets replaced, not the link.
  std::string target = path;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    const fs::path real = fs::weakly_canonical(path, ec);
    if (!ec) target = real.string();
  }
  // A name of our own beside it, made with the usual permissions (O_EXCL: never someone else's).
  std::random_device random;
  std::string temp;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    temp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(random());
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot write " + path + " (" + errno_text() + ")";
    return false;
  }
  ::close(fd);
  struct Remove {
    const std::string& file;
    bool keep = false;
    ~Remove() {
      std::error_code gone;
      if (!keep) fs::remove(file, gone);
    }
  } remove{temp};
  if (!write(temp, error)) {
    replace_all(error, temp, path);
    return false;
  }
  if (!sync_file(temp, O_RDONLY)) {
    error = "cannot write " + path + " (" + errno_text() + ")";
    return false;
  }
  fs::rename(temp, target, ec);
  if (ec) {
    error = "cannot write " + path + " (" + ec.message() + ")";
    return false;
  }
  remove.keep = true;
  // The rename itself reaches the disk with the folder.
  const fs::path folder = fs::path(target).parent_path();
  sync_file(folder.empty() ? "." : folder.string(), O_RDONLY | O_DIRECTORY);
  return true;
}

}  // namespace vantorel::scene
