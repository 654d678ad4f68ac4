/*
 * Keeps the movie's music choice, either a numbered piece or a dropped audio file, and shows it in
 * the music window. The number lives in the Movie and the path in the static SelectBt::BgmFile,
 * which wins while it is set. BgmClick stores a number and leaves the file alone, Track_Click
 * clears the file first, and an accepted drop sets the file without touching the number, so
 * Music_File_Off can go back to the earlier piece. Each accepted change ends in mark_choice, which
 * repaints from the stored state and tells the edit history.
 */
#include "settings/bgm_bts.h"

#include <array>
#include <string>

#include "editor/edit_history.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "scene/resources.h"
#include "scene/toast.h"
#include "scene/ui_system.h"
#include "scene/widgets.h"
#include "settings/own_music.h"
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
// Each row keeps its own idle grey because mark_choice paints the buttons back to it; -1 is the
// number for no music.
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
// The own-music line when no file is chosen.
constexpr scene::Color kFileIdle{225, 228, 234, 255};
}  // namespace

void BgmBts::on_start() {
  drop_sub_ = engine().ui().file_dropped.subscribe([this](const std::string& path) { Music_File_Dropped(path); });
}

// The handler captures a bare this, so the subscription must end with the component, or a later
// drop would call into a destroyed object.
void BgmBts::on_destroyed() { engine().ui().file_dropped.unsubscribe(drop_sub_); }

void BgmBts::BgmClick(int num) {
  // The cast narrows to eight bits, which holds the table's -1 to 8. A number without a row in
  // kButtons is still stored, but then no button is marked.
  editor::Movie::of(engine()).set_music(static_cast<std::int8_t>(num));
  mark_choice();
}

void BgmBts::mark_choice() {
  const auto& file = editor::SelectBt::BgmFile;
  for (auto& b : kButtons) ui::tint_button(engine(), b.name, b.grey, false, kType);
  // The own music plays instead of the piece, so no piece is marked then.
  if (!file)
    for (auto& b : kButtons)
      if (b.num == editor::Movie::of(engine()).music()) ui::tint_button(engine(), b.name, ui::kChosenTint, true, kType);
  if (scene::Object* o = engine().find("BGMFile")) {
    if (auto* img = o->get_component<scene::ImageView>()) img->color = file ? ui::kChosenTint : kFileIdle;
    if (auto* label = ui::label_at(o, "Text")) label->text = music_file_line(file ? &*file : nullptr);
  }
  if (scene::Object* o = engine().find("BGMFileOff"))
    if (auto* bt = o->get_component<scene::Button>()) bt->interactable = file.has_value();
  // The working copy keeps this choice with the movie.
  editor::EditHistory::of(engine()).touched(engine());
}

void BgmBts::Track_Click(int num) {
  // Cleared before BgmClick because mark_choice, called from there, reads it: with a path still
  // set, no piece would be tinted.
  editor::SelectBt::BgmFile.reset();
  BgmClick(num);
}

void BgmBts::Music_File_Off() { Track_Click(editor::Movie::of(engine()).music()); }

void BgmBts::Music_File_Dropped(const std::string& path) {
  std::string error;
  // Decoded now: a file that cannot play is refused at once, and the player finds it ready.
  if (!engine().resources().load_audio_file(path, error)) {
    engine().log().write("music: " + error);
    scene::Toasts::of(engine()).show(music_file_refused_notice(error), 5.0);
    return;
  }
  editor::SelectBt::BgmFile = path;
  engine().log().write("music: " + path);
  scene::Toasts::of(engine()).show(music_file_taken_notice(path));
  // BgmWin_Click toggles, so calling it while the window is open would put the window away.
  if (!WinFlg) BgmWin_Click();
  mark_choice();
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
