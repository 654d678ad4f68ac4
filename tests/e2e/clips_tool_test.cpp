// vantorel-clips: exporting built-in clips as MP4 files that play back, and contact sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "media/ffmpeg_probe.h"

namespace {

namespace fs = std::filesystem;

int run(const std::string& args) {
  int st = std::system((std::string(VANTOREL_CLIPS_BIN) + " " + args + " > /dev/null 2>&1").c_str());
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

TEST(ClipsTool, ExportWritesPlayableFilesNamedLikeTheCatalogue) {
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("vantorel-export-" + std::to_string(rd()));
  ASSERT_EQ(run("export " + dir.string() + " --rows 5-7 --size 320x180"), 0);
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

TEST(ClipsTool, SheetAndErrors) {
  std::random_device rd;
  fs::path sheet = fs::temp_directory_path() / ("vantorel-sheet-" + std::to_string(rd()) + ".png");
  ASSERT_EQ(run("sheet " + sheet.string() + " --rows 0-3"), 0);
  EXPECT_GT(fs::file_size(sheet), 1000u);
  fs::remove(sheet);
  EXPECT_NE(run("sheet " + sheet.string() + " --rows 9-2"), 0);
  EXPECT_NE(run("sheet /nonexistent-dir/x.png --rows 0-1"), 0);
  EXPECT_EQ(run("fly"), 2);
}

}  // namespace
