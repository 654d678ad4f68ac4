#include "settings/bg_img_sc.h"

#include "editor/edit_history.h"
#include "editor/select_bt.h"
#include "scene/engine.h"
#include "scene/resources.h"
#include "scene/widgets.h"
#include "settings/windows.h"
#include "ui/ui_util.h"

namespace vantorel::settings {

namespace {
constexpr const char* kSeeThrough = "Shader/AlphaMat1";
}

std::string Bg_Img_Sc::picture_path(int num) {
  std::string s = std::to_string(num);
  return s.size() == 1 ? "Img/Bg_img/bg_000" + s : s;
}

void Bg_Img_Sc::on_start() {
  scene::Object* raw = Rawimage_Obj.get();
  if (raw && raw->name() == "VideoPre1") Bg_Img_Click(editor::SelectBt::Bg_img_Num);
}

void Bg_Img_Sc::Bg_Img_Click(int Num) {
  editor::SelectBt::Bg_img_Num = static_cast<std::uint8_t>(Num);
  mark_background_choice(engine());
  // The working copy keeps the background with the movie.
  editor::EditHistory::of(engine()).touched(engine());
  if (editor::SelectBt::Bg_img_Num == 0) return;
  if (scene::Object* raw = Rawimage_Obj.get())
    if (auto* img = raw->get_component<scene::ImageView>()) {
      img->material = engine().resources().load_material(kSeeThrough);
      // Through the see-through material a colour tint would stain the picture behind.
      img->color = scene::Color::white();
    }
  Bg_Img_Change(Bg_Img_Obj.get());
}

void Bg_Img_Sc::Bg_Img_Change(scene::Object* obj) {
  auto* img = obj ? obj->get_component<scene::ImageView>() : nullptr;
  if (!img) return;
  img->texture = engine().resources().load_texture(picture_path(editor::SelectBt::Bg_img_Num));
  // A picture shows in its own colours: the colour picker's tint would stain it.
  img->color = scene::Color::white();
}

void Bg_Img_Sc::BgImgWin_Click() {
  if (WinFlg) {
    Close();
    return;
  }
  ui::move_window(engine(), "BgImgWin", kOnScreen, kType);
  WinFlg = true;
  close_other_windows(engine(), SettingsWindow::Image);
}

void Bg_Img_Sc::Close() {
  ui::move_window(engine(), "BgImgWin", kImgWinAway, kType);
  WinFlg = false;
}

}  // namespace vantorel::settings
