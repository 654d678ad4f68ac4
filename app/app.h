#pragma once
// The desktop program: a backend (window or headless), the engine, the media and the
// preferences store wired together, and the main loop.
#include <memory>
#include <string>

#include "catalogue/table/catalogue_table.h"
#include "options.h"
#include "scene/backend/backend.h"
#include "scene/engine.h"

namespace vantorel::app {

class App {
 public:
  explicit App(Options options);
  ~App();

  // Everything up to the first scene. False with a message that says what to do.
  bool init(std::string& error);
  // The window's main loop; returns the exit code.
  int run_window();
  // One engine step; headless runs render only when asked (screenshots). Once a stop signal
  // came (stop_signal.h), one more step delivers it as a window close, and later steps do nothing.
  void step();
  void render();
  // What ended the run as a failure (a playback log that cannot be written); "" while none did.
  // Once set, the engine is asked to quit.
  const std::string& failure() const { return failure_; }
  // Writes what the screen shows as a PNG, whole or not at all; false with a message naming it.
  bool screenshot(const std::string& path, std::string& error);

  scene::Engine& engine() { return *engine_; }
  scene::Backend& backend() { return *backend_; }
  const Options& options() const { return options_; }
  const catalogue::CatalogueTable& catalogue() const { return catalogue_; }
  std::string data_dir() const;
  // settings.json in the data folder.
  std::string settings_path() const;
  // Remembers the window's size and full-screen state in the settings file (window runs do it
  // when they end; a file that cannot be written is logged).
  void save_window_state();
  // The first scene: "Title" when the system's scenes are there, else the demo.
  std::string first_scene() const;

 private:
  void setup_media();

  Options options_;
  std::unique_ptr<scene::Backend> backend_;
  std::unique_ptr<scene::Engine> engine_;
  catalogue::CatalogueTable catalogue_;
  bool stopped_ = false;
  bool window_gone_ = false;  // destroyed by another program: the app closes as it would
  std::string failure_;
  bool log_echo_ = false;  // the log goes to standard error too
};

// Writes the state dump (JSON, as the script's `dump`) to `path`, whole or not at all. False
// with "cannot write PATH (why)".
bool write_state_dump(scene::Engine& engine, const std::string& path, std::string& error);

}  // namespace vantorel::app
