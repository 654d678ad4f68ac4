#pragma once
// Runs an automation script line by line against a running app (see README: `frames N`,
// `wait S`, `click PATH`, `type TEXT`, `dump FILE`, `screenshot FILE`, `expect-scene NAME`, and
// the commands the system's components add, such as `add ROW L|R` and `frame I`).
#include <functional>
#include <map>
#include <string>

namespace vantorel::scene {
class Engine;
}

namespace vantorel::app {

class App;

class ScriptRunner {
 public:
  // A command gets the rest of the line; it returns false with a message on failure.
  using Command = std::function<bool(App& app, const std::string& args, std::string& error)>;

  explicit ScriptRunner(App& app);
  void add_command(const std::string& name, Command c) { commands_[name] = std::move(c); }
  // Runs the file; false with "FILE:LINE: message" on the first failing line.
  bool run_file(const std::string& path, std::string& error);
  bool run_line(const std::string& line, std::string& error);

  // Commands added by components register here, with the engine they were registered for,
  // before any script runs; a runner takes those of its app's engine.
  static std::map<std::string, Command>& extra_commands(scene::Engine& engine);

 private:
  App& app_;
  std::map<std::string, Command> commands_;
};

// Presses a control as a person would: in the input phase of one engine step.
bool press_object(App& app, const std::string& path, std::string& error);

}  // namespace vantorel::app
