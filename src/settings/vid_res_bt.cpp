/*
 * Handles clicks on the resolution buttons and toggles their window. A size click writes the
 * static width and height in SelectBt, so the choice is shared rather than kept in this component.
 * Windows are shown and hidden by moving them, and WinFlg records which state this one is in.
 */
#include "settings/vid_res_bt.h"

#include "editor/select_bt.h"
#include "scene/engine.h"
#include "settings/windows.h"
#include "ui/ui_util.h"

namespace vantorel::settings {

void VidResBt::TextureClick(int num) {
  using editor::SelectBt;
  switch (num) {
    case 0:
      SelectBt::TexWidth_Num = 320;
      SelectBt::TexHeight_Num = 180;
      ScBtColor(0);
      break;
    case 1:
      SelectBt::TexWidth_Num = 640;
      SelectBt::TexHeight_Num = 360;
      ScBtColor(1);
      break;
    case 2:
      SelectBt::TexWidth_Num = 1280;
      SelectBt::TexHeight_Num = 720;
      break;
    default:
      break;
  }
}

void VidResBt::ScBtColor(std::uint8_t num1) {
  auto& e = engine();
  // Any value other than 0 or 1 leaves both tints as they were.
  if (num1 == 1) {
    ui::tint_button(e, "ScreenBt1", {183, 183, 183, 255}, false, kType);
    ui::tint_button(e, "ScreenBt2", ui::kChosenTint, true, kType);
  } else if (num1 == 0) {
    ui::tint_button(e, "ScreenBt1", ui::kChosenTint, true, kType);
    ui::tint_button(e, "ScreenBt2", {140, 140, 140, 255}, false, kType);
  }
}

void VidResBt::ResWin_Click() {
  // The same click opens and closes, so WinFlg must follow each move of the window.
  if (WinFlg) {
    Close();
    return;
  }
  ui::move_window(engine(), "VidResWin", kOnScreen, kType);
  WinFlg = true;
  close_other_windows(engine(), SettingsWindow::Resolution);
}

void VidResBt::Close() {
  ui::move_window(engine(), "VidResWin", kResWinAway, kType);
  WinFlg = false;
}

}  // namespace vantorel::settings
