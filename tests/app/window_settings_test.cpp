// The window's size and full-screen state carried from one run to the next in settings.json.
// These open a real window backend (the dummy video driver under CTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <nlohmann/json.hpp>

#include "app.h"
#include "options.h"
#include "window_settings.h"

namespace vantorel::app {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory, used both as the app's data directory and as the home of
// settings.json, so a test can write the file, run the app and read back what it saved.
class WindowSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("vantorel-window-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error code, remove_all does not throw on a file system error, so a failed cleanup
    // cannot fail the test.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path settings() const { return dir_ / "settings.json"; }
  void write_settings(const std::string& text) const { std::ofstream(settings()) << text; }
  nlohmann::json read_settings() const {
    std::ifstream in(settings());
    // Parsing with exceptions off turns a missing or broken file into a discarded value, which
    // equals no expected document and is not an object, so the caller's check fails instead of the
    // test throwing.
    return nlohmann::json::parse(in, nullptr, false);
  }
  // Returns null after recording the failure, so callers must assert the result before using it.
  std::unique_ptr<App> start() const {
    Options o;
    o.lang = "en";
    o.data_dir = dir_.string();
    o.asset_dir = VANTOREL_ASSET_DIR;
    auto app = std::make_unique<App>(o);
    std::string error;
    if (!app->init(error)) {
      ADD_FAILURE() << "the app did not start: " << error;
      return nullptr;
    }
    return app;
  }
  static bool logged(App& app, const std::string& part) {
    const auto& lines = app.engine().log().recent();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
  fs::path dir_;
};

TEST_F(WindowSettings, SizeAndFullScreenComeBackOnTheNextStartAndTheOtherSettingsStay) {
  write_settings(R"({"ads": "offline", "ad_seconds": 3, "window": {"width": 800, "height": 450, "fullscreen": false}})");
  {
    auto app = start();
    ASSERT_TRUE(app);
    EXPECT_EQ(app->backend().window_state(), (scene::WindowState{800, 450, false}));
    EXPECT_FALSE(app->engine().platform().fullscreen());
    // The switch returns the state it has just entered: true here, and false further down when the
    // second app leaves full screen.
    EXPECT_TRUE(app->engine().platform().toggle_fullscreen()) << "F11's switch reaches the window";
    EXPECT_TRUE(app->backend().window_state().fullscreen);
    app->save_window_state();
  }
  const nlohmann::json saved = read_settings();
  // Compares the whole document, so losing the ad keys would fail too. The size must still be
  // 800x450 although the window was full screen when it was saved.
  EXPECT_EQ(saved, nlohmann::json::parse(
                       R"({"ads": "offline", "ad_seconds": 3, "window": {"width": 800, "height": 450, "fullscreen": true}})"));
  Options o;
  std::string error;
  // The options reader has to accept the file with the "window" entry in it.
  EXPECT_TRUE(read_settings_file(settings().string(), o, error)) << error;
  EXPECT_EQ(o.ads_online, false);
  EXPECT_EQ(o.ad_seconds, 3);

  auto again = start();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->backend().window_state(), (scene::WindowState{800, 450, true}));
  EXPECT_TRUE(again->engine().platform().fullscreen());
  EXPECT_FALSE(again->engine().platform().toggle_fullscreen());
  // The second app started in full screen, so 800x450 can only have come from the file.
  EXPECT_EQ(again->backend().window_state(), (scene::WindowState{800, 450, false})) << "back to the remembered size";
}

TEST_F(WindowSettings, AFirstRunWritesTheFileAndFailuresOnlyReachTheLog) {
  {
    auto app = start();
    ASSERT_TRUE(app);
    app->save_window_state();
  }
  const nlohmann::json first = read_settings();
  ASSERT_TRUE(first.is_object()) << "a settings file is made when there was none";
  // Nothing was remembered, so only lower bounds are checked, not an exact size.
  EXPECT_GE(first["window"]["width"].get<int>(), 640);
  EXPECT_GE(first["window"]["height"].get<int>(), 360);
  EXPECT_EQ(first["window"]["fullscreen"], false);

  // A remembered value that makes no sense is left out, with a note; the run goes on.
  write_settings(R"({"window": {"width": "wide", "height": 450, "fullscreen": 1}})");
  auto app = start();
  ASSERT_TRUE(app);
  EXPECT_TRUE(logged(*app, "\"width\" is not a size from 1 to 16384")) << "a note on the width";
  EXPECT_TRUE(logged(*app, "\"fullscreen\" is not true or false"));
  EXPECT_FALSE(app->backend().window_state().fullscreen);

  // Nothing can be written where the temporary file would go: logged, the old file kept.
  fs::create_directory(dir_ / "settings.json.tmp");
  app->save_window_state();
  EXPECT_TRUE(logged(*app, "window: cannot write")) << "the failure is logged";
  // The odd values are still there: they were skipped on reading, and the failed save did not
  // touch the file.
  EXPECT_EQ(read_settings(), nlohmann::json::parse(R"({"window": {"width": "wide", "height": 450, "fullscreen": 1}})"));
}

TEST_F(WindowSettings, AValueNestedBeyondReasonIsLeftAsItIsInsteadOfRewritten) {
  // The app starts over such a "window" (its size is left out); writing the effects switch or the
  // window size then must not rewrite what it cannot sensibly hold.
  const std::string deep = R"({"window": )" + std::string(1'000'000, '[') + std::string(1'000'000, ']') + "}";
  // One million arrays inside each other: valid JSON, but a reader or writer that recurses once
  // per level could run out of stack.
  write_settings(deep);
  Options o;
  std::string error;
  // Reading succeeds, as a window entry that makes no sense does not spoil the other settings;
  // only the write below is refused.
  EXPECT_TRUE(read_settings_file(settings().string(), o, error)) << error;
  EXPECT_FALSE(write_setting(settings().string(), "effects", false, "the effects switch", error));
  EXPECT_EQ(error, settings().string() + " nests its values too deeply; it is left as it is; the effects switch is not remembered");
  std::ifstream in(settings());
  // Compares the raw text rather than parsed JSON, so even a change in spacing would show that the
  // file had been rewritten.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), deep);
}

}  // namespace
}  // namespace vantorel::app
