#include "editor_commands.h"

#include <cstdlib>

#include "app.h"
#include "editor/act_bt.h"
#include "editor/select_bt.h"
#include "scene/ui_system.h"
#include "script_runner.h"

namespace vantorel::app {

namespace {

bool parse_int(const std::string& s, long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtol(s.c_str(), &end, 10);
  return *end == 0;
}

// The palette's action button for catalogue row `row`, or null.
scene::Object* action_button(scene::Engine& e, int row) {
  using editor::SelectBt;
  scene::Object* root = SelectBt::ActBts1_Name ? e.find(*SelectBt::ActBts1_Name) : nullptr;
  if (!root) root = e.find("ActBts1");
  if (!root) return nullptr;
  for (auto& cont : root->children())
    for (auto& b : cont->children())
      if (!b->destroyed())
        if (auto* a = b->get_component<editor::ActBt>(); a && a->arr_num == row) return b.get();
  return nullptr;
}

// Presses `o` in the input phase of one step, as a person would.
bool press(App& app, scene::Object* o) {
  bool pressed = false;
  scene::ObjectRef ref(o);
  app.engine().post_input_action([&app, ref, &pressed] {
    if (scene::Object* x = ref.get()) pressed = app.engine().ui().click(*x);
  });
  app.step();
  return pressed;
}

bool add_command(App& app, const std::string& args, std::string& err) {
  auto sp = args.find(' ');
  long row = 0;
  std::string side = sp == std::string::npos ? "" : args.substr(sp + 1);
  while (!side.empty() && side.front() == ' ') side.erase(side.begin());
  if (sp == std::string::npos || !parse_int(args.substr(0, sp), row) || (side != "L" && side != "R")) {
    err = "add needs a catalogue row and L or R, for example: add 74 L";
    return false;
  }
  scene::Engine& e = app.engine();
  scene::Object* b = action_button(e, int(row));
  if (!b) {
    err = "the palette has no action button for row " + std::to_string(row);
    return false;
  }
  scene::Object* area = b->find(side == "L" ? "L-Act" : "R-Act");
  if (!area) {
    err = "row " + std::to_string(row) + " has no " + (side == "L" ? "left" : "right") + " add button";
    return false;
  }
  // A person opens the button's tab first when it is not the one shown.
  scene::Object* cont = b->parent();
  if (cont && !cont->active_self()) {
    scene::Object* m = e.find("ActBtsManager");
    if (auto* a = m ? m->get_component<editor::ActBt>() : nullptr) a->ActBt_Select(cont->name());
    else cont->set_active(true);
  }
  if (!press(app, area)) {
    err = "the add button of row " + std::to_string(row) + " cannot be pressed";
    return false;
  }
  return true;
}

bool frame_command(App& app, const std::string& args, std::string& err) {
  long i = 0;
  if (!parse_int(args, i)) {
    err = "frame needs a frame index, for example: frame 0";
    return false;
  }
  const auto& movs = editor::SelectBt::DeleteMovs;
  if (i < 0 || std::size_t(i) >= movs.size()) {
    err = "no frame " + std::to_string(i) + " (the timeline has " + std::to_string(movs.size()) + " frames)";
    return false;
  }
  scene::Object* b = movs[std::size_t(i)].get();
  if (!b) {
    err = "frame " + std::to_string(i) + " has no button";
    return false;
  }
  if (!press(app, b)) {
    err = "the button of frame " + std::to_string(i) + " cannot be pressed";
    return false;
  }
  return true;
}

}  // namespace

void register_editor_commands(scene::Engine& engine) {
  ScriptRunner::extra_commands(engine)["add"] = add_command;
  ScriptRunner::extra_commands(engine)["frame"] = frame_command;
}

}  // namespace vantorel::app
