// The vantorel binary end to end: automation scripts, flags and the catalogue dump.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "process.h"

namespace {

namespace fs = std::filesystem;

// Starts the built program through a shell, once per check, and judges it from outside by its exit
// status, its stdout, its stderr and the files it writes. Each test gets a random temp folder,
// which holds its script, data folder, error log and screenshot and is removed afterwards. A
// script test passes text to `headless`, which writes it to disk and returns the flags to give to
// `run`; what came out is then parsed as JSON or searched for a message. Status -1 means that no
// exit status was obtained.
struct RunResult {
  int status = -1;
  std::string out;
};

// Runs the binary with `args`; stdout is captured, stderr goes to `err_file` when given.
RunResult run(const std::string& args, const std::string& err_file = "/dev/null") {
  // The shell splits `args` at spaces, so a path in it must hold none. Its `2>` empties `err_file`
  // at every run, so a later read sees the last run's errors alone.
  std::string cmd = std::string(VANTOREL_BIN) + " " + args + " 2>" + err_file;
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  std::size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  // The pipe is read to its end first: a child with more output than the pipe holds would block,
  // and waiting for it here would never finish.
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

class Binary : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("vantorel-e2e-" + std::to_string(rd()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string file(const std::string& n) const { return (dir / n).string(); }
  std::string script(const std::string& text) const {
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is handed out. Each call overwrites the previous script.
    std::ofstream(file("s.txt")) << text;
    return file("s.txt");
  }
  // A file that can't be opened reads as an empty string, so the caller's own check has to catch
  // it.
  std::string read(const std::string& n) const {
    std::ifstream in(file(n));
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string headless(const std::string& s) const {
    return "--headless --scene Demo --data-dir " + file("data") + " --script " + script(s);
  }
};

TEST_F(Binary, ScriptPressesTypesDumpsAndScreenshots) {
  RunResult r = run(headless("# a comment\nframes 3\nclick CountBt\nclick CountBt\nclick Pick3Bt\nclick SpeechInput\ntype 日本語です\n"
                       "key Return\n"
                       "wait 0.5\nexpect-scene Demo\ndump -\nscreenshot " + file("shot.png") + "\n"),
              file("err.txt"));
  ASSERT_EQ(r.status, 0) << read("err.txt");
  // `dump -` writes to stdout, and parsing throws on any other text there, so this also checks
  // that the rest of the script prints nothing to it.
  auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["scene"], "Demo");
  ASSERT_TRUE(j["objects"].is_array());
  bool found = false;
  for (auto& o : j["objects"])
    if (o["name"] == "DemoManager") {
      found = true;
      EXPECT_EQ(o["components"]["DemoSc"]["count"], 2);
      EXPECT_EQ(o["components"]["DemoSc"]["picked"], 3);
      EXPECT_EQ(o["components"]["DemoSc"]["said"], "日本語です");
    }
  // Without this, a dump lacking the object would skip the three checks above and pass.
  EXPECT_TRUE(found);
  // A PNG of 1280 x 720: the size sits in the IHDR chunk.
  std::string png = read("shot.png");
  // The height ends at byte 23, so every index read below is in range.
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // Bytes go through `uint8_t` because plain `char` may be signed: 720 is 2 * 256 + 208, and 208
  // would turn negative and spoil the sum. 1280 is 5 * 256 + 0.
  auto be32 = [&](std::size_t at) {
    return (unsigned(std::uint8_t(png[at])) << 24) | (unsigned(std::uint8_t(png[at + 1])) << 16) |
           (unsigned(std::uint8_t(png[at + 2])) << 8) | unsigned(std::uint8_t(png[at + 3]));
  };
  EXPECT_EQ(be32(16), 1280u);
  EXPECT_EQ(be32(20), 720u);
}

TEST_F(Binary, BadScriptLinesFailWithTheirLineNumber) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"frames 2\nfly away\n", "s.txt:2: unknown command \"fly\""},
      {"frames x\n", "s.txt:1: frames needs a whole number"},
      {"\n\nclick NoSuchThing\n", "s.txt:3: no active object at \"NoSuchThing\""},
      {"click Title\n", "has no active control to press"},
      {"expect-scene Elsewhere\n", "expected scene \"Elsewhere\", but the loaded scene is \"Demo\""},
      // Numbers are plain, finite and in range.
      {"frames 1\nframes 99999999999999999999\n", "s.txt:2: frames needs a whole number of steps from 0 to 36288000"},
      {"frames -1\n", "s.txt:1: frames needs a whole number of steps"},
      {"frames 0x10\n", "s.txt:1: frames needs a whole number of steps"},
      {"wait 1e300\n", "s.txt:1: wait needs a number of seconds from 0 to 604800"},
      {"wait nan\n", "s.txt:1: wait needs a number of seconds"},
      {"wait inf\n", "s.txt:1: wait needs a number of seconds"},
      {"wait -0.5\n", "s.txt:1: wait needs a number of seconds"},
      {"add 99999999999999999999 L\n", "s.txt:1: add needs a catalogue row from 0 to 660"},
      {"frame -1\n", "s.txt:1: frame needs a frame index from 0 to 87"},
      {"drag CountBt 1e9 0\n", "s.txt:1: drag needs an object path and a move in canvas pixels"},
      // Plain decimals only: no exponent, and digits on both sides of a point.
      {"frames 1\nwait 1e2\n", "s.txt:2: wait needs a number of seconds from 0 to 604800, not \"1e2\""},
      {"wait 1E2\n", "s.txt:1: wait needs a number of seconds from 0 to 604800, not \"1E2\""},
      {"wait .5\n", "s.txt:1: wait needs a number of seconds from 0 to 604800, not \".5\""},
      {"wait 5.\n", "s.txt:1: wait needs a number of seconds from 0 to 604800, not \"5.\""},
      {"wait -0\n", "s.txt:1: wait needs a number of seconds from 0 to 604800, not \"-0\""},
      {"wait +1\n", "s.txt:1: wait needs a number of seconds from 0 to 604800, not \"+1\""},
      {"drag CountBt 1e2 0\n", "s.txt:1: drag needs an object path and a move in canvas pixels"},
      {"drag CountBt 0 -.5\n", "s.txt:1: drag needs an object path and a move in canvas pixels"},
      // Input a person could not give.
      {"type hello\n", "s.txt:1: no input field has focus to type into"},
      {"click SpeechInput\ntype \xC3\x28\n", "s.txt:2: the text to type is not valid UTF-8"},
      {"key ctrl+nothing\n", "s.txt:1: unknown key \"nothing\""},
      // Files that cannot be written.
      {"screenshot /dev/full\n", "s.txt:1: cannot save /dev/full"},
      {"dump /dev/full\n", "s.txt:1: cannot write /dev/full"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.script);
    RunResult r = run(headless(c.script), file("err.txt"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(read("err.txt").find(c.message), std::string::npos) << read("err.txt");
  }
}

// On a full disk (here: a limit on the size of the files it writes) a dump or a screenshot fails
// with its line number and leaves no cut-off file: an older file stays as it was, and no
// temporary file is left beside it.
TEST_F(Binary, WritesOnAFullDiskLeaveNoCutOffFile) {
  struct Case {
    const char* line;
    const char* file;
    const char* old;  // what the file held before, nullptr for none
    const char* message;
  } cases[] = {
      {"dump d.json", "d.json", "the old dump", "s.txt:2: cannot write d.json (File too large)"},
      {"dump d.json", "d.json", nullptr, "s.txt:2: cannot write d.json (File too large)"},
      {"screenshot s.png", "s.png", "the old picture", "s.txt:2: cannot save s.png"},
      {"screenshot s.png", "s.png", nullptr, "s.txt:2: cannot save s.png"},
  };
  // Room for the store (20 kB); not for the dump (27 kB) or the picture (66 kB).
  const vantorel::testing::Surroundings full_disk{{}, 24000};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + (c.old ? ", over an older file" : ""));
    fs::remove(file(c.file));
    if (c.old) std::ofstream(file(c.file)) << c.old;
    script(std::string("frames 3\n") + c.line + "\n");
    vantorel::testing::Process p(VANTOREL_BIN, {"--headless", "--scene", "Demo", "--data-dir", "data", "--script", "s.txt"}, dir,
                                 dir / "out.txt", dir / "err.txt", full_disk);
    ASSERT_TRUE(p.started());
    EXPECT_EQ(p.wait_exit(std::chrono::seconds(60)), 1);
    EXPECT_NE(read("err.txt").find(c.message), std::string::npos) << read("err.txt");
    if (c.old) {
      EXPECT_EQ(read(c.file), c.old);
    } else {
      EXPECT_FALSE(fs::exists(file(c.file)));
    }
    for (const auto& e : fs::directory_iterator(dir))
      EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  }
}

