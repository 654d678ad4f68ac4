#include "settings/bgm_bts.h"

#include <array>
#include <string>

#include "editor/edit_history.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "settings/windows.h"
#include "ui/ui_util.h"

namespace vantorel::settings {

namespace {
constexpr scene::Color kGreyLight{183, 183, 183, 255}, kGreyDark{140, 140, 140, 255};
struct BgmButton {
  const char* name;
  int num;
  scene::Color grey;
};
constexpr std::array<BgmButton, 10> kButtons{{{"BGMBtOff", -1, kGreyLight},
                                              {"BGMBt0", 0, kGreyDark},
                                              {"BGMBt1", 1, kGreyLight},
                                              {"BGMBt2", 2, kGreyDark},
                                              {"BGMBt3", 3, kGreyLight},
                                              {"BGMBt4", 4, kGreyDark},
                                              {"BGMBt5", 5, kGreyLight},
                                              {"BGMBt6", 6, kGreyDark},
                                              {"BGMBt7", 7, kGreyLight},
                                              {"BGMBt8", 8, kGreyDark}}};
}  // namespace

void BgmBts::BgmClick(int num) {
  editor::SelectBt::BgmNum = static_cast<std::int8_t>(num);
  for (auto& b : kButtons) ui::tint_button(engine(), b.name, b.grey, false, kType);
  for (auto& b : kButtons)
    if (b.num == editor::SelectBt::BgmNum) ui::tint_button(engine(), b.name, ui::kChosenTint, true, kType);
  // The working copy keeps this choice with the movie.
  editor::EditHistory::of(engine()).touched(engine());
}

void BgmBts::BgmWin_Click() {
  if (WinFlg) {
    Close();
    return;
  }
  ui::move_window(engine(), "BGMWin", kOnScreen, kType);
  WinFlg = true;
  close_other_windows(engine(), SettingsWindow::Bgm);
}

void BgmBts::Close() {
  ui::move_window(engine(), "BGMWin", kBgmWinAway, kType);
  WinFlg = false;
}

}  // namespace vantorel::settings
