// What a kill (SIGKILL, no chance to clean up) leaves: a slot saved before it comes back whole
// even when the store's log is damaged afterwards; an export's render ends with the app and
// removes its unfinished movie; and the next start removes what a killed export or render left,
// never a file of the user's that only looks like it.
#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "process.h"

namespace {

namespace fs = std::filesystem;
using vantorel::testing::Process;
using vantorel::testing::read_text;
using namespace std::chrono_literals;

class Kills : public ::testing::Test {
 protected:
  fs::path dir, tmp;
  std::string old_tmpdir;
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vantorel-kills-" + std::to_string(rd()));
    tmp = dir / "tmp";
    fs::create_directories(tmp);
    // The programs' temporary folder is the test's own: no other test's start sweeps it.
    if (const char* t = std::getenv("TMPDIR")) old_tmpdir = t;
    ::setenv("TMPDIR", tmp.c_str(), 1);
  }
  void TearDown() override {
    if (old_tmpdir.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", old_tmpdir.c_str(), 1);
    fs::remove_all(dir);
  }
  std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Whether a live program holds the work folder's lock.
  static bool claimed(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
  }
  bool any_part(const fs::path& folder) {
    for (auto& n : names_in(folder))
      if (n.size() > 5 && n.compare(n.size() - 5, 5, ".part") == 0) return true;
    return false;
  }
  void write_script(const fs::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file);
    for (auto& l : lines) out << l << "\n";
  }
  // A start of the app on the same data folder, with a short script; 0 when it ran.
  int start_again(const std::vector<std::string>& lines) {
    write_script(dir / "again.txt", lines);
    Process p(VANTOREL_BIN,
              {"--headless", "--script", (dir / "again.txt").string(), "--data-dir", (dir / "data").string(), "--gallery",
               (dir / "gallery").string(), "--lang", "en", "--ad-seconds", "0"},
              dir, dir / "again-out.txt", dir / "again-err.txt");
    return p.wait_exit(120s);
  }
};

const std::vector<std::string> kMovie = {"wait 1",           "click StartBut", "frames 4",    "add 137 L", "add 146 R",
                                         "add 409 L",        "type Take this!", "key Return", "add 5 L",   "add 74 R",
                                         "click BgmBt",      "click BGMWin/Panel/BGMBt2", "click BGMWin/Panel/CloseBt"};
const std::vector<std::string> kSaveToSlot1 = {"click SaveButton", "click S1Bt1",          "click RewardWin/YesBt1", "frames 3",
                                               "click RewardWin/NoBt1", "click S1Bt1", "wait 0.6", "click SaveWin/NoBt1"};
const std::vector<std::string> kExport = {"click ExportButton", "click ExportWin/ExportRes3", "click ExportWin/ExportBt"};

std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The timeline columns and the music of a state dump ("" when it cannot be read).
std::string movie_of(const fs::path& dump_file) {
  const auto d = nlohmann::json::parse(read_text(dump_file), nullptr, false);
  if (d.is_discarded() || !d.contains("SelectBt") || !d.contains("CharPos")) return "";
  const auto& s = d["SelectBt"];
  const auto& c = d["CharPos"];
  return s["Num_Arr"].dump() + s["Cname_arr"].dump() + s["Input_Text_arr"].dump() + s["Chara_Pos_arr"].dump() +
         s["Sc_X_arr"].dump() + c["Lc_X_arr"].dump() + c["Rc_X_arr"].dump() + s["BgmNum"].dump();
}

