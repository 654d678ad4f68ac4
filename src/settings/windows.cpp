#include "settings/windows.h"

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
  scene::Object* o = e.find(name);
  return o ? o->get_component<T>() : nullptr;
}
}  // namespace

void close_other_windows(scene::Engine& e, SettingsWindow keep) {
  if (keep != SettingsWindow::Bgm) {
    ui::move_window(e, "BGMWin", kBgmWinAway, "BgmBts");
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

}  // namespace vantorel::settings
