/*
 * Turns lines of text into commands on a running app. Building a runner copies the commands
 * registered for the app's engine, then adds the built-in ones. run_file gets the text through
 * read_script and passes it to run_text, which feeds run_line one line at a time and stops at the
 * first failure with the name and line number. Input commands go on to the functions of
 * scripted_input.h. The app is stepped by the commands themselves and by the wait for an export at
 * the end of run_text.
 */
#include "script_runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app.h"
#include "scene/state_dump.h"
#include "scene/ui_system.h"
#include "scripted_input.h"
#include "stop_signal.h"
#include "storage/export_win.h"

namespace vantorel::app {

namespace {

// Takes blanks, tabs and carriage returns off both ends, so a script with CRLF line ends reads the
// same as one with LF. A string of nothing else becomes empty.
std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The longest stretch one line may advance: a week of engine time (only a signal ends it).
constexpr long kMaxSteps = 7L * 24 * 3600 * scene::kStepsPerSecond;

}  // namespace

namespace {
// Gives the map a type of its own, since the engine looks its services up by type. The type is
// local to this source file, so extra_commands is the way to it.
struct ExtraCommands {
  std::map<std::string, ScriptRunner::Command> commands;
};
}  // namespace

// Makes the map on first use and leaves it with the engine, so each engine has its own set. The
// reference is to the stored map itself, and additions through it last.
std::map<std::string, ScriptRunner::Command>& ScriptRunner::extra_commands(scene::Engine& engine) {
  if (auto* c = engine.service<ExtraCommands>()) return c->commands;
  return engine.set_service(std::make_shared<ExtraCommands>()).commands;
}

bool press_object(App& app, const std::string& path, std::string& error) { return click_path(app, path, error); }

// The registered commands are copied, so one registered later does not reach this runner. The
// built-in ones come second and replace a registered command of the same name.
ScriptRunner::ScriptRunner(App& app) : app_(app) {
  commands_ = extra_commands(app.engine());
  add_command("frames", [](App& a, const std::string& args, std::string& err) {
    long n = 0;
    if (!parse_whole(args, 0, kMaxSteps, n)) {
      err = "frames needs a whole number of steps from 0 to " + std::to_string(kMaxSteps) + ", not \"" + args + "\"";
      return false;
    }
    // A quit ends the stretch early and still counts as success; run_text then stops before the
    // next line.
    for (long i = 0; i < n && !a.engine().quit_requested(); ++i) a.step();
    return true;
  });
  add_command("wait", [](App& a, const std::string& args, std::string& err) {
    double s = 0;
    if (!parse_decimal(args, 0, double(kMaxSteps) / scene::kStepsPerSecond, s)) {
      err = "wait needs a number of seconds from 0 to " + std::to_string(kMaxSteps / scene::kStepsPerSecond) + ", not \"" +
            args + "\"";
      return false;
    }
    // Seconds become the nearest whole number of steps, so a time shorter than half a step runs
    // none.
    long n = std::lround(s * scene::kStepsPerSecond);
    for (long i = 0; i < n && !a.engine().quit_requested(); ++i) a.step();
    return true;
  });
  add_command("click", [](App& a, const std::string& args, std::string& err) {
    if (args.empty()) {
      err = "click needs an object path";
      return false;
    }
    return click_path(a, args, err);
  });
  add_command("type", [](App& a, const std::string& args, std::string& err) { return type_text(a, args, err); });
  add_command("drop", [](App& a, const std::string& args, std::string& err) { return drop_file(a, args, err); });
  add_command("key", [](App& a, const std::string& args, std::string& err) {
    if (args.empty()) {
      err = "key needs a key name, for example: key Escape, key ctrl+s";
      return false;
    }
    return press_key(a, args, err);
  });
  add_command("drag", [](App& a, const std::string& args, std::string& err) {
    std::istringstream in(args);
    std::string path, sx, sy, extra;
    in >> path >> sx >> sy >> extra;
    double dx = 0, dy = 0;
    // A missing word leaves its string empty and a fourth word lands in extra, so both are
    // refused. The words are split at blanks, so the path here cannot contain one, while click
    // takes the whole rest of its line.
    if (path.empty() || !extra.empty() || !parse_decimal(sx, -5000, 5000, dx) || !parse_decimal(sy, -5000, 5000, dy)) {
      err = "drag needs an object path and a move in canvas pixels from -5000 to 5000, for example: drag ActBts1 0 -300";
      return false;
    }
    scene::Object* o = resolve_path(a.engine(), path);
    if (!o) {
      err = "no active object at \"" + path + "\"";
      return false;
    }
    return drag_object(a, *o, path, float(dx), float(dy), err);
  });
  add_command("dump", [](App& a, const std::string& args, std::string& err) {
    if (args.empty()) {
      err = "dump needs a file name or -";
      return false;
    }
    if (args == "-") {
      // Bytes that are not valid UTF-8 are replaced; by default the JSON library would throw on
      // them. endl flushes, so a program reading the output gets the dump at once.
      std::cout << scene::dump_state(a.engine()).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) << std::endl;
      return true;
    }
    return write_state_dump(a.engine(), args, err);
  });
  add_command("screenshot", [](App& a, const std::string& args, std::string& err) {
    if (args.empty()) {
      err = "screenshot needs a file name";
      return false;
    }
    return a.screenshot(args, err);
  });
  add_command("expect-scene", [](App& a, const std::string& args, std::string& err) {
    // The rest of the line is compared exactly, case included.
    if (a.engine().scene_name() != args) {
      err = "expected scene \"" + args + "\", but the loaded scene is \"" + a.engine().scene_name() + "\"";
      return false;
    }
    return true;
  });
}

