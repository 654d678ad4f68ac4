/*
 * Paints the video preview, its mask and the backdrop in one colour from a fixed table. Colour and
 * picture exclude each other, so a click first drops the backdrop's texture, the video's material
 * and the picture number, then paints and marks the choice. The colour number is static and
 * outlives the component, which lets on_start apply it again.
 */
#include "settings/bg_color.h"

#include "editor/edit_history.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "scene/widgets.h"
#include "settings/windows.h"
#include "ui/ui_util.h"

namespace vantorel::settings {

std::int8_t BgColor::Bgcolor_Num = 0;

namespace {
constexpr scene::Color kFirstStartPreview{221, 221, 221, 255};

scene::ImageView* image_of(scene::Object* o) { return o ? o->get_component<scene::ImageView>() : nullptr; }
}  // namespace

scene::Color BgColor::table_color(int n) {
  switch (n) {
    case 1: return {255, 255, 255, 255};
    case 2: return {128, 128, 128, 255};
    case 3: return {0, 255, 255, 255};
    case 4: return {255, 235, 4, 255};
    case 5: return {255, 0, 255, 255};
    case 6: return {255, 0, 0, 255};
    case 7: return {0, 255, 0, 255};
    case 8: return {0, 0, 255, 255};
    case -1: return scene::Color::clear();
    default: return scene::Color::white();
  }
}

void BgColor::on_start() {
  // BgColor_Click zeroes Bg_img_Num, so with a picture chosen only the marking is refreshed and
  // the picture survives.
  if (editor::SelectBt::Bg_img_Num == 0) BgColor_Click(Bgcolor_Num);
  else mark_background_choice(engine());
}

void BgColor::BgColor_Click(int num) {
  auto& e = engine();
  scene::ImageView* video = image_of(e.find_with_tag("VideoPre1"));
  scene::ImageView* backdrop = image_of(e.find("Bg_Img"));
  if (backdrop) backdrop->texture.reset();
  if (video) video->material.reset();
  editor::SelectBt::Bg_img_Num = 0;

  scene::ImageView* mask = image_of(ui::find_logged(e, "VideoPre1Mask", kType));
  auto paint = [&](scene::Color c) {
    // Each of the three views may be missing; the others are still painted.
    for (auto* v : {video, mask, backdrop})
      if (v) v->color = c;
  };
  if (num >= 1 && num <= 8) {
    paint(table_color(num));
    Bgcolor_Num = static_cast<std::int8_t>(num);
  } else if (num == 0) {
    paint(scene::Color::white());
    // First start: 0 is stored as 1, so the next on_start takes the table branch and the preview
    // becomes plain white.
    Bgcolor_Num = 1;
    // Must follow paint(), which has just made the video white; mask and backdrop stay white.
    if (video) video->color = kFirstStartPreview;
  } else if (num == -1) {
    // Bgcolor_Num is left alone here, so it still holds the last colour from 1 to 8.
    paint(scene::Color::clear());
  }
  mark_background_choice(e);
  // The working copy keeps this choice with the movie.
  editor::EditHistory::of(engine()).touched(engine());
}

void BgColor::BgColorWin_Click() {
  if (WinFlg) {
    Close();
    return;
  }
  ui::move_window(engine(), "BgClolorWin", kOnScreen, kType);
  WinFlg = true;
  close_other_windows(engine(), SettingsWindow::Color);
}

void BgColor::Close() {
  ui::move_window(engine(), "BgClolorWin", kColorWinAway, kType);
  WinFlg = false;
}

}  // namespace vantorel::settings
