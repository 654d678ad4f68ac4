/*
 * Finds scene objects by name and makes small changes to them. Every lookup by name goes through
 * find_logged, so a missing object leaves a log line starting with the caller's name.
 */
#include "ui/ui_util.h"

#include "scene/engine.h"
#include "scene/widgets.h"

namespace vantorel::ui {

scene::Object* find_logged(scene::Engine& engine, const std::string& name, const char* who) {
  scene::Object* o = engine.find(name);
  if (!o) engine.log().write(std::string(who) + ": no scene object \"" + name + "\"");
  return o;
}

scene::TextLabel* label_at(scene::Object* o, const std::string& path) {
  // Null is accepted so that a find_logged result can be passed straight in.
  if (!o) return nullptr;
  scene::Object* t = path.empty() ? o : o->find(path);
  return t ? t->get_component<scene::TextLabel>() : nullptr;
}

bool move_window(scene::Engine& engine, const std::string& name, scene::Vec2 place, const char* who) {
  scene::Object* w = find_logged(engine, name, who);
  if (!w) return false;
  w->set_anchored_position(place);
  return true;
}

void tint_button(scene::Engine& engine, const std::string& name, scene::Color c, bool also_selected, const char* who) {
  scene::Object* o = find_logged(engine, name, who);
  // An object without a Button is passed over with no log line.
  auto* b = o ? o->get_component<scene::Button>() : nullptr;
  if (!b) return;
  b->normal_color = c;
  if (also_selected) b->selected_color = c;
}

}  // namespace vantorel::ui
