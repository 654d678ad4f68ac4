/*
 * Sets the title screen's texts from the system language, leaves it for the editor on the start
 * button, and slides the info window in and out of view. Objects are looked up by name on each
 * call, so a missing one is logged and its step skipped.
 */
#include "ui/start_bt.h"

#include "scene/engine.h"
#include "scene/platform.h"
#include "scene/widgets.h"
#include "ui/ui_util.h"

namespace vantorel::ui {

namespace {
constexpr scene::Vec2 kInfoAway{0, -3800};
}

void StartBt::on_start() {
  lang_change();
  // The desktop window is always landscape; nothing to fix here.
}

void StartBt::lang_change() {
  auto& e = engine();
  bool jp = e.platform().system_language() == scene::SystemLanguage::Japanese;
  if (auto* title = label_at(find_logged(e, "Title", kType), "")) {
    title->font_size = 80;
    title->text = "Vantorel";
  }
  if (auto* start = label_at(find_logged(e, "StartBut", kType), "Text")) {
    start->text = jp ? "スタート" : "START";
    if (jp) start->font_size = 50;
  }
}

void StartBt::OnStart() {
  if (started_) return;
  auto& e = engine();
  // Marked before the load is requested; without the object the load still goes ahead.
  if (scene::Object* ads = find_logged(e, "AdBrokerSystem", kType)) e.keep_across_loads(ads);
  started_ = true;
  e.load_scene("SelectMovie");
}

void InfoBt::InfoWinOpen() {
  if (scene::Object* w = find_logged(engine(), "InfoWin", kType)) {
    // Only x and y change, so the window keeps its depth.
    auto p = w->local_position();
    w->set_local_position({0, 0, p.z});
  }
}

void InfoBt::InfoWinClose() {
  if (scene::Object* w = find_logged(engine(), "InfoWin", kType)) {
    auto p = w->local_position();
    w->set_local_position({kInfoAway.x, kInfoAway.y, p.z});
  }
}

}  // namespace vantorel::ui
