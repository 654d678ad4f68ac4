#pragma once
// Development aids: array dumps to the log, an on-screen log window, a single surviving object
// and a press logger.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/component.h"
#include "scene/object.h"

namespace vantorel::scene {
class ComponentRegistry;
class Engine;
}  // namespace vantorel::scene

namespace vantorel::device {

class DebugLog : public scene::Component {
 public:
  static constexpr const char* kType = "DebugLog";
  static void Chack_Arr_Debug(scene::Engine& engine, const std::vector<std::optional<std::string>>& Chack_arr, const std::string& Str1);
  static void Chack_Arr_Debug_sbyte(scene::Engine& engine, const std::vector<std::int8_t>& Chack_arr, const std::string& Str1);
  static void Debug_Arrs() {}
};

// Mirrors every log line into a text label inside a scroll view, newest at the bottom.
// F12 shows and hides the window.
class LogDisplay : public scene::Component {
 public:
  static constexpr const char* kType = "LogDisplay";
  // The window keeps the newest lines only: an ever-growing text is laid out and drawn anew
  // on every change and would take ever more memory and time.
  static constexpr int kMaxLines = 200;
  scene::ObjectRef DebugText;
  scene::ObjectRef DebugWindow;
  void on_created() override;
  void on_destroyed() override;
  void LoggedCb(const std::string& logstr, const std::string& stacktrace, int type);
  void Toggle();

 private:
  int sub_ = 0, key_sub_ = 0;
  bool shown_ = false;
  float min_height_ = -1;  // the text label's height before the first line
};

// Keeps exactly one copy of its object alive across scene loads.
class DontDestroySingleObject : public scene::Component {
 public:
  static constexpr const char* kType = "DontDestroySingleObject";
  static scene::ComponentRef<DontDestroySingleObject> Instance;
  void on_created() override;
  static void reset() { Instance = {}; }
};

// Logs "OnPointerDown" when its object is pressed.
class ButtonTest : public scene::Component {
 public:
  static constexpr const char* kType = "ButtonTest";
  void on_created() override;
};

}  // namespace vantorel::device
