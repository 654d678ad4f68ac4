// Finding the assets folder: beside the program's bin folder, or where $VANTOREL_ASSETS says.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "scene/asset_dir.h"

namespace vantorel::scene::testing {
namespace {

// A folder laid out like an installed prefix: usr/bin/ for the program, usr/share/vantorel with
// the assets, plus other/ (a second full assets folder) and half/ (scenes but no catalogue).
struct Prefixes {
  TempDir dir;
  Prefixes() {
    dir.write("usr/share/vantorel/scenes/Title.json", "{}");
    dir.write("usr/share/vantorel/catalogue/catalogue.tsv", "");
    dir.write("other/scenes/Title.json", "{}");
    dir.write("other/catalogue/catalogue.tsv", "");
    dir.write("half/scenes/Title.json", "{}");
    dir.write("bare/bin/.keep", "");
  }
  std::string at(const std::string& rel) const { return dir.file(rel); }
};

TEST(AssetDir, FoundBesideTheProgramOrThroughTheVariable) {
  Prefixes p;
  struct Case {
    const char* what;
    std::optional<std::string> env;  // $VANTOREL_ASSETS, relative to the temporary folder
    std::string exe;                 // the program's path, relative to the temporary folder
    std::string expected;            // the folder found, relative to the temporary folder
  };
  const Case cases[] = {
      {"unset: share/vantorel beside bin/", std::nullopt, "usr/bin/vantorel", "usr/share/vantorel"},
      {"the other program in the same bin/", std::nullopt, "usr/bin/vantorel-clips", "usr/share/vantorel"},
      {"set: the variable wins over the installed folder", "other", "usr/bin/vantorel", "other"},
      {"set: a program without installed assets", "other", "bare/bin/vantorel", "other"},
  };
  for (const Case& c : cases) {
    const std::string env = c.env ? p.at(*c.env) : std::string();
    std::string dir, error;
    EXPECT_TRUE(find_asset_dir(c.env ? env.c_str() : nullptr, p.at(c.exe), dir, error)) << c.what << ": " << error;
    EXPECT_EQ(dir, p.at(c.expected)) << c.what;
  }
  // An empty variable counts as unset.
  std::string dir, error;
  EXPECT_TRUE(find_asset_dir("", p.at("usr/bin/vantorel"), dir, error)) << error;
  EXPECT_EQ(dir, p.at("usr/share/vantorel"));
}

TEST(AssetDir, ErrorsNameThePlacesLookedAt) {
  Prefixes p;
  struct Case {
    const char* what;
    std::optional<std::string> env;
    std::string exe;
    std::vector<std::string> message_parts;
  };
  const std::string bare = p.at("bare/share/vantorel");
  const std::string half = p.at("half");
  const std::string none = p.at("none");
  const Case cases[] = {
      {"nothing beside the program", std::nullopt, p.at("bare/bin/vantorel"),
       {"looked in " + bare, "beside the program " + p.at("bare/bin/vantorel"), "set VANTOREL_ASSETS"}},
      {"a wrong variable does not fall back to the installed folder", half, p.at("usr/bin/vantorel"),
       {"VANTOREL_ASSETS=" + half, "catalogue/catalogue.tsv"}},
      {"a variable naming no folder", none, p.at("usr/bin/vantorel"), {"VANTOREL_ASSETS=" + none}},
      {"the program's path unknown", std::nullopt, "", {"set VANTOREL_ASSETS"}},
  };
  for (const Case& c : cases) {
    std::string dir = "untouched", error;
    EXPECT_FALSE(find_asset_dir(c.env ? c.env->c_str() : nullptr, c.exe, dir, error)) << c.what;
    EXPECT_EQ(dir, "untouched") << c.what;
    for (const std::string& part : c.message_parts)
      EXPECT_NE(error.find(part), std::string::npos) << c.what << ": got \"" << error << "\", expected it to name \"" << part << "\"";
  }
}

TEST(AssetDir, AFolderNeedsScenesAndTheCatalogue) {
  Prefixes p;
  EXPECT_TRUE(is_asset_dir(p.at("other")));
  EXPECT_FALSE(is_asset_dir(p.at("half"))) << "scenes/ without catalogue/catalogue.tsv";
  EXPECT_FALSE(is_asset_dir(p.at("other/scenes/Title.json"))) << "a file";
  EXPECT_FALSE(is_asset_dir(""));
}

}  // namespace
}  // namespace vantorel::scene::testing
