#include "keyboard_shortcuts.h"

#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "ads/reward_win.h"
#include "app.h"
#include "device/diagnostics.h"
#include "editor/del_bt.h"
#include "editor/edit_history.h"
#include "player/play_bt.h"
#include "preview/preview_click.h"
#include "scene/ad_sdk.h"
#include "scene/engine.h"
#include "scene/invoke.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"
#include "scripted_input.h"
#include "settings/bg_color.h"
#include "settings/bg_img_sc.h"
#include "settings/bgm_bts.h"
#include "settings/inpun_f_sc.h"
#include "settings/vid_res_bt.h"
#include "storage/export_win.h"
#include "storage/load_bt.h"
#include "storage/save_system.h"
#include "ui/start_bt.h"

namespace vantorel::app {

namespace {

using scene::Engine;
using scene::Object;

constexpr const char* kWho = "keyboard shortcuts";

template <class T>
std::function<void(Engine&)> call(const char* object, void (T::*method)()) {
  return [object, method](Engine& e) {
    if (T* c = scene::component_on<T>(e, object, kWho)) (c->*method)();
  };
}

// A window, question or preview that can be open in the editor, and what the keys do to it.
struct Window {
  const char* name;
  std::function<void(Engine&)> close;    // Escape
  std::function<void(Engine&)> confirm;  // Return; only questions have one
};

const std::vector<Window>& windows() {
  static const std::vector<Window> list = {
      {"Preview", call("Preview", &scene::Button::press), nullptr},
      {"DeleteWin", call("DelAllManager", &editor::DelAllBt::DeleteWinClose),
       [](Engine& e) {
         // As its yes button: delete everything, then close.
         call("DelAllManager", &editor::DelAllBt::DeleteClick)(e);
         call("DelAllManager", &editor::DelAllBt::DeleteWinClose)(e);
       }},
      {"RewardWin", call("RewardWin", &ads::RewardWin::RewardWinClose), call("RewardWin", &ads::RewardWin::Click_Reward)},
      {"SaveWin", call("SaveManager", &storage::SaveSystem::SaveWinClose), nullptr},
      {"OverwriteWin", call("SaveManager", &storage::SaveSystem::OverwriteNo),
       call("SaveManager", &storage::SaveSystem::OverwriteYes)},
      {"LoadWin", call("LoadManager", &storage::LoadBt::LoadWinClose), nullptr},
      {"InputFWin", call("InputFWin", &settings::InpunF_Sc::Close_Win), call("InputFWin", &settings::InpunF_Sc::Save_Text)},
      {"InfoWin", call("InfoBt", &ui::InfoBt::InfoWinClose), nullptr},
      {"BGMWin", call("BgmCManager", &settings::BgmBts::Close), nullptr},
      {"BgClolorWin", call("BgcolorMng", &settings::BgColor::Close), nullptr},
      {"BgImgWin", call("Bg_Img_Mnr", &settings::Bg_Img_Sc::Close), nullptr},
      {"VidResWin", call("VidResManager", &settings::VidResBt::Close), nullptr},
      {"ExportWin", call("ExportWin", &storage::ExportWin::ExportWinClose), nullptr},
      {"ExportQuitWin", call("ExportQuitWin", &storage::ExportQuit::QuitNo_Click), nullptr},
      {"DebugWindow", call("LogManager", &device::LogDisplay::Toggle), nullptr},
  };
  return list;
}

// The open window drawn over all other open ones, or null. Windows close by moving off
// screen, so open means on screen.
const Window* topmost_open(Engine& e) {
  std::map<const Object*, int> order;
  int n = 0;
  std::function<void(const Object&)> walk = [&](const Object& o) {
    order[&o] = n++;
    for (auto& c : o.children()) walk(*c);
  };
  for (Object* r : e.roots()) walk(*r);
  const Window* top = nullptr;
  int top_rank = -1;
  for (const Window& w : windows()) {
    Object* o = e.find(w.name);
    if (!o || e.ui().screen_rect(*o).w <= 0) continue;
    if (int rank = order[o]; rank > top_rank) {
      top = &w;
      top_rank = rank;
    }
  }
  return top;
}

// Does what pressing `button` does, when a person could press it now.
bool as_button(Engine& e, const char* button, const std::function<void(Engine&)>& act) {
  Object* b = e.find(button);
  if (!b || !press_blocker(e, *b, button).empty()) return false;
  act(e);
  return true;
}

bool handle(App& app, const scene::KeyPress& k) {
  Engine& e = app.engine();
  if (k.repeat) return false;
  // A showing ad closes with Escape itself; nothing under it reacts.
  if (auto* ads = scene::AdSdk::of(e); ads && ads->is_showing()) return false;
  const bool plain = k.plain();
  const bool ctrl = k.mods == scene::kModCtrl;
  if (plain && k.key == "F11") {
    // Through the platform, so its record of the state stays true (headless, only the record).
    e.platform().toggle_fullscreen();
    return true;
  }
  if (plain && k.key == "Escape") {
    const Window* w = topmost_open(e);
    if (w) w->close(e);
    return w != nullptr;
  }
  const Window* top = topmost_open(e);
  const bool previewing = top && std::string_view(top->name) == "Preview";
  if (plain && (k.key == "Return" || k.key == "Keypad Enter")) {
    if (top && top->confirm) {
      top->confirm(e);
      return true;
    }
    return as_button(e, "StartBut", call("StartBut", &ui::StartBt::OnStart));
  }
  if (plain && k.key == "Space")
    return as_button(e, "PlayButton", call("PlayButton", &player::PlayBt::PlayClick)) ||
           as_button(e, "StartBut", call("StartBut", &ui::StartBt::OnStart));
  // In the full-size view the arrows step through the frames and Delete removes the one shown.
  if (plain && previewing && (k.key == "Left" || k.key == "Right")) return preview::step_preview(e, k.key == "Left" ? -1 : 1);
  if (plain && previewing && k.key == "Delete") return preview::delete_previewed_frame(e);
  if (plain && k.key == "Delete")
    return as_button(e, "DeleteOneButton", call("DeleteOneButton", &editor::DelOneBt::DeleteOneClick2));
  const bool ctrl_shift = k.mods == (scene::kModCtrl | scene::kModShift);
  if ((ctrl && k.key == "Z") || (ctrl && k.key == "Y") || (ctrl_shift && k.key == "Z")) {
    // Only where the buttons could be pressed: not under an open window, not in the player.
    const bool undo = ctrl && k.key == "Z";
    const char* button = undo ? "UndoButton" : "RedoButton";
    return as_button(e, button, [undo](Engine& en) {
      auto& h = editor::EditHistory::of(en);
      undo ? h.undo(en) : h.redo(en);
    });
  }
  if (ctrl && k.key == "S") return as_button(e, "SaveButton", call("SaveManager", &storage::SaveSystem::SaveWinOpen));
  if (ctrl && k.key == "O") return as_button(e, "LoadButton", call("LoadManager", &storage::LoadBt::LoadWinOpen));
  if (ctrl && k.key == "E") return as_button(e, "ExportButton", call("ExportWin", &storage::ExportWin::ExportWinOpen));
  return false;
}

}  // namespace

void install_keyboard_shortcuts(App& app) {
  app.engine().ui().key_down.subscribe([&app](scene::KeyPress& k) {
    if (!k.handled && handle(app, k)) k.handled = true;
  });
}

}  // namespace vantorel::app
