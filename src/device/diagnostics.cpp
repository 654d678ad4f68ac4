/*
 * Sends development information to the engine's log and shows that log on screen. Array dumps and
 * test presses become log lines; a live LogDisplay is subscribed to the same log and appends each
 * line to its label, trims the oldest ones and scrolls down. A separate component uses the static
 * Instance to let one object survive scene loads.
 */
#include "device/diagnostics.h"

#include "device/record_sc.h"
#include "device/screen_size.h"
#include "scene/component_registry.h"
#include "scene/engine.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"

namespace vantorel::device {

void DebugLog::Chack_Arr_Debug(scene::Engine& e, const std::vector<std::optional<std::string>>& arr, const std::string& label) {
  e.log().write(label + "配列の中身確認");
  // An absent cell is written like an empty one, so the dump does not tell the two apart.
  for (std::size_t i = 0; i < arr.size(); ++i) e.log().write(label + "配列" + std::to_string(i) + "番目" + arr[i].value_or(""));
}

void DebugLog::Chack_Arr_Debug_sbyte(scene::Engine& e, const std::vector<std::int8_t>& arr, const std::string& label) {
  e.log().write(label + "配列の中身確認");
  for (std::size_t i = 0; i < arr.size(); ++i) e.log().write(label + "配列" + std::to_string(i) + "番目" + std::to_string(int(arr[i])));
}

void LogDisplay::on_created() {
  sub_ = engine().log().subscribe([this](const std::string& line) { LoggedCb(line, "", 0); });
  key_sub_ = engine().ui().key_pressed.subscribe([this](const std::string& key) {
    if (key == "F12") Toggle();
  });
}

void LogDisplay::on_destroyed() {
  // Both callbacks capture this, so they have to be removed before the component is gone.
  engine().log().unsubscribe(sub_);
  engine().ui().key_pressed.unsubscribe(key_sub_);
}

void LogDisplay::LoggedCb(const std::string& logstr, const std::string&, int) {
  scene::Object* t = DebugText.get();
  auto* label = t ? t->get_component<scene::TextLabel>() : nullptr;
  if (!label) return;
  label->text += logstr;
  label->text += "\n";
  int lines = int(std::count(label->text.begin(), label->text.end(), '\n'));
  if (lines > kMaxLines) {
    std::size_t cut = 0;
    // Each pass moves cut just past one more newline. With 203 lines it runs three times and cut
    // lands on the start of the fourth line, leaving 200.
    for (int k = lines - kMaxLines; k > 0; --k) cut = label->text.find('\n', cut) + 1;
    label->text.erase(0, cut);
    lines = kMaxLines;
  }
  // The label is as tall as its text really is (the font's line spacing and the long lines it
  // wraps), at least as tall as it started, so that scrolling to its end shows the newest line.
  if (min_height_ < 0) min_height_ = t->size().y;
  float height = label->measured_size().y;
  // For example, 10 lines at font size 20 give 10 * 20 * 1.5 = 300.
  if (height <= 0) height = float(lines) * label->font_size * 1.5f;  // no renderer to measure with
  t->set_size({t->size().x, std::max(min_height_, height)});
  if (scene::Object* w = DebugWindow.get())
    if (auto* sv = w->get_component<scene::ScrollView>()) sv->scroll_by({0, 1e9f});
}

void LogDisplay::Toggle() {
  if (scene::Object* w = DebugWindow.get()) {
    // shown_ starts false, so the first toggle brings the window to 0, 0 and the second sends it
    // to 5000, 5000.
    shown_ = !shown_;
    auto p = w->local_position();
    // Windows move off screen rather than switching off.
    w->set_local_position({shown_ ? 0.0f : 5000.0f, shown_ ? 0.0f : 5000.0f, p.z});
  }
}

scene::ComponentRef<DontDestroySingleObject> DontDestroySingleObject::Instance;

void DontDestroySingleObject::on_created() {
  // The first copy wins: a later one destroys its own object and returns before it can replace
  // Instance.
  if (Instance && Instance.get() != this) {
    engine().destroy(&object());
    return;
  }
  Instance = this;
  scene::Object* root = &object();
  if (root->parent()) root->set_parent(nullptr, false);
  engine().keep_across_loads(root);
}

void ButtonTest::on_created() {
  if (auto* b = object().get_component<scene::Button>()) b->pressed.subscribe([this] { engine().log().write("OnPointerDown"); });
}

}  // namespace vantorel::device