// A dump or a screenshot into a named pipe that nobody reads fails at once instead of waiting
// for a reader for ever (where a stop signal could not end it either).
TEST_F(Binary, APipeNobodyReadsIsNeverWaitedFor) {
  ASSERT_EQ(::mkfifo(file("nobody.fifo").c_str(), 0644), 0);
  for (const char* line : {"dump nobody.fifo", "screenshot nobody.fifo"}) {
    SCOPED_TRACE(line);
    script(std::string("frames 3\n") + line + "\n");
    vantorel::testing::Process p(VANTOREL_BIN, {"--headless", "--scene", "Demo", "--data-dir", "data", "--script", "s.txt"}, dir,
                                 dir / "out.txt", dir / "err.txt");
    ASSERT_TRUE(p.started());
    EXPECT_EQ(p.wait_exit(std::chrono::seconds(60)), 1);
    EXPECT_NE(read("err.txt").find("s.txt:2: cannot write nobody.fifo (nobody reads the pipe)"), std::string::npos)
        << read("err.txt");
  }
}

// A playback log that cannot be written (a full disk) stops the script in the line that played
// the movie, with exit status 1; before, the movie played on and the log was silently lost.
TEST_F(Binary, APlaybackLogOnAFullDiskFailsTheRun) {
  script("click StartBut\nframes 4\nadd 75 L\nwait 1\nclick PlayButton\nwait 3\nexpect-scene SelectMovie\n");
  RunResult r = run("--headless --data-dir " + file("data") + " --playback-log /dev/full --script " + file("s.txt"), file("err.txt"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(read("err.txt").find("s.txt:6: the playback log /dev/full cannot be written (No space left on device)"),
            std::string::npos)
      << read("err.txt");
}

TEST_F(Binary, FlagsAndCatalogueDump) {
  EXPECT_EQ(run("--version").out.rfind("vantorel ", 0), 0u);
  const std::string help = run("--help").out;
  // The app's flags, then the render command with its options.
  for (const char* part : {"--headless", "usage: vantorel render", "--format mp4|gif", "--resolution WxH", "1920x1080", "--slot N"})
    EXPECT_NE(help.find(part), std::string::npos) << part;
  RunResult bad = run("--fly", file("err.txt"));
  // A bad command line ends with 2, while a script that fails as it runs ends with 1.
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(read("err.txt").find("unknown option \"--fly\""), std::string::npos);
  EXPECT_EQ(run("--seed abc").status, 2);
  EXPECT_EQ(run("--headless").status, 2) << "headless needs a script";

  RunResult cat = run("--dump-catalogue");
  ASSERT_EQ(cat.status, 0);
  auto j = nlohmann::json::parse(cat.out);
  // 661 rows are indexes 0 to 660, the same range the `add` command's error names. The assert
  // stops the test before rows 325 and 660 are looked up in a shorter list.
  ASSERT_EQ(j.size(), 661u);
  EXPECT_EQ(j[0]["video_filename_arr"], "s0001");
  // An empty text must stay an empty string in the dump: null would not compare equal to it.
  EXPECT_EQ(j[325]["video_posmov_arr"], "");
  EXPECT_TRUE(j[0]["video_onoff_arr"].is_null());
  EXPECT_EQ(j[660]["video_name_En_arr"], "Tub_drop");
}

}  // namespace
