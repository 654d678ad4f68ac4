// Arbitrary bytes as automation script lines, run against one headless app on the real scenes.
// Lines that write files are pointed at this process's temp folder, and step counts are kept
// small, so an input can neither touch other files nor stall the run. A failing line must say why.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_app.h"
#include "scene/engine.h"
#include "script_runner.h"

using namespace vantorel;

namespace {

constexpr long kMaxFrames = 20;
constexpr double kMaxWaitSeconds = 0.3;
constexpr int kMaxLines = 32;
constexpr int kInputsPerReset = 200;

std::string scene_under_test() {
  const char* s = std::getenv("VANTOREL_FUZZ_SCENE");
  return s && *s ? s : "SelectMovie";
}

app::App*& the_app() {
  static app::App* a = nullptr;
  return a;
}

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The line as the runner will read it, with file names and step counts made safe. Mirrors the
// runner's own reading (comment, trim, command word) so no line can slip past.
std::string make_safe(const std::string& raw) {
  std::string line = raw;
  std::string t = trim(line);
  if (t.rfind("type ", 0) != 0) {
    if (auto h = line.find('#'); h != std::string::npos) line = line.substr(0, h);
    t = trim(line);
  }
  auto sp = t.find(' ');
  std::string cmd = t.substr(0, sp);
  std::string args = sp == std::string::npos ? "" : trim(t.substr(sp + 1));
  if (cmd == "dump") return args.empty() ? t : "dump " + fuzz::temp_dir() + "/dump.json";
  if (cmd == "screenshot") return args.empty() ? t : "screenshot " + fuzz::temp_dir() + "/shot.png";
  if (cmd == "frames") {
    char* end = nullptr;
    long n = std::strtol(args.c_str(), &end, 10);
    if (!args.empty() && *end == 0 && n > kMaxFrames) return "frames " + std::to_string(kMaxFrames);
  }
  if (cmd == "wait") {
    char* end = nullptr;
    double s = std::strtod(args.c_str(), &end);
    if (!args.empty() && *end == 0 && std::isfinite(s) && s > kMaxWaitSeconds) return "wait 0.3";
  }
  return t;
}

}  // namespace

// One app lives across inputs, with its worker threads: see leak_check_at_exit_only.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::leak_check_at_exit_only(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int inputs = 0;
  auto& a = the_app();
  if (!a || a->engine().quit_requested()) {
    fuzz::shared_app(a, scene_under_test());
  } else if (++inputs % kInputsPerReset == 0) {
    std::string error;
    fuzz::check(a->engine().load_scene_now(scene_under_test(), error), "cannot go back to the scene: " + error);
  }

  app::ScriptRunner runner(*a);
  std::string text(reinterpret_cast<const char*>(data), size);
  std::size_t pos = 0;
  for (int n = 0; n < kMaxLines && pos <= text.size(); ++n) {
    std::size_t nl = text.find('\n', pos);
    std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
    pos = nl == std::string::npos ? text.size() + 1 : nl + 1;
    std::string error;
    if (!runner.run_line(make_safe(line), error))
      fuzz::check(!error.empty(), "a failing line gives no reason: \"" + line + "\"");
    if (a->engine().quit_requested()) break;
  }
  return 0;
}
