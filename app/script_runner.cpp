#include "script_runner.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "app.h"
#include "scene/state_dump.h"
#include "scene/ui_system.h"

namespace vantorel::app {

namespace {

bool parse_long(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return *end == 0;
}

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

scene::Object* resolve(scene::Engine& engine, const std::string& path) {
  auto slash = path.find('/');
  scene::Object* o = engine.find(path.substr(0, slash));
  if (o && slash != std::string::npos) o = o->find(path.substr(slash + 1));
  return o && o->active_in_hierarchy() ? o : nullptr;
}

}  // namespace

namespace {
struct ExtraCommands {
  std::map<std::string, ScriptRunner::Command> commands;
};
}  // namespace

std::map<std::string, ScriptRunner::Command>& ScriptRunner::extra_commands(scene::Engine& engine) {
  if (auto* c = engine.service<ExtraCommands>()) return c->commands;
  return engine.set_service(std::make_shared<ExtraCommands>()).commands;
}

bool press_object(App& app, const std::string& path, std::string& error) {
  scene::Engine& e = app.engine();
  scene::Object* o = resolve(e, path);
  if (!o) {
    error = "no active object at \"" + path + "\"";
    return false;
  }
  bool pressed = false;
  scene::ObjectRef ref(o);
  e.post_input_action([&e, ref, &pressed] {
    if (scene::Object* x = ref.get()) pressed = e.ui().click(*x);
  });
  app.step();
  if (!pressed) {
    error = "\"" + path + "\" has no active control to press";
    return false;
  }
  return true;
}

ScriptRunner::ScriptRunner(App& app) : app_(app) {
  commands_ = extra_commands(app.engine());
  add_command("frames", [](App& a, const std::string& args, std::string& err) {
    long n;
    if (!parse_long(args, n) || n < 0) {
      err = "frames needs a whole number of steps";
      return false;
    }
    for (long i = 0; i < n && !a.engine().quit_requested(); ++i) a.step();
    return true;
  });
  add_command("wait", [](App& a, const std::string& args, std::string& err) {
    char* end = nullptr;
    double s = std::strtod(args.c_str(), &end);
    if (args.empty() || *end || s < 0 || !std::isfinite(s)) {
      err = "wait needs a number of seconds";
      return false;
    }
    long n = std::lround(s * scene::kStepsPerSecond);
    for (long i = 0; i < n && !a.engine().quit_requested(); ++i) a.step();
    return true;
  });
  add_command("click", [](App& a, const std::string& args, std::string& err) {
    if (args.empty()) {
      err = "click needs an object path";
      return false;
    }
    return press_object(a, args, err);
  });
  add_command("type", [](App& a, const std::string& args, std::string& err) {
    bool ok = false;
    a.engine().post_input_action([&a, &ok, args] { ok = a.engine().ui().type_text(args); });
    a.step();
    if (!ok) err = "no input field on screen takes the text";
    return ok;
  });
  add_command("dump", [](App& a, const std::string& args, std::string& err) {
    if (args.empty()) {
      err = "dump needs a file name or -";
      return false;
    }
    std::string text = scene::dump_state(a.engine()).dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (args == "-") {
      std::cout << text << std::endl;
      return true;
    }
    std::ofstream out(args);
    if (!(out << text << "\n")) {
      err = "cannot write " + args;
      return false;
    }
    return true;
  });
  add_command("screenshot", [](App& a, const std::string& args, std::string& err) {
    if (args.empty()) {
      err = "screenshot needs a file name";
      return false;
    }
    return a.screenshot(args, err);
  });
  add_command("expect-scene", [](App& a, const std::string& args, std::string& err) {
    if (a.engine().scene_name() != args) {
      err = "expected scene \"" + args + "\", but the loaded scene is \"" + a.engine().scene_name() + "\"";
      return false;
    }
    return true;
  });
}

bool ScriptRunner::run_line(const std::string& raw, std::string& error) {
  std::string line = raw;
  // '#' starts a comment, except inside the text of a `type` line.
  std::string t = trim(line);
  if (t.rfind("type ", 0) != 0) {
    if (auto h = line.find('#'); h != std::string::npos) line = line.substr(0, h);
    t = trim(line);
  }
  if (t.empty()) return true;
  auto sp = t.find(' ');
  std::string cmd = t.substr(0, sp);
  std::string args = sp == std::string::npos ? "" : (cmd == "type" ? t.substr(sp + 1) : trim(t.substr(sp + 1)));
  auto it = commands_.find(cmd);
  if (it == commands_.end()) {
    error = "unknown command \"" + cmd + "\"";
    return false;
  }
  return it->second(app_, args, error);
}

bool ScriptRunner::run_file(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot open the script";
    return false;
  }
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    std::string why;
    if (!run_line(line, why)) {
      error = path + ":" + std::to_string(n) + ": " + why;
      return false;
    }
    if (app_.engine().quit_requested()) break;
  }
  return true;
}

}  // namespace vantorel::app
