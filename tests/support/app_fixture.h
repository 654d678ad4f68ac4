#pragma once
// A headless app on the real scene documents and media, driven as a person would: press named
// controls, add catalogue rows, advance time, read the state. Each fixture starts from a fresh
// process state and its own data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app.h"
#include "scene/engine.h"

namespace vantorel::testing {

class AppFixture {
 public:
  struct Config {
    std::string lang = "en";
    std::uint64_t seed = 1;
    std::optional<std::string> first_scene;  // default: the app's first scene
    std::optional<std::string> clips_dir;
    // Runs on the (made) data folder before the app starts: a store file to start on.
    std::function<void(const std::string& data_dir)> before_start;
  };
  AppFixture();
  explicit AppFixture(Config config);
  ~AppFixture();

  app::App& app() { return *app_; }
  scene::Engine& engine() { return app_->engine(); }
  const std::string& data_dir() const { return data_dir_; }

  void step(int n = 1);
  void wait(double seconds);
  // Clicks the control at PATH (a name, then an optional /child/path) as a person would: a
  // pointer press and release through the input queue with the mouse's hit testing. Fails the
  // test when there is none, or it is covered, off screen, hidden or disabled.
  void press(const std::string& path);
  bool try_press(const std::string& path);
  // Runs one automation line (add, frame, type, ...); fails the test when it fails.
  void run(const std::string& line);
  bool try_run(const std::string& line, std::string& error);
  nlohmann::json dump();
  // The object at PATH, active or not (null when missing).
  scene::Object* object(const std::string& path);

 private:
  std::string data_dir_;
  std::unique_ptr<app::App> app_;
};

}  // namespace vantorel::testing
