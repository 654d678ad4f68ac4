/*
 * Keeps at most one settings window on screen and places the ring that marks the chosen
 * background. Each window has a manager component whose WinFlg must agree with where the window
 * is, so moving one away also clears its flag.
 */
#include "settings/windows.h"

#include <string>

#include "editor/select_bt.h"
#include "scene/engine.h"
#include "settings/bg_color.h"
#include "settings/bg_img_sc.h"
#include "settings/bgm_bts.h"
#include "settings/vid_res_bt.h"
#include "ui/ui_util.h"

namespace vantorel::settings {

namespace {
template <class T>
T* manager(scene::Engine& e, const char* name) {
  // Gives null both for a missing object and for one without the component; callers then skip only
  // the flag, as the window is moved first.
  scene::Object* o = e.find(name);
  return o ? o->get_component<T>() : nullptr;
}
}  // namespace

void close_other_windows(scene::Engine& e, SettingsWindow keep) {
  if (keep != SettingsWindow::Bgm) {
    ui::move_window(e, "BGMWin", kBgmWinAway, "BgmBts");
    // A flag left true would make the next click on a toggle such as ResWin_Click close a window
    // that is already away.
    if (auto* m = manager<BgmBts>(e, "BgmCManager")) m->WinFlg = false;
  }
  if (keep != SettingsWindow::Color) {
    ui::move_window(e, "BgClolorWin", kColorWinAway, "BgColor");
    if (auto* m = manager<BgColor>(e, "BgcolorMng")) m->WinFlg = false;
  }
  if (keep != SettingsWindow::Image) {
    ui::move_window(e, "BgImgWin", kImgWinAway, "Bg_Img_Sc");
    if (auto* m = manager<Bg_Img_Sc>(e, "Bg_Img_Mnr")) m->WinFlg = false;
  }
  if (keep != SettingsWindow::Resolution) {
    ui::move_window(e, "VidResWin", kResWinAway, "VidResBt");
    if (auto* m = manager<VidResBt>(e, "VidResManager")) m->WinFlg = false;
  }
}

namespace {
// Puts the window's ring behind button `chosen`, or away when it is empty.
void ring(scene::Engine& e, const char* window, const std::string& chosen) {
  scene::Object* win = e.find(window);
  scene::Object* mark = win ? win->find("Panel/ChoiceMark") : nullptr;
  if (!mark) return;
  // A non-null mark implies a non-null win, so win needs no second check here.
  scene::Object* button = chosen.empty() ? nullptr : win->find("Panel/" + chosen);
  scene::Vec3 at = button ? button->local_position() : scene::Vec3{kChoiceMarkAway.x, kChoiceMarkAway.y, 0};
  mark->set_local_position({at.x, at.y, mark->local_position().z});
}
}  // namespace

void mark_background_choice(scene::Engine& e) {
  const int picture = editor::SelectBt::Bg_img_Num;
  const int colour = BgColor::Bgcolor_Num;
  ring(e, "BgImgWin", picture >= 1 && picture <= 6 ? "Bg_img_000" + std::to_string(picture) : "");
  // A picture wins over a colour: picture 3 with colour 5 rings Bg_img_0003 and puts the colour
  // ring away, while picture 0 with colour 5 rings BgColor5.
  ring(e, "BgClolorWin", picture == 0 && colour >= 1 && colour <= 8 ? "BgColor" + std::to_string(colour) : "");
}

}  // namespace vantorel::settings
