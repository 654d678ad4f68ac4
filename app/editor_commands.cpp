/*
 * Turns the script commands `add` and `frame` into the presses a person would make. Each handler
 * checks its arguments, finds the button among the engine's live objects, scrolls it into view
 * when a scroll view holds it, and clicks it through the scripted input helpers. The movie is
 * never changed here directly; that is left to what the click sets off. A handler stops at the
 * first step that fails and returns false with the reason in `err`.
 */
#include "editor_commands.h"

#include <sstream>

#include "app.h"
#include "catalogue/table/catalogue_table.h"
#include "editor/act_bt.h"
#include "editor/frame_strip.h"
#include "editor/movie.h"
#include "editor/palette.h"
#include "editor/select_bt.h"
#include "scene/widgets.h"
#include "script_runner.h"
#include "scripted_input.h"

namespace vantorel::app {

namespace {

// The palette's action button for catalogue row `row`, or null.
scene::Object* action_button(scene::Engine& e, int row) {
  using editor::SelectBt;
  // A kept name that is set but finds no object falls back to "ActBts1", just as an unset one
  // does.
  scene::Object* root = editor::Palette::of(e).kept_name ? e.find(*editor::Palette::of(e).kept_name) : nullptr;
  if (!root) root = e.find("ActBts1");
  if (!root) return nullptr;
  // Buttons sit two levels down: the root's children are the tab containers, and their children
  // the buttons. Destroyed ones are skipped so that a click never goes to a button on its way out.
  for (auto& cont : root->children())
    for (auto& b : cont->children())
      if (!b->destroyed())
        if (auto* a = b->get_component<editor::ActBt>(); a && a->arr_num == row) return b.get();
  return nullptr;
}

// The tab button that shows each palette container.
const char* tab_button(const std::string& container) {
  // For example "ActBts1Cont3" gives "OtherBt". A container not listed gives null, which
  // add_command reports as a list no tab shows.
  static const std::pair<const char*, const char*> kTabs[] = {
      {"ActBts1Cont", "NearBt"}, {"ActBts1Cont2", "FarBt"}, {"ActBts1Cont3", "OtherBt"}, {"ActBts1Cont4", "TextBt"}};
  for (auto& [cont, tab] : kTabs)
    if (container == cont) return tab;
  return nullptr;
}

// The search starts at the parent, so a scroll view on `o` itself does not count. Null in, or no
// scroll view above, gives null, and the callers then click without scrolling.
scene::ScrollView* scroll_view_above(scene::Object* o) {
  for (o = o ? o->parent() : nullptr; o; o = o->parent())
    if (auto* s = o->get_component<scene::ScrollView>()) return s;
  return nullptr;
}

bool add_command(App& app, const std::string& args, std::string& err) {
  std::istringstream in(args);
  std::string row_text, side, extra;
  in >> row_text >> side >> extra;
  // Words missing from the line stay empty and fail the check below; a fourth word, as in "add 74
  // L now", lands in `extra` and is refused too.
  long row = 0;
  if (!parse_whole(row_text, 0, catalogue::kRowCount - 1, row) || (side != "L" && side != "R") || !extra.empty()) {
    err = "add needs a catalogue row from 0 to " + std::to_string(catalogue::kRowCount - 1) +
          " and L or R, for example: add 74 L";
    return false;
  }
  scene::Engine& e = app.engine();
  scene::Object* b = action_button(e, int(row));
  if (!b) {
    err = "the palette has no action button for row " + std::to_string(row);
    return false;
  }
  const std::string what = "the " + std::string(side == "L" ? "left" : "right") + " add button of row " + std::to_string(row);
  scene::Object* area = b->find(side == "L" ? "L-Act" : "R-Act");
  if (!area) {
    err = "row " + std::to_string(row) + " has no " + (side == "L" ? "left" : "right") + " add button";
    return false;
  }
  // A person opens the button's tab first when it is not the one shown...
  scene::Object* cont = b->parent();
  if (cont && !cont->active_self()) {
    const char* tab = tab_button(cont->name());
    if (!tab) {
      err = "no tab shows the palette list \"" + cont->name() + "\" of row " + std::to_string(row);
      return false;
    }
    if (!click_path(app, tab, err)) return false;
    // A click that went through does not prove the list opened, so the container is looked at
    // again before anything in it is scrolled or pressed.
    if (!cont->active_self()) {
      err = std::string("pressing ") + tab + " did not show the tab of row " + std::to_string(row);
      return false;
    }
  }
  // ...then scrolls the palette until the button shows, and presses it.
  if (scene::ScrollView* view = scroll_view_above(area))
    if (!scroll_into_view(app, *view, *area, what, err)) return false;
  return click_object(app, *area, what, err);
}

bool frame_command(App& app, const std::string& args, std::string& err) {
  long i = 0;
  if (!parse_whole(args, 0, std::uint16_t(editor::Movie::kMaxFrames) - 1, i)) {
    err = "frame needs a frame index from 0 to " + std::to_string(std::uint16_t(editor::Movie::kMaxFrames) - 1) +
          ", for example: frame 0";
    return false;
  }
  const auto& movs = editor::FrameStrip::of(app.engine()).buttons;
  // The first check holds the index to the fixed limit, this one to the frames there are now: with
  // three buttons, index 2 is the last one accepted.
  if (std::size_t(i) >= movs.size()) {
    err = "no frame " + std::to_string(i) + " (the timeline has " + std::to_string(movs.size()) + " frames)";
    return false;
  }
  scene::Object* b = movs[std::size_t(i)].get();
  if (!b) {
    err = "frame " + std::to_string(i) + " has no button";
    return false;
  }
  const std::string what = "the button of frame " + std::to_string(i);
  // The strip scrolls sideways to the frame first, as a person would.
  if (scene::ScrollView* view = scroll_view_above(b))
    if (!scroll_into_view(app, *view, *b, what, err)) return false;
  return click_object(app, *b, what, err);
}

}  // namespace

void register_editor_commands(scene::Engine& engine) {
  ScriptRunner::extra_commands(engine)["add"] = add_command;
  ScriptRunner::extra_commands(engine)["frame"] = frame_command;
}

}  // namespace vantorel::app
