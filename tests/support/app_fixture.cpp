/*
 * Builds a headless app on a data folder of its own, drives it by steps, presses and script lines,
 * and deletes the folder at the end. The try_ methods hand the outcome back to the caller, while
 * press and run record a test failure with the reason.
 */
#include "support/app_fixture.h"

#include <random>

#include "script_runner.h"
#include "scene/state_dump.h"

namespace vantorel::testing {

AppFixture::AppFixture() : AppFixture(Config{}) {}

AppFixture::AppFixture(Config config) {
  std::random_device rd;
  data_dir_ = (std::filesystem::temp_directory_path() / ("vantorel-app-" + std::to_string(rd()) + std::to_string(rd()))).string();
  // The hook needs the folder in place and must finish before the app is built, as the app may
  // read what it leaves there.
  if (config.before_start) {
    std::filesystem::create_directories(data_dir_);
    config.before_start(data_dir_);
  }
  app::Options o;
  o.headless = true;
  o.lang = config.lang;
  o.seed = config.seed;
  o.data_dir = data_dir_;
  o.asset_dir = VANTOREL_ASSET_DIR;
  o.first_scene = config.first_scene;
  o.clips_dir = config.clips_dir;
  app_ = std::make_unique<app::App>(o);
  std::string error;
  if (!app_->init(error)) ADD_FAILURE() << "the app did not start: " << error;
}

AppFixture::~AppFixture() {
  // The app goes first, so nothing it does while shutting down can follow the delete.
  app_.reset();
  std::error_code ec;
  std::filesystem::remove_all(data_dir_, ec);
}

void AppFixture::step(int n) {
  for (int i = 0; i < n; ++i) app_->step();
}

// Rounds to the nearest step: a product of 2.6 gives 3 steps, 2.4 gives 2.
void AppFixture::wait(double seconds) { step(int(seconds * scene::kStepsPerSecond + 0.5)); }

bool AppFixture::try_press(const std::string& path) {
  std::string error;
  return app::press_object(*app_, path, error);
}

void AppFixture::press(const std::string& path) {
  std::string error;
  if (!app::press_object(*app_, path, error)) ADD_FAILURE() << "press " << path << ": " << error;
}

bool AppFixture::try_run(const std::string& line, std::string& error) {
  app::ScriptRunner runner(*app_);
  return runner.run_line(line, error);
}

void AppFixture::run(const std::string& line) {
  std::string error;
  if (!try_run(line, error)) ADD_FAILURE() << line << ": " << error;
}

nlohmann::json AppFixture::dump() { return scene::dump_state(engine()); }

scene::Object* AppFixture::object(const std::string& path) {
  if (scene::Object* o = engine().find_path(path)) return o;
  // Otherwise finds the first name, then the rest below it: "SaveWin/NoBt1" splits into SaveWin
  // and NoBt1.
  auto slash = path.find('/');
  scene::Object* o = engine().find(path.substr(0, slash));
  if (o && slash != std::string::npos) o = o->find(path.substr(slash + 1));
  return o;
}

}  // namespace vantorel::testing
