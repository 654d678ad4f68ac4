#pragma once
// Runs an automation script line by line against a running app (see README: `frames N`,
// `wait S`, `click PATH`, `type TEXT`, `key NAME`, `drag PATH DX DY`, `dump FILE`,
// `screenshot FILE`, `expect-scene NAME`, and the commands the system's components add, such as
// `add ROW L|R` and `frame I`). Pointer, keys and text go through the engine's input queue as a
// person's do (scripted_input.h).
#include <cstddef>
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
  // Reads the file (read_script) and runs it; false with "FILE:LINE: message" on the first
  // failing line, or "FILE what is wrong" when it cannot be read as a script.
  bool run_file(const std::string& path, std::string& error);
  // Runs a script's text line by line; `name` goes before the line number in a message.
  bool run_text(const std::string& name, const std::string& text, std::string& error);
  bool run_line(const std::string& line, std::string& error);

  // Commands added by components register here, with the engine they were registered for,
  // before any script runs; a runner takes those of its app's engine.
  static std::map<std::string, Command>& extra_commands(scene::Engine& engine);

 private:
  App& app_;
  std::map<std::string, Command> commands_;
};

// The largest script taken, in bytes: far more than any real one, far less than a mistaken
// device or log.
constexpr std::size_t kMaxScriptBytes = std::size_t(1) << 20;
// Reads a script: a regular file (never a pipe or a device, never waited on) of at most
// kMaxScriptBytes with no NUL byte. False with what is wrong ("is not a regular file ...").
bool read_script(const std::string& path, std::string& text, std::string& error);

// Clicks the control at PATH as a person would (scripted_input.h): refused when covered, off
// screen, hidden or disabled.
bool press_object(App& app, const std::string& path, std::string& error);

}  // namespace vantorel::app
