// The full-screen ad flags and settings-file keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "options.h"

namespace vantorel::app {
namespace {

// Takes the arguments by value, since argv needs writable character pointers. The strings live
// until parse_options returns.
bool parse(std::vector<std::string> args, Options& o, std::string& error) {
  // Slot 0 holds the program name, as in a real argv, so the first flag is at index 1. The name is
  // a literal behind a const_cast and must not be written to.
  std::vector<char*> argv{const_cast<char*>("vantorel")};
  for (auto& a : args) argv.push_back(a.data());
  return parse_options(int(argv.size()), argv.data(), o, error);
}

TEST(AdOptions, FlagsParseAndBadValuesAreRefused) {
  Options o;
  std::string error;
  ASSERT_TRUE(parse({"--ads-interstitial-id", "i1", "--ads-rewarded-id", "r1", "--ad-seconds", "2.5", "--ads", "offline"}, o, error))
      << error;
  EXPECT_EQ(o.ads_interstitial_id, "i1");
  EXPECT_EQ(o.ads_rewarded_id, "r1");
  EXPECT_EQ(o.ad_seconds, 2.5);
  EXPECT_EQ(o.ads_online, false);
  struct Bad {
    std::vector<std::string> args;
    // Part of the message the refusal must contain: the flag's own name, or "needs a value" when
    // the argument list ends right after the flag.
    const char* says;
  };
  // The cases cover an empty id, a missing value, a negative number, trailing text after a number,
  // not-a-number and a far too large number.
  for (auto& b : {Bad{{"--ads-rewarded-id", ""}, "--ads-rewarded-id"}, Bad{{"--ads-interstitial-id"}, "needs a value"},
                  Bad{{"--ad-seconds", "-1"}, "--ad-seconds"}, Bad{{"--ad-seconds", "5s"}, "--ad-seconds"},
                  Bad{{"--ad-seconds", "nan"}, "--ad-seconds"}, Bad{{"--ad-seconds", "1e9"}, "--ad-seconds"}}) {
    // New options and a new message for each case, so an earlier refusal cannot satisfy this one.
    Options x;
    std::string e;
    EXPECT_FALSE(parse(b.args, x, e)) << b.args[0];
    EXPECT_NE(e.find(b.says), std::string::npos) << e;
  }
}

TEST(AdOptions, TheSettingsFileFillsWhatNoFlagGave) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test processes that run at the same time from overwriting
  // each other's file.
  fs::path f = fs::temp_directory_path() / ("vantorel-ad-settings-" + std::to_string(::getpid()) + ".json");
  // The stream is a temporary that is destroyed at the end of this statement, so the text is
  // flushed and the file closed before it is read below.
  std::ofstream(f) << R"({"ads_interstitial_id": "file-i", "ads_rewarded_id": "file-r", "ad_seconds": 3})";
  Options o;
  // Setting the field directly stands in for a parsed flag. The file also has this key, and
  // "flag-r" must survive the reading.
  o.ads_rewarded_id = "flag-r";
  std::string error;
  ASSERT_TRUE(read_settings_file(f.string(), o, error)) << error;
  EXPECT_EQ(o.ads_interstitial_id, "file-i");
  EXPECT_EQ(o.ads_rewarded_id, "flag-r") << "a flag wins over the file";
  EXPECT_EQ(o.ad_seconds, 3);
  for (const char* bad : {R"({"ad_seconds": "5"})", R"({"ad_seconds": -2})", R"({"ads_rewarded_id": ""})"}) {
    // Opening the file again empties it first, so each bad text is the whole file.
    std::ofstream(f) << bad;
    Options x;
    EXPECT_FALSE(read_settings_file(f.string(), x, error)) << bad;
  }
  fs::remove(f);
}

TEST(EffectsOptions, TheFlagWinsOverTheSettingsFileAndBadValuesAreRefused) {
  namespace fs = std::filesystem;
  const fs::path f = fs::temp_directory_path() / ("vantorel-effects-settings-" + std::to_string(::getpid()) + ".json");
  struct Case {
    std::vector<std::string> args;
    const char* file;
    // Three states: on, off, and empty when neither the flag nor the file said anything.
    std::optional<bool> effects;
  };
  const Case cases[] = {
      {{}, "{}", std::nullopt},  // neither: the app's default (on)
      {{}, R"({"effects": false})", false},
      {{"--effects", "on"}, R"({"effects": false})", true},
      {{"--effects", "off"}, R"({"effects": true})", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::ofstream(f) << c.file;
    Options o;
    std::string error;
    // The flags are parsed before the file is read, so the file can fill only what is still empty.
    // With "--effects on" and a file saying false, the result is true.
    ASSERT_TRUE(parse(c.args, o, error)) << error;
    ASSERT_TRUE(read_settings_file(f.string(), o, error)) << error;
    EXPECT_EQ(o.effects, c.effects);
  }
  Options x;
  std::string error;
  EXPECT_FALSE(parse({"--effects", "yes"}, x, error));
  EXPECT_EQ(error, "--effects needs on or off, not \"yes\"");
  // The words on and off belong to the flag. In the file the value must be a JSON boolean, so the
  // string "off" is refused.
  std::ofstream(f) << R"({"effects": "off"})";
  EXPECT_FALSE(read_settings_file(f.string(), x, error));
  EXPECT_NE(error.find("\"effects\" needs true or false"), std::string::npos) << error;
  fs::remove(f);
}

}  // namespace
}  // namespace vantorel::app
