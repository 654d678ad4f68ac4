// SIGINT and SIGTERM end a render, a headless script and the window within a step, with the
// shell's exit status (128 + the signal), and a render leaves no half-written movie behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "process.h"

namespace {

namespace fs = std::filesystem;
using vantorel::testing::Process;
using vantorel::testing::read_text;
using namespace std::chrono_literals;

class Signals : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vantorel-signals-" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
};

struct Stop {
  int sig;
  int status;
  const char* name;
};
constexpr Stop kStops[] = {{SIGINT, 130, "SIGINT"}, {SIGTERM, 143, "SIGTERM"}};

TEST_F(Signals, RenderStopsAndLeavesNoBrokenMovie) {
  for (const Stop& s : kStops) {
    SCOPED_TRACE(s.name);
    // A movie from an earlier render stays as it was.
    std::ofstream(dir / "movie.mp4") << "the movie of yesterday";
    // The longest demo: 88 frames, minutes of video.
    Process p(VANTOREL_BIN, {"render", "--demo", "--frames", "88", "--resolution", "320x180", "--out", "movie.mp4",
                             "--data-dir", "data"},
              dir, dir / "out.txt", dir / "err.txt");
    ASSERT_TRUE(p.started());
    // Once the player runs, the movie is being written.
    ASSERT_TRUE(p.wait_for([&] { return read_text(dir / "err.txt").find("frame 2/88") != std::string::npos; }, 120s))
        << read_text(dir / "err.txt");
    EXPECT_TRUE(fs::exists(dir / "movie.mp4.part"));
    p.signal(s.sig);
    EXPECT_EQ(p.wait_exit(60s), s.status) << read_text(dir / "err.txt");
    EXPECT_FALSE(p.killed_by_signal());
    EXPECT_NE(read_text(dir / "err.txt").find(std::string("stopped by ") + s.name + "; no movie was written"),
              std::string::npos)
        << read_text(dir / "err.txt");
    EXPECT_FALSE(fs::exists(dir / "movie.mp4.part"));
    EXPECT_EQ(read_text(dir / "movie.mp4"), "the movie of yesterday");
  }
}

TEST_F(Signals, HeadlessScriptStopsInItsWait) {
  for (const Stop& s : kStops) {
    SCOPED_TRACE(s.name);
    fs::remove(dir / "ready.json");
    // More than a day of engine time: only the signal ends it.
    std::ofstream(dir / "s.txt") << "frames 1\ndump ready.json\nwait 100000\ndump after.json\n";
    Process p(VANTOREL_BIN, {"--headless", "--script", "s.txt", "--data-dir", "data"}, dir, dir / "out.txt",
              dir / "err.txt");
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for([&] { return fs::exists(dir / "ready.json"); }, 60s)) << read_text(dir / "err.txt");
    p.signal(s.sig);
    EXPECT_EQ(p.wait_exit(60s), s.status) << read_text(dir / "err.txt");
    EXPECT_FALSE(p.killed_by_signal());
    EXPECT_EQ(read_text(dir / "err.txt"), std::string("vantorel: stopped by ") + s.name + "\n");
    EXPECT_FALSE(fs::exists(dir / "after.json")) << "the lines after the stop do not run";
  }
}

TEST_F(Signals, WindowClosesAsIfClosedByHand) {
  // The tests run with SDL's dummy video driver, so the window opens without a display.
  for (const Stop& s : kStops) {
    SCOPED_TRACE(s.name);
    fs::remove_all(dir / "data");
    Process p(VANTOREL_BIN, {"--data-dir", "data"}, dir, dir / "out.txt", dir / "err.txt");
    ASSERT_TRUE(p.started());
    // The store is opened just before the first scene loads.
    ASSERT_TRUE(p.wait_for([&] { return fs::exists(dir / "data" / "preferences.sqlite"); }, 60s))
        << read_text(dir / "err.txt");
    p.signal(s.sig);
    EXPECT_EQ(p.wait_exit(60s), s.status) << read_text(dir / "err.txt");
    EXPECT_FALSE(p.killed_by_signal());
    EXPECT_NE(read_text(dir / "err.txt").find(std::string("vantorel: stopped by ") + s.name), std::string::npos)
        << read_text(dir / "err.txt");
  }
}

}  // namespace