// Saved, edited on, then killed while an export runs: the render goes with the app and takes
// its unfinished movie along. A bit flipped in each page of the store's log in turn: the next
// start loads the saved movie every time, and has removed the export's work folder.
TEST_F(Kills, ASavedSlotAndNoLeftoversAfterAKillDuringAnExport) {
  const fs::path gallery = dir / "gallery";
  write_script(dir / "s.txt", join({kMovie, {"dump " + (dir / "saved.json").string()}, kSaveToSlot1,
                                    {"wait 1.5", "add 6 L", "add 1 R", "dump " + (dir / "ready.json").string()}, kExport}));
  Process p(VANTOREL_BIN,
            {"--headless", "--script", (dir / "s.txt").string(), "--data-dir", (dir / "data").string(), "--gallery",
             gallery.string(), "--lang", "en", "--ad-seconds", "0"},
            dir, dir / "out.txt", dir / "err.txt");
  ASSERT_TRUE(p.wait_for([&] { return any_part(gallery); }, 120s)) << read_text(dir / "err.txt");
  p.signal(SIGKILL);
  EXPECT_EQ(p.wait_exit(60s), 128 + SIGKILL);
  EXPECT_TRUE(fs::exists(dir / "ready.json")) << "the edits after the save ran";
  // The render notices the app's end, removes its unfinished movie itself and ends.
  fs::path work;
  for (auto& n : names_in(dir / "data"))
    if (n.rfind("export-", 0) == 0) work = dir / "data" / n;
  ASSERT_FALSE(work.empty()) << "the app had no chance to remove its work folder";
  const auto until = std::chrono::steady_clock::now() + 60s;
  while (claimed(work) && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(claimed(work)) << "the render has ended";
  EXPECT_EQ(names_in(gallery), std::vector<std::string>{}) << "no movie and no .part";
  EXPECT_EQ(names_in(tmp), std::vector<std::string>{}) << "the render's work folder went with it";

  const std::string store = (dir / "data" / "preferences.sqlite").string();
  const std::string main = read_text(store), wal = read_text(store + "-wal");
  const std::size_t page = 24 + 4096, frames = wal.size() > 32 ? (wal.size() - 32) / page : 0;
  ASSERT_GT(frames, 0u) << "the edits after the save are in the log";
  const std::string want = movie_of(dir / "saved.json");
  ASSERT_NE(want, "");
  // The first page of the log, one in the middle and the last.
  for (std::size_t frame : {std::size_t(0), frames / 2, frames - 1}) {
    SCOPED_TRACE("log page " + std::to_string(frame + 1) + " of " + std::to_string(frames));
    for (auto& n : names_in(dir / "data"))
      if (n.rfind("preferences.sqlite", 0) == 0) fs::remove(dir / "data" / n);
    std::ofstream(store, std::ios::binary) << main;
    std::string damaged = wal;
    damaged[32 + frame * page + 24 + 2000] ^= 0x04;
    std::ofstream(store + "-wal", std::ios::binary) << damaged;
    fs::remove(dir / "loaded.json");
    ASSERT_EQ(start_again({"frames 2", "click StartBut", "frames 4", "click LoadButton", "click LoadWin/YesBt1", "frames 3",
                           "dump " + (dir / "loaded.json").string()}),
              0)
        << read_text(dir / "again-err.txt");
    EXPECT_EQ(movie_of(dir / "loaded.json"), want);
    std::vector<std::string> left;
    for (auto& n : names_in(dir / "data"))
      if (n.rfind("export-", 0) == 0) left.push_back(n);
    EXPECT_EQ(left, std::vector<std::string>{}) << "the next start removed the export's work folder";
  }
}

// A render killed while it writes leaves its .part and work folder; the next start (of a render
// here, of the app as well) removes both, and leaves the user's look-alikes: an unmarked folder
// of the same pattern, a .part of another name, and a file that took the .part's name since.
TEST_F(Kills, TheNextStartRemovesWhatAKilledRenderLeft) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool replace_part;  // the user put a file of their own under the .part's name
    bool app_next;      // the next start is the app's rather than a render's
  } cases[] = {
      {"one piece", {"--jobs", "1"}, false, false},
      {"three pieces", {"--jobs", "3"}, false, true},
      {"a GIF", {"--format", "gif", "--resolution", "640x360"}, false, false},
      {"a file of the user's under the .part's name", {"--jobs", "1"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(tmp);
    fs::remove_all(dir / "out");
    fs::create_directories(tmp);
    fs::create_directories(dir / "out");
    fs::create_directories(tmp / "vantorel-render-mine");
    std::ofstream(tmp / "vantorel-render-mine" / "notes.txt") << "mine";
    std::ofstream(dir / "out" / "other.mp4.part") << "mine";
    std::vector<std::string> args = {"render", "--demo", "--frames", "88", "--resolution", "1920x1080", "--out",
                                     (dir / "out" / "movie.mp4").string(), "--data-dir", (dir / "data").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    {
      Process p(VANTOREL_BIN, args, dir, dir / "out.txt", dir / "err.txt");
      ASSERT_TRUE(p.wait_for([&] { return read_text(dir / "err.txt").find("frame 2/88") != std::string::npos; }, 120s))
          << read_text(dir / "err.txt");
      p.signal(SIGKILL);
      EXPECT_EQ(p.wait_exit(60s), 128 + SIGKILL);
    }
    // Its pieces end with it; they may take a moment to go (seconds in a sanitizer build), and
    // while one lives the work folder is rightly kept.
    for (auto until = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < until;) {
      bool held = false;
      for (auto& n : names_in(tmp))
        if (n != "vantorel-render-mine" && claimed(tmp / n)) held = true;
      if (!held) break;
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(fs::exists(dir / "out" / "movie.mp4.part"));
    EXPECT_EQ(names_in(tmp).size(), 2u) << "its work folder is left";
    if (c.replace_part) {
      std::ofstream(dir / "out" / "mine.tmp") << "mine";
      fs::rename(dir / "out" / "mine.tmp", dir / "out" / "movie.mp4.part");
    }
    if (c.app_next) {
      ASSERT_EQ(start_again({"frames 2"}), 0) << read_text(dir / "again-err.txt");
    } else {
      Process next(VANTOREL_BIN, {"render", "--demo", "--frames", "1", "--resolution", "320x180", "--out",
                                  (dir / "next.mp4").string(), "--data-dir", (dir / "data").string()},
                   dir, dir / "out.txt", dir / "err.txt");
      ASSERT_EQ(next.wait_exit(120s), 0) << read_text(dir / "err.txt");
    }
    EXPECT_EQ(names_in(tmp), std::vector<std::string>{"vantorel-render-mine"});
    EXPECT_EQ(read_text(tmp / "vantorel-render-mine" / "notes.txt"), "mine");
    EXPECT_EQ(read_text(dir / "out" / "other.mp4.part"), "mine");
    if (c.replace_part) {
      EXPECT_EQ(read_text(dir / "out" / "movie.mp4.part"), "mine");
    } else {
      EXPECT_FALSE(fs::exists(dir / "out" / "movie.mp4.part"));
    }
  }
}

// A render whose reader goes away (the end of its output pipe closed) stops as for a stop
// signal and removes its unfinished movie, instead of dying of SIGPIPE with it left behind.
TEST_F(Kills, ARenderWhoseReaderIsGoneStopsAndCleansUp) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const std::string out = (dir / "movie.mp4").string(), data = (dir / "data").string();
  std::vector<std::string> all = {VANTOREL_BIN, "render", "--demo", "--frames", "88", "--resolution", "1280x720",
                                  "--jobs", "1", "--out", out, "--data-dir", data};
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, VANTOREL_BIN, &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  std::string seen;
  char buf[512];
  while (seen.find("frame 2/88") == std::string::npos) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    ASSERT_GT(n, 0) << seen;
    seen.append(buf, std::size_t(n));
  }
  ASSERT_TRUE(fs::exists(out + ".part"));
  ::close(fds[0]);
  int st = 0;
  ASSERT_EQ(::waitpid(pid, &st, 0), pid);
  EXPECT_TRUE(WIFEXITED(st)) << "ended by signal " << (WIFSIGNALED(st) ? WTERMSIG(st) : 0);
  EXPECT_EQ(WIFEXITED(st) ? WEXITSTATUS(st) : -1, 128 + SIGPIPE);
  EXPECT_FALSE(fs::exists(out + ".part"));
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(names_in(tmp), std::vector<std::string>{});
}

}  // namespace

