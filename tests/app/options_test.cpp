// The full-screen ad flags and settings-file keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>

#include "flags.h"
#include "options.h"

namespace vantorel::app {
namespace {

// Takes args by value because argv needs writable char pointers; they point into this copy, which
// lives until parse_options returns.
bool parse(std::vector<std::string> args, Options& o, std::string& error) {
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
    const char* says;
  };
  // An empty value and a missing one are separate cases. "5s" starts with a valid number, so the
  // whole text has to be checked; nan compares false with every bound, so a plain range test could
  // let it through; 1e9 is a proper number that is simply too large.
  for (auto& b : {Bad{{"--ads-rewarded-id", ""}, "--ads-rewarded-id"}, Bad{{"--ads-interstitial-id"}, "needs a value"},
                  Bad{{"--ad-seconds", "-1"}, "--ad-seconds"}, Bad{{"--ad-seconds", "5s"}, "--ad-seconds"},
                  Bad{{"--ad-seconds", "nan"}, "--ad-seconds"}, Bad{{"--ad-seconds", "1e9"}, "--ad-seconds"}}) {
    Options x;
    std::string e;
    EXPECT_FALSE(parse(b.args, x, e)) << b.args[0];
    EXPECT_NE(e.find(b.says), std::string::npos) << e;
  }
}

TEST(AdOptions, TheSettingsFileFillsWhatNoFlagGave) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time from writing over each other's
  // file.
  fs::path f = fs::temp_directory_path() / ("vantorel-ad-settings-" + std::to_string(::getpid()) + ".json");
  std::ofstream(f) << R"({"ads_interstitial_id": "file-i", "ads_rewarded_id": "file-r", "ad_seconds": 3})";
  Options o;
  // Stands for a flag parsed earlier: the file is read into Options that are already partly
  // filled, and must leave this field alone.
  o.ads_rewarded_id = "flag-r";
  std::string error;
  ASSERT_TRUE(read_settings_file(f.string(), o, error)) << error;
  EXPECT_EQ(o.ads_interstitial_id, "file-i");
  EXPECT_EQ(o.ads_rewarded_id, "flag-r") << "a flag wins over the file";
  EXPECT_EQ(o.ad_seconds, 3);
  for (const char* bad : {R"({"ad_seconds": "5"})", R"({"ad_seconds": -2})", R"({"ads_rewarded_id": ""})"}) {
    // The temporary stream truncates the file and closes it at the end of the statement, so the
    // text is complete on disk before it is read.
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
    // Three states are needed: nullopt means that neither source spoke, which a plain bool could
    // not tell from a switch set to off.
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
    // Flags go first, then the file, which fills only what is still unset. With "--effects off"
    // and true in the file, the result stays false, so an explicit false also counts as given.
    ASSERT_TRUE(parse(c.args, o, error)) << error;
    ASSERT_TRUE(read_settings_file(f.string(), o, error)) << error;
    EXPECT_EQ(o.effects, c.effects);
  }
  Options x;
  std::string error;
  EXPECT_FALSE(parse({"--effects", "yes"}, x, error));
  EXPECT_EQ(error, "--effects needs on or off, not \"yes\"");
  // The flag takes the words on and off, while the file takes only a JSON boolean, so the string
  // "off" is refused here.
  std::ofstream(f) << R"({"effects": "off"})";
  EXPECT_FALSE(read_settings_file(f.string(), x, error));
  EXPECT_NE(error.find("\"effects\" needs true or false"), std::string::npos) << error;
  fs::remove(f);
}

// One table of flags: --help lists each, the README's table of flags has a row for each and no
// row the program does not take, and an empty value is refused naming what it should be.
TEST(Flags, TheHelpAndTheReadmeListEveryFlagTheProgramTakes) {
  const std::string help = usage_text();
  std::ifstream in(VANTOREL_README);
  std::set<std::string> readme;  // the flags that begin a row of the README's table of flags
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| `--", 0) != 0) continue;
    // Only the first cell is searched, since " | " first occurs where that cell ends; flags
    // mentioned in the description do not count. One cell may name several flags.
    for (std::size_t at = 0; (at = line.find("`--", at)) != std::string::npos && at < line.find(" | ");) {
      // A name ends at the space before its value or at the closing backquote. For a row starting
      // "| `--ad-seconds N`", at is 2 and end is 15, so the 12 characters from 3 on are taken.
      const std::size_t end = line.find_first_of(" `", at + 1);
      readme.insert(line.substr(at + 1, end - at - 1));
      at = end;
    }
  }
  // Without this, an unreadable README or a changed table layout would show up as one failure for
  // every flag instead of a single clear one.
  ASSERT_FALSE(readme.empty());
  std::set<std::string> table;
  for (const Flag& f : program_flags()) {
    const std::string name(f.name);
    table.insert(name);
    EXPECT_NE(help.find("  " + name + (f.value.empty() ? "" : " " + std::string(f.value))), std::string::npos) << name;
    EXPECT_TRUE(readme.count(name)) << name << " has no row in the README";
    Options o;
    std::string error;
    // A flag with an empty value text is a switch and must parse alone. The others must refuse
    // both an empty argument and a missing one, each with its own message.
    if (f.value.empty()) {
      EXPECT_TRUE(parse({name}, o, error)) << name << ": " << error;
    } else {
      EXPECT_FALSE(parse({name, ""}, o, error)) << name;
      EXPECT_EQ(error, name + " needs " + std::string(f.needs) + ", not \"\"");
      EXPECT_FALSE(parse({name}, o, error)) << name;
      EXPECT_EQ(error, name + " needs a value");
    }
  }
  // The loop above finds flags without a row; this opposite direction finds rows left behind for
  // flags that are gone.
  for (const std::string& name : readme) EXPECT_TRUE(table.count(name)) << "the README names " << name << ", which the program does not take";
}

}  // namespace
}  // namespace vantorel::app
