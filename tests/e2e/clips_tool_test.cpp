// vantorel-clips: exporting built-in clips as MP4 files that play back, and contact sheets.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <utility>

#include "media/ffmpeg_probe.h"

namespace {

namespace fs = std::filesystem;

// The command goes through a shell, which splits args into words and throws away both outputs.
// Callers get the exit status alone.
int run(const std::string& args) {
  int st = std::system((std::string(VANTOREL_CLIPS_BIN) + " " + args + " > /dev/null 2>&1").c_str());
  // std::system returns a packed wait status, so the exit code has to be taken out of it. -1
  // stands for a run that did not exit normally and cannot be mistaken for a code.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(ClipsTool, ExportWritesPlayableFilesNamedLikeTheCatalogue) {
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("vantorel-export-" + std::to_string(rd()));
  ASSERT_EQ(run("export " + dir.string() + " --rows 5-7 --size 320x180"), 0);
  // Rows 5 to 7, both ends included, give three files. Their names come from the catalogue and not
  // from the row numbers.
  for (const char* name : {"s0023", "s0006", "s0013"}) {
    fs::path f = dir / (std::string(name) + ".mp4");
    SCOPED_TRACE(f.string());
    vantorel::media::ProbeResult p;
    std::string error;
    ASSERT_TRUE(vantorel::media::probe(f.string(), p, error)) << error;
    EXPECT_EQ(p.width, 320);
    EXPECT_EQ(p.height, 180);
    EXPECT_GE(p.video_frames, 30);
  }
  EXPECT_NE(run("export " + dir.string() + " --size 33x9"), 0);
  fs::remove_all(dir);
}

// Runs the tool and gives back what it printed.
std::string output_of(const std::string& args) {
  // Stays empty when the command cannot be started. Lines longer than the buffer arrive in pieces
  // and are joined again here.
  std::string out;
  if (FILE* f = popen((std::string(VANTOREL_CLIPS_BIN) + " " + args + " 2>/dev/null").c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) out += buf;
    pclose(f);
  }
  return out;
}

TEST(ClipsTool, SimilarListsLookAlikeRowsAndNotDifferentOnes) {
  const std::string out = output_of("similar --rows 45-206");
  // A pair printed twice is kept once, so the count in the summary check below would then
  // disagree.
  std::set<std::pair<int, int>> pairs;
  std::istringstream lines(out);
  std::string line, summary;
  while (std::getline(lines, line)) {
    float d = 0;
    int a = 0, b = 0;
    char first[128] = {}, second[128] = {};
    // Five values read means a full pair line. The width 127 leaves room for the closing zero in
    // the 128-byte names, and reading up to the quote keeps spaces in a name.
    if (std::sscanf(line.c_str(), "%f %d \"%127[^\"]\" %d \"%127[^\"]\"", &d, &a, first, &b, second) == 5) {
      pairs.insert({a, b});
      EXPECT_LE(d, 0.10f) << line;
    } else if (line.rfind("similar:", 0) == 0) {
      summary = line;
    } else {
      ADD_FAILURE() << "unexpected line: " << line;
    }
  }
  // Two "Smile" face rows are the same action; a smile and a low punch are not.
  EXPECT_TRUE(pairs.count({45, 206})) << out;
  EXPECT_FALSE(pairs.count({45, 74})) << out;
  EXPECT_FALSE(pairs.count({74, 206})) << out;
  EXPECT_NE(out.find("0.000   45 \"Face Smile\"  206 \"face Smile\"\n"), std::string::npos) << out;
  // Rows 45 to 206 are 206 - 45 + 1 = 162 clips. Searching backwards from position 0 tests that
  // the line starts with this text.
  EXPECT_EQ(summary.rfind("similar: " + std::to_string(pairs.size()) + " pairs within 0.10 among rows 45-206 (162 clips, 8 pictures each)", 0), 0u)
      << summary;
  EXPECT_EQ(run("similar --rows 5-2"), 2);
  EXPECT_EQ(run("similar --threshold x"), 2);
}

TEST(ClipsTool, SheetAndErrors) {
  std::random_device rd;
  fs::path sheet = fs::temp_directory_path() / ("vantorel-sheet-" + std::to_string(rd()) + ".png");
  ASSERT_EQ(run("sheet " + sheet.string() + " --rows 0-3"), 0);
  EXPECT_GT(fs::file_size(sheet), 1000u);
  fs::remove(sheet);
  EXPECT_NE(run("sheet " + sheet.string() + " --rows 9-2"), 0);
  EXPECT_NE(run("sheet /nonexistent-dir/x.png --rows 0-1"), 0);
  // An unknown command gets the same status 2 as a bad flag value.
  EXPECT_EQ(run("fly"), 2);
}

}  // namespace
