/*
 * Loads a save slot into the editor and moves the load window and notice. LoadClick clears the
 * timeline, has SaveSystem fill the static arrays in SelectBt, applies background and music from
 * the same shared values, then builds the frame buttons. A missing manager is logged and the
 * remaining steps still run.
 */
#include "storage/load_bt.h"

#include "editor/del_bt.h"
#include "editor/select_bt.h"
#include "editor/timeline_rebuild.h"
#include "scene/engine.h"
#include "scene/invoke.h"
#include "settings/bg_color.h"
#include "settings/bg_img_sc.h"
#include "settings/bgm_bts.h"
#include "storage/save_system.h"

namespace vantorel::storage {

using editor::SelectBt;

void LoadBt::on_start() { MovPre = engine().find("MovPre"); }

namespace {
constexpr scene::Vec2 kWinShown{0, 0}, kWinHidden{0, -2000}, kNoticeShown{0, -265};

void place(scene::Object* o, scene::Vec2 p) {
  if (!o) return;
  // Keeps the depth, so moving a window does not change its z.
  auto z = o->local_position().z;
  o->set_local_position({p.x, p.y, z});
}
}  // namespace

void LoadBt::LoadWinOpen() { place(engine().find("LoadWin"), kWinShown); }
void LoadBt::LoadWinClose() { place(engine().find("LoadWin"), kWinHidden); }
void LoadBt::LoadDown() { place(engine().find("NowLoadLog"), kNoticeShown); }

void LoadBt::LoadClick(int Slot_Num) {
  scene::Engine& e = engine();
  scene::Object* dm = e.find("DelAllManager");
  // Old frames must go before the slot is read into the same arrays. Either branch clears them.
  if (auto* del = dm ? dm->get_component<editor::DelAllBt>() : nullptr)
    del->DeleteClick();
  else {
    e.log().write("LoadBt: no DelAllBt on \"DelAllManager\"; clearing the timeline here");
    editor::DelAllBt::delete_all(e);
  }
  scene::Object* sm = e.find("SaveManager");
  SaveSystem* save = sm ? sm->get_component<SaveSystem>() : nullptr;
  if (save)
    save->LoadOn_1(SelectBt::Num_Arr, SelectBt::LR_arr, SelectBt::Cname_arr, SelectBt::Input_Text_arr,
                   SelectBt::Chara_Pos_arr, SelectBt::Sc_X_arr, Slot_Num);
  else
    e.log().write("LoadBt: no SaveSystem on \"SaveManager\"; slot " + std::to_string(Slot_Num) + " is not read");
  // The editor's preview shows the slot's background: its picture over its colour.
  const int picture = SelectBt::Bg_img_Num;
  // The picture number was read beforehand, so the picture step uses the slot's value whatever the
  // colour click does to Bg_img_Num. The colour goes first and the picture, if there is one, over
  // it.
  if (auto* colour = scene::component_on<settings::BgColor>(e, "BgcolorMng", "LoadBt")) colour->BgColor_Click(settings::BgColor::Bgcolor_Num);
  if (picture != 0)
    if (auto* img = scene::component_on<settings::Bg_Img_Sc>(e, "Bg_Img_Mnr", "LoadBt")) img->Bg_Img_Click(picture);
  scene::Object* bm = e.find("BgmCManager");
  if (auto* bgm = bm ? bm->get_component<settings::BgmBts>() : nullptr)
    bgm->BgmClick(int(SelectBt::BgmNum));
  else
    e.log().write("LoadBt: no BgmBts on \"BgmCManager\"");
  // Comes last because the buttons are built from the arrays filled above. Adding is enough here,
  // as the timeline was cleared first.
  PieceCopy();
}

void LoadBt::LoadMovie() {
  // The template is looked up again when the reference is empty, for example when this is called
  // before on_start.
  if (!MovPre) MovPre = engine().find("MovPre");
  editor::rebuild_frame_buttons(engine(), MovPre.get());
}

void LoadBt::PieceCopy() {
  if (!MovPre) MovPre = engine().find("MovPre");
  editor::add_frame_buttons(engine(), MovPre.get());
}

}  // namespace vantorel::storage
