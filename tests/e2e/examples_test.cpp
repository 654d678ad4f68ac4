// The example scripts in docs/examples (named by the README and by the hints the programs
// print) run headless from start to end and write the screenshots they name.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <regex>
#include <set>

#include "process.h"

namespace {

namespace fs = std::filesystem;
using vantorel::testing::Process;
using vantorel::testing::read_text;
using namespace std::chrono_literals;

TEST(Examples, EachScriptRunsAndWritesItsScreenshots) {
  std::set<fs::path> scripts;
  for (const auto& e : fs::directory_iterator(VANTOREL_EXAMPLES_DIR))
    if (e.path().extension() == ".txt") scripts.insert(e.path());
  // The README and `make run` name these two.
  EXPECT_TRUE(scripts.count(fs::path(VANTOREL_EXAMPLES_DIR) / "tour.txt"));
  EXPECT_TRUE(scripts.count(fs::path(VANTOREL_EXAMPLES_DIR) / "speech.txt"));
  for (const fs::path& script : scripts) {
    SCOPED_TRACE(script.string());
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("vantorel-example-" + std::to_string(rd()));
    fs::create_directories(dir);
    // As the README runs it: from the working folder, which receives the screenshots (and an
    // export, in a gallery folder of its own).
    Process p(VANTOREL_BIN, {"--headless", "--script", script.string(), "--data-dir", "data", "--gallery", "gallery"}, dir,
              dir / "out.txt", dir / "err.txt");
    ASSERT_TRUE(p.started());
    EXPECT_EQ(p.wait_exit(120s), 0) << read_text(dir / "err.txt");
    EXPECT_EQ(read_text(dir / "err.txt"), "");
    const std::string text = read_text(script);
    const std::regex shot(R"(^screenshot (\S+)$)", std::regex::multiline);
    int shots = 0;
    for (std::sregex_iterator it(text.begin(), text.end(), shot), end; it != end; ++it, ++shots) {
      const std::string png = read_text(dir / (*it)[1].str());
      ASSERT_GT(png.size(), 24u) << (*it)[1];
      EXPECT_EQ(png.substr(1, 3), "PNG") << (*it)[1];
    }
    EXPECT_GE(shots, 1) << "an example shows what it did";
    if (text.find("click ExportWin/ExportBt") != std::string::npos) {
      std::vector<fs::path> exported;
      for (const auto& e : fs::directory_iterator(dir / "gallery")) exported.push_back(e.path());
      ASSERT_EQ(exported.size(), 1u) << "the export is there when the script has ended";
      EXPECT_EQ(exported[0].filename().string().rfind("Vantorel_", 0), 0u) << exported[0];
      EXPECT_GT(fs::file_size(exported[0]), 10000u);
    }
    fs::remove_all(dir);
  }
}

}  // namespace
