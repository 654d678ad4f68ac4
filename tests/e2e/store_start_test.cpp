// The real program started on a damaged store: the file is set aside, byte for byte, and the
// editor tells the user where; the next start does not tell again once it was seen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "process.h"

namespace vantorel::testing {
namespace {

namespace fs = std::filesystem;

// Runs the program twice, one run after the other, on a single data directory whose
// preferences.sqlite starts out as plain text. The first run must keep those bytes in one
// set-aside file and print notices that give its path. The second run relies on what the first
// left behind and must not repeat the message.
TEST(StoreStart, ADamagedStoreIsSetAsideAndTheEditorSaysWhere) {
  std::random_device rd;
  const fs::path dir = fs::temp_directory_path() / ("vantorel-store-" + std::to_string(rd()));
  const fs::path data = dir / "data";
  fs::create_directories(data);
  const std::string garbage = "these bytes were a store once\n";
  // The temporary stream closes at the end of the statement, so the bytes are on file before the
  // program starts.
  std::ofstream(data / "preferences.sqlite", std::ios::binary) << garbage;
  std::ofstream(dir / "editor.txt") << "frames 2\nclick StartBut\nframes 30\nexpect-scene SelectMovie\n";
  setenv("VANTOREL_LOG", "1", 1);
  auto start = [&](const std::string& name) {
    Process p(VANTOREL_BIN, {"--headless", "--data-dir", data.string(), "--script", (dir / "editor.txt").string()}, dir,
              dir / (name + ".out"), dir / (name + ".err"));
    // EXPECT rather than ASSERT, because the lambda returns a string and ASSERT needs a void
    // function.
    EXPECT_TRUE(p.started());
    EXPECT_EQ(p.wait_exit(std::chrono::seconds(120)), 0) << read_text(dir / (name + ".err"));
    // Read only after the exit, when the error output is complete.
    return read_text(dir / (name + ".err"));
  };

  const std::string first = start("first");
  std::vector<fs::path> asides;
  for (auto& e : fs::directory_iterator(data))
    if (e.path().filename().string().rfind("preferences.sqlite.damaged-", 0) == 0) asides.push_back(e.path());
  ASSERT_EQ(asides.size(), 1u);
  EXPECT_EQ(read_text(asides[0]), garbage) << "kept byte for byte";
  EXPECT_NE(first.find("notice: A damaged save file was set aside; a fresh one was started"), std::string::npos) << first;
  // The newline makes the path the end of its notice.
  EXPECT_NE(first.find("notice: " + asides[0].string() + "\n"), std::string::npos) << first;
  EXPECT_NE(first.find("notice: No movie could be rescued from it"), std::string::npos) << first;

  const std::string second = start("second");
  // These words are part of the first run's notice, so finding them here would mean it was shown
  // again.
  EXPECT_EQ(second.find("set aside"), std::string::npos) << "told once is enough: " << second;
  EXPECT_TRUE(fs::is_regular_file(asides[0]));
  unsetenv("VANTOREL_LOG");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vantorel::testing