namespace {

// A child gets its parent's death signal once for every thread of the dying parent it is handed
// on to: a render that the app started hears SIGTERM more than once, and still cleans up.
TEST_F(Kills, ARenderToldToStopTwiceStillCleansUp) {
  const std::string out = (dir / "movie.mp4").string();
  Process p(VANTOREL_BIN, {"render", "--demo", "--frames", "88", "--resolution", "1280x720", "--jobs", "3", "--out", out,
                           "--data-dir", (dir / "data").string()},
            dir, dir / "out.txt", dir / "err.txt");
  ASSERT_TRUE(p.wait_for([&] { return read_text(dir / "err.txt").find("frame 2/88") != std::string::npos; }, 120s))
      << read_text(dir / "err.txt");
  p.signal(SIGTERM);
  // Once it is winding down (its pieces say they were stopped), the signal comes again.
  auto a_piece_stopped = [&] {
    for (auto& d : names_in(tmp))
      for (int k = 1; k <= 3; ++k)
        if (read_text(tmp / d / ("piece-" + std::to_string(k) + ".log")).find("stopped by SIGTERM") != std::string::npos)
          return true;
    return false;
  };
  EXPECT_TRUE(p.wait_for(a_piece_stopped, 60s));
  p.signal(SIGTERM);
  EXPECT_EQ(p.wait_exit(60s), 143) << read_text(dir / "err.txt");
  EXPECT_FALSE(p.killed_by_signal());
  EXPECT_FALSE(fs::exists(out + ".part"));
  EXPECT_EQ(names_in(tmp), std::vector<std::string>{});
}

}  // namespace