bool ScriptRunner::run_line(const std::string& raw, std::string& error) {
  std::string line = raw;
  // '#' starts a comment, except inside the text of a `type` line and the file name of a `drop`.
  std::string t = trim(line);
  // The test needs the blank after the word, and trimming first lets an indented type or drop line
  // count too. On other lines "frames 5 # warm up" is cut to "frames 5".
  if (t.rfind("type ", 0) != 0 && t.rfind("drop ", 0) != 0) {
    if (auto h = line.find('#'); h != std::string::npos) line = line.substr(0, h);
    t = trim(line);
  }
  if (t.empty()) return true;
  auto sp = t.find(' ');
  std::string cmd = t.substr(0, sp);
  // For type, one blank is the separator and further ones belong to the text: "type  a" types "
  // a". Blanks at the end are already gone, as the whole line was trimmed.
  std::string args = sp == std::string::npos ? "" : (cmd == "type" ? t.substr(sp + 1) : trim(t.substr(sp + 1)));
  auto it = commands_.find(cmd);
  if (it == commands_.end()) {
    error = "unknown command \"" + cmd + "\"";
    return false;
  }
  return it->second(app_, args, error);
}

bool read_script(const std::string& path, std::string& text, std::string& error) {
  // Opened without waiting, so a named pipe cannot hold the start up; only a regular file is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::string("cannot be read (") + std::strerror(errno) + ")";
    return false;
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks the open descriptor and not the path, so the file checked is the file read even if the
  // name is replaced in between.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "is not a regular file (a script is read from a file, not a pipe or a device)";
    return false;
  }
  const std::string too_large = "is larger than a script may be (at most " + std::to_string(kMaxScriptBytes) + " bytes)";
  if (std::uint64_t(st.st_size) > kMaxScriptBytes) {
    error = too_large;
    return false;
  }
  text.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    // A read interrupted by a signal is tried again and is no failure.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("cannot be read (") + std::strerror(errno) + ")";
      return false;
    }
    if (n == 0) break;
    text.append(buf, std::size_t(n));
    // It may grow while it is read.
    if (text.size() > kMaxScriptBytes) {
      error = too_large;
      return false;
    }
  }
  if (const auto nul = text.find('\0'); nul != std::string::npos) {
    const long line = 1 + std::count(text.begin(), text.begin() + long(nul), '\n');
    error = "is not a text file (a NUL byte on line " + std::to_string(line) + ")";
    return false;
  }
  return true;
}

bool ScriptRunner::run_file(const std::string& path, std::string& error) {
  std::string text;
  if (!read_script(path, text, error)) {
    error = path + " " + error;
    return false;
  }
  return run_text(path, text, error);
}

bool ScriptRunner::run_text(const std::string& name, const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::string why;
    if (!run_line(line, why)) {
      error = name + ":" + std::to_string(n) + ": " + why;
      return false;
    }
    // A command can return true while the app has recorded a failure, so this is checked after
    // each line and reported against the line just run.
    if (!app_.failure().empty()) {
      error = name + ":" + std::to_string(n) + ": " + app_.failure();
      return false;
    }
    // Leaves only the loop: an export still running is waited for below, and its failure still
    // fails the script.
    if (app_.engine().quit_requested()) break;
  }
  // An export the script started finishes before the script counts as done, so the file is
  // there afterwards.
  if (storage::ExportJob* job = storage::ExportJob::of(app_.engine()))
    while (job->busy() && !stop_signal()) {
      // The app keeps stepping while the job works, and the sleep keeps this loop from taking a
      // whole processor core. A stop signal ends the wait even if the job is still busy.
      app_.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  // A failed export is a failed script (a cancelled one was asked for).
  if (storage::ExportJob* job = storage::ExportJob::of(app_.engine()); job && job->state() == storage::ExportJob::State::Failed) {
    error = name + ": the export failed: " + job->message();
    return false;
  }
  return true;
}

}  // namespace vantorel::app
