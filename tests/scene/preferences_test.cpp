// The preferences store on a real SQLite file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "scene/log.h"
#include "scene/preferences.h"

namespace vantorel::scene::testing {
namespace {

namespace fs = std::filesystem;

TEST(Preferences, RoundTripThroughTheFile) {
  TempDir dir;
  // The "data" folder does not exist yet, so the store has to create it to keep a file there.
  std::string path = dir.file("data/prefs.sqlite");
  {
    // The inner scope closes this store, so the reads below come from the file and not from this
    // object.
    Preferences p(path, nullptr);
    EXPECT_FALSE(p.in_memory());
    EXPECT_TRUE(p.set_int("data1_Num_0", -1));
    EXPECT_TRUE(p.set_int("big", 2147483647));
    EXPECT_TRUE(p.set_string("data1_Text_0", "こんにちは"));
    EXPECT_TRUE(p.set_string("empty", ""));
  }
  Preferences p(path, nullptr);
  EXPECT_EQ(p.get_int("data1_Num_0", 5), -1);
  EXPECT_EQ(p.get_int("big"), 2147483647);
  EXPECT_EQ(p.get_string("data1_Text_0"), "こんにちは");
  // A stored empty string differs from a missing key: has() is true and the default "x" is not
  // used.
  EXPECT_TRUE(p.has("empty"));
  EXPECT_EQ(p.get_string("empty", "x"), "");
  EXPECT_EQ(p.get_int("missing", 17), 17) << "a missing key reads as the default";
  EXPECT_EQ(p.get_int("data1_Text_0", 3), 3) << "a string key read as an int gives the default";
  EXPECT_TRUE(p.delete_all());
  EXPECT_FALSE(p.has("big"));
}

TEST(Preferences, TransactionLandsWholeOrNotAtAll) {
  TempDir dir;
  Preferences p(dir.file("prefs.sqlite"), nullptr);
  ASSERT_TRUE(p.transaction([&] { return p.set_int("a", 1) && p.set_int("b", 1); }));
  // One more write is let through and the next is refused: a = 2 goes in, b = 2 does not. The
  // callback still returns true, so the transaction must notice the refused write itself. Passing
  // -1 turns the fault off.
  p.fail_writes_after(1);
  EXPECT_FALSE(p.transaction([&] {
    p.set_int("a", 2);
    p.set_int("b", 2);  // refused
    return true;
  }));
  p.fail_writes_after(-1);
  EXPECT_EQ(p.get_int("a"), 1) << "the first write of a failed transaction is rolled back";
  EXPECT_EQ(p.get_int("b"), 1);
  // Here both the write and the store are fine; returning false alone is enough to roll back.
  EXPECT_FALSE(p.transaction([&] {
    p.set_int("a", 3);
    return false;
  }));
  EXPECT_EQ(p.get_int("a"), 1);
}

TEST(Preferences, DamagedFileIsSetAsideNeverOverwritten) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::string garbage(8192, '\0');
  // A fixed pattern (0, 138, 25, ...) rather than random bytes, so each run meets the same file.
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 7919) % 251);
  std::vector<Case> cases = {{"garbage", garbage}, {"text", "this is not a database\n"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::string path = dir.file("prefs.sqlite");
    std::ofstream(path, std::ios::binary) << c.bytes;
    Log log;
    std::vector<std::string> lines;
    // Subscribed before the store is built, because the file is set aside, and the line logged, in
    // its constructor.
    log.subscribe([&](const std::string& l) { lines.push_back(l); });
    Preferences p(path, &log);
    ASSERT_TRUE(p.set_aside_path().has_value());
    std::string aside = *p.set_aside_path();
    std::ifstream in(aside, std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, c.bytes) << "the damaged file is kept byte for byte";
    bool named = false;
    // Both names must stand in the same line; two lines with one name each do not count.
    for (auto& l : lines) named |= l.find(path) != std::string::npos && l.find(aside) != std::string::npos;
    EXPECT_TRUE(named) << "a log line names both files";
    EXPECT_TRUE(p.set_int("x", 1));
    EXPECT_EQ(p.get_int("x"), 1) << "the app goes on with an empty store";
    EXPECT_FALSE(p.in_memory());
  }
}

TEST(Preferences, DamagedPageIsFoundAtOpen) {
  TempDir dir;
  std::string path = dir.file("prefs.sqlite");
  {
    Preferences p(path, nullptr);
    p.transaction([&] {
      // 2000 values of 100 characters make about 200,000 bytes, enough to spread the table over
      // many pages.
      for (int i = 0; i < 2000; ++i) p.set_string("key" + std::to_string(i), std::string(100, 'a' + i % 26));
      return true;
    });
  }
  // Fold the write-ahead log in, then spoil a page in the middle of the file.
  {
    Preferences p(path, nullptr);
  }
  auto size = fs::file_size(path);
  // Above 20000 bytes the middle lies past 10000, clear of the file header, and 4096 bytes of junk
  // fit without making the file longer.
  ASSERT_GT(size, 20000u);
  {
    // Opening for both reading and writing keeps the contents; opening for writing alone would
    // empty the file.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(std::streamoff(size / 2));
    std::string junk(4096, '\x5a');
    f.write(junk.data(), std::streamsize(junk.size()));
  }
  Log log;
  Preferences p(path, &log);
  EXPECT_TRUE(p.set_aside_path().has_value()) << "quick_check finds the damage";
  EXPECT_FALSE(p.has("key1"));
}

TEST(Preferences, ZeroLengthFileIsAnEmptyStore) {
  TempDir dir;
  std::string path = dir.file("prefs.sqlite");
  // Opening the stream creates the file with no bytes in it. SQLite takes such a file as a new,
  // empty database, so nothing is set aside.
  std::ofstream(path).close();
  Preferences p(path, nullptr);
  EXPECT_FALSE(p.set_aside_path().has_value());
  EXPECT_TRUE(p.set_int("k", 4));
}

}  // namespace
}  // namespace vantorel::scene::testing
