// The banner layer's settings (flags and the settings file) and its load rules.
#include <gtest/gtest.h>

#include <fstream>

#include "options.h"
#include "scene/banner_sdk.h"
#include "scene/engine.h"
#include "support/app_fixture.h"

namespace vantorel::testing {
namespace {

// The arguments are taken by value because argv needs writable char pointers, and these copies
// live until the parse has returned. The first entry stands for the program name.
bool parse(std::vector<std::string> args, app::Options& o, std::string& error) {
  std::vector<char*> argv{const_cast<char*>("vantorel")};
  for (auto& a : args) argv.push_back(a.data());
  return app::parse_options(int(argv.size()), argv.data(), o, error);
}

TEST(AdsFlags, AcceptedAndRefused) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::optional<std::string> game_id;
    std::optional<bool> online;
  };
  // Refused cases leave the last two columns empty, as they are never compared. The last row gives
  // the flag with no value after it, the one before gives an empty value.
  const Case cases[] = {
      {{"--ads", "offline"}, true, std::nullopt, false},
      {{"--ads", "online", "--ads-game-id", "g-42"}, true, "g-42", true},
      {{"--ads", "sometimes"}, false, std::nullopt, std::nullopt},
      {{"--ads-game-id", ""}, false, std::nullopt, std::nullopt},
      {{"--ads-game-id"}, false, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    app::Options o;
    std::string error;
    EXPECT_EQ(parse(c.args, o, error), c.ok) << c.args[0];
    if (!c.ok) {
      // A refusal has to name the flag at fault.
      EXPECT_NE(error.find(c.args[0]), std::string::npos) << error;
      continue;
    }
    // Both sides are optionals, so nullopt here demands that the option was left unset, as with
    // the game id in the first case.
    EXPECT_EQ(o.ads_game_id, c.game_id);
    EXPECT_EQ(o.ads_online, c.online);
  }
}

class SettingsFile : public ::testing::Test {
 protected:
  std::string write(const std::string& body) {
    // The temporary stream is closed at the end of this statement, so the body is on disk before
    // the path is returned. Each call replaces the previous body.
    std::ofstream(path_) << body;
    return path_;
  }
  void TearDown() override { std::filesystem::remove(path_); }
  // The process id keeps test programs running at the same time from sharing a file.
  std::string path_ = (std::filesystem::temp_directory_path() / ("vantorel-settings-" + std::to_string(::getpid()) + ".json")).string();
};

TEST_F(SettingsFile, FillsWhatNoFlagGave) {
  app::Options o;
  std::string error;
  // A file that does not exist counts as success and changes nothing.
  EXPECT_TRUE(app::read_settings_file(path_ + ".missing", o, error));
  EXPECT_FALSE(o.ads_game_id);
  ASSERT_TRUE(app::read_settings_file(write(R"({"ads_game_id": "from-file", "ads": "offline"})"), o, error)) << error;
  EXPECT_EQ(o.ads_game_id, "from-file");
  EXPECT_EQ(o.ads_online, false);
  app::Options flagged;
  flagged.ads_game_id = "from-flag";
  // The file still holds "from-file", so this shows that a value already set wins over it.
  ASSERT_TRUE(app::read_settings_file(path_, flagged, error));
  EXPECT_EQ(flagged.ads_game_id, "from-flag");
}

TEST_F(SettingsFile, BadFilesAreRefusedWithTheReason) {
  // In order: a body that is no JSON, an unknown value, a wrong type and an unknown key.
  for (const char* body : {"not json", R"({"ads": "maybe"})", R"({"ads_game_id": 7})", R"({"colour": "red"})"}) {
    app::Options o;
    std::string error;
    EXPECT_FALSE(app::read_settings_file(write(body), o, error)) << body;
    EXPECT_NE(error.find(path_), std::string::npos) << error;
  }
}

// A component to own the layer's deferred callbacks.
struct Owner : scene::Component {};

class Layer : public ::testing::Test {
 protected:
  void SetUp() override {
    f.step(2);
    sdk = scene::BannerSdk::of(f.engine());
    ASSERT_NE(sdk, nullptr);
    owner = f.engine().create_object("Owner")->add_component<Owner>();
  }
  AppFixture f;
  scene::BannerSdk* sdk = nullptr;
  Owner* owner = nullptr;
};

TEST_F(Layer, InstalledWithTheDefaultGameId) { EXPECT_EQ(sdk->settings().game_id, scene::kDefaultBannerGameId); }

TEST_F(Layer, LoadsNeedInitialisationAndTheNetwork) {
  int loaded = 0, errors = 0;
  // The counters add up over the four calls: error, loaded, error, error, ending at one load and
  // three errors. The wait gives the deferred callbacks time to run.
  auto load = [&] {
    sdk->load("Banner_Android", *owner, [&] { ++loaded; }, [&](const std::string&) { ++errors; });
    f.wait(0.6);
  };
  load();
  EXPECT_EQ(errors, 1);  // not initialised yet
  std::string failure;
  sdk->initialize("", false, *owner, [] {}, [&](const std::string& kind, const std::string&) { failure = kind; });
  f.step();
  EXPECT_EQ(failure, "INVALID_ARGUMENT");
  bool done = false;
  sdk->initialize("g", false, *owner, [&] { done = true; }, nullptr);
  f.step();
  EXPECT_TRUE(done);
  load();
  EXPECT_EQ(loaded, 1);
  f.engine().platform().set_network_reachable(false);
  load();
  EXPECT_EQ(errors, 2);
  // The network is restored first, so the next failure can only come from the online switch.
  f.engine().platform().set_network_reachable(true);
  sdk->set_online(false);
  load();
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(loaded, 1);
}

TEST_F(Layer, CallbacksOfAGoneOwnerAreDropped) {
  sdk->initialize("g", false, *owner, nullptr, nullptr);
  f.step();
  bool called = false;
  sdk->load("Banner_Android", *owner, [&] { called = true; }, nullptr);
  // The owner goes while the load is still pending. The wait after it is longer than the 0.6 with
  // which the other tests see a load finish, so a callback that was kept would have run by then.
  f.engine().destroy(&owner->object());
  f.wait(1.0);
  EXPECT_FALSE(called);
}

TEST_F(Layer, ShownAtTheTopCentreAndHiddenButKeptLoaded) {
  sdk->initialize("g", true, *owner, nullptr, nullptr);
  f.step();
  sdk->set_position(scene::BannerPosition::TopCenter);
  sdk->load("Banner_Android", *owner, nullptr, nullptr);
  f.wait(0.6);
  bool shown = false;
  sdk->show("Banner_Android", *owner, nullptr, nullptr, [&] { shown = true; });
  f.step();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(sdk->banner_visible());
  auto r = sdk->banner_rect();
  EXPECT_FLOAT_EQ(r.y, 0);
  // The banner's middle lies at 640, half of the 1280 width in the probe test below.
  EXPECT_FLOAT_EQ(r.x + r.w / 2, 640);
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(sdk->sponsor_text().rfind("[test] Vantorel", 0), 0u);
  sdk->hide();
  EXPECT_FALSE(sdk->banner_visible());
  EXPECT_TRUE(sdk->banner_loaded());
}

TEST_F(Layer, ProbeReportsItsAdaptiveBannerSize) {
  // The component is made from its registered name, so this also depends on BannerProbe being in
  // the registry.
  f.engine().create_object("Probe")->attach_component(f.engine().registry().create("BannerProbe"));
  f.wait(1.0);
  auto lines = f.engine().log().recent();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "HandleAdLoaded event received"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Ad Height: 90, width: 1280"), lines.end());
}

}  // namespace
}  // namespace vantorel::testing
