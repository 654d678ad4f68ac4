// Work folders that say whose they are: the sweep removes a folder only when its run is gone,
// with the files that run noted while they are still the files it made, and nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "scene/claimed_folder.h"

namespace vantorel::scene {
namespace {

namespace fs = std::filesystem;

class ClaimedFolders : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vantorel-claims-" + std::to_string(rd()));
    fs::create_directories(dir / "out");
  }
  void TearDown() override { fs::remove_all(dir); }

  // A run in a process of its own that makes a folder, notes `noted` (made first) and dies
  // without cleaning up, as a killed one does. The folder's path.
  std::string dead_run(const fs::path& noted) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      auto* folder = new ClaimedFolder;  // never destroyed: the process dies with it
      std::string error;
      std::ofstream(noted) << "half a movie";
      if (!folder->make(dir.string(), "run-", error) || !folder->note_file(noted.string(), error)) ::_exit(1);
      [[maybe_unused]] auto n = ::write(fds[1], folder->path().data(), folder->path().size());
      ::_exit(0);
    }
    ::close(fds[1]);
    std::string path;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) path.append(buf, std::size_t(n));
    ::close(fds[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    return path;
  }
};

TEST_F(ClaimedFolders, ADeadRunsFolderGoesWithTheFileItNoted) {
  const fs::path part = dir / "out" / "movie.mp4.part";
  const std::string folder = dead_run(part);
  ASSERT_TRUE(fs::is_directory(folder));
  ASSERT_TRUE(fs::exists(part));
  EXPECT_EQ(sweep_dead_folders(dir.string(), "run-"), std::vector<std::string>{folder});
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(fs::exists(part));
}

TEST_F(ClaimedFolders, ALiveRunsFolderStaysAndGoesWithItsOwner) {
  const fs::path part = dir / "out" / "movie.mp4.part";
  std::string path;
  {
    ClaimedFolder folder;
    std::string error;
    ASSERT_TRUE(folder.make(dir.string(), "run-", error)) << error;
    std::ofstream(part) << "half a movie";
    ASSERT_TRUE(folder.note_file(part.string(), error)) << error;
    path = folder.path();
    EXPECT_EQ(sweep_dead_folders(dir.string(), "run-"), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_TRUE(fs::exists(part));
  }
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(fs::exists(part));
}

// A run killed between making its folder and marking it leaves an empty folder: it goes. An
// unmarked folder with anything in it stays.
TEST_F(ClaimedFolders, AnEmptyFolderOfThePatternGoes) {
  fs::create_directories(dir / "run-A1b2C3");
  fs::create_directories(dir / "run-D4e5F6" / "inside");
  EXPECT_EQ(sweep_dead_folders(dir.string(), "run-"), std::vector<std::string>{(dir / "run-A1b2C3").string()});
  EXPECT_FALSE(fs::exists(dir / "run-A1b2C3"));
  EXPECT_TRUE(fs::exists(dir / "run-D4e5F6" / "inside"));
}

// What only looks like a dead run's: a folder of the pattern without the mark, a file of
// another folder's pattern, and a file put under a noted name after the run died.
TEST_F(ClaimedFolders, LookAlikesStay) {
  fs::create_directories(dir / "run-mine");
  std::ofstream(dir / "run-mine" / "notes.txt") << "mine";
  std::ofstream(dir / "run-file") << "mine";
  const fs::path part = dir / "out" / "movie.mp4.part";
  const std::string folder = dead_run(part);
  // Put there as a program does it, written aside and renamed into place.
  std::ofstream(dir / "out" / "mine.tmp") << "mine";
  fs::rename(dir / "out" / "mine.tmp", part);
  EXPECT_EQ(sweep_dead_folders(dir.string(), "run-"), std::vector<std::string>{folder});
  std::ifstream in(part);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine") << "a file the run did not make";
  EXPECT_TRUE(fs::exists(dir / "run-mine" / "notes.txt"));
  EXPECT_TRUE(fs::exists(dir / "run-file"));
}

}  // namespace
}  // namespace vantorel::scene
