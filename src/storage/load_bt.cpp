/*
 * Opens and closes the load window and notice, and loads a save slot into the editor. LoadClick is
 * the main path: it checks that the slot holds frames, clears the timeline, has SaveSystem read
 * the slot, applies background and music, builds the frame buttons and records which slot the
 * movie came from. The steps share process-wide state in SelectBt and BgColor, so those after the
 * read depend on it.
 */
#include "storage/load_bt.h"

#include "editor/del_bt.h"
#include "editor/edit_history.h"
#include "editor/movie.h"
#include "editor/select_bt.h"
#include "editor/timeline_rebuild.h"
#include "scene/engine.h"
#include "scene/invoke.h"
#include "settings/bg_color.h"
#include "settings/bg_img_sc.h"
#include "settings/bgm_bts.h"
#include "storage/save_system.h"
#include "storage/window_title.h"
#include "storage/working_copy.h"

namespace vantorel::storage {

using editor::SelectBt;

void LoadBt::on_start() { MovPre = engine().find("MovPre"); }

namespace {
// Windows stay in the scene and are hidden by moving them 2000 units down.
constexpr scene::Vec2 kWinShown{0, 0}, kWinHidden{0, -2000}, kNoticeShown{0, -265};

// A missing object is ignored; z is kept, as only x and y tell shown from hidden.
void place(scene::Object* o, scene::Vec2 p) {
  if (!o) return;
  auto z = o->local_position().z;
  o->set_local_position({p.x, p.y, z});
}
}  // namespace

void LoadBt::LoadWinOpen() {
  scene::Object* sm = engine().find("SaveManager");
  if (auto* save = sm ? sm->get_component<SaveSystem>() : nullptr) save->show_slot_contents();
  place(engine().find("LoadWin"), kWinShown);
}
void LoadBt::LoadWinClose() { place(engine().find("LoadWin"), kWinHidden); }
void LoadBt::LoadDown() { place(engine().find("NowLoadLog"), kNoticeShown); }

void LoadBt::LoadClick(int Slot_Num) {
  scene::Engine& e = engine();
  scene::Object* sm = e.find("SaveManager");
  SaveSystem* save = sm ? sm->get_component<SaveSystem>() : nullptr;
  if (!save) {
    e.log().write("LoadBt: no SaveSystem on \"SaveManager\"; slot " + std::to_string(Slot_Num) + " is not read");
    return;
  }
  // An empty slot must not cost the movie on screen.
  if (!save->stored_frames(Slot_Num)) {
    // Returned before anything is cleared, so the timeline and the undo history stay as they were.
    save->say_slot_empty();
    return;
  }
  {
    // The whole load is one step: undo brings back the movie it replaced.
    editor::EditStep step(e);
    scene::Object* dm = e.find("DelAllManager");
    if (auto* del = dm ? dm->get_component<editor::DelAllBt>() : nullptr)
      del->DeleteClick();
    else {
      e.log().write("LoadBt: no DelAllBt on \"DelAllManager\"; clearing the timeline here");
      editor::DelAllBt::delete_all(e);
    }
    save->LoadOn_1(Slot_Num);
    // The editor's preview shows the slot's background: its picture over its colour.
    const int picture = SelectBt::Bg_img_Num;
    if (auto* colour = scene::component_on<settings::BgColor>(e, "BgcolorMng", "LoadBt")) colour->BgColor_Click(settings::BgColor::Bgcolor_Num);
    if (picture != 0)
      if (auto* img = scene::component_on<settings::Bg_Img_Sc>(e, "Bg_Img_Mnr", "LoadBt")) img->Bg_Img_Click(picture);
    scene::Object* bm = e.find("BgmCManager");
    if (auto* bgm = bm ? bm->get_component<settings::BgmBts>() : nullptr)
      bgm->BgmClick(int(editor::Movie::of(e).music()));
    else
      e.log().write("LoadBt: no BgmBts on \"BgmCManager\"");
    // Has to follow LoadOn_1, because the buttons are built from the timeline as it stands.
    PieceCopy();
    remember_slot(e, Slot_Num);
  }
  // The same movie loaded again is no step, but the title still names the slot.
  e.platform().set_window_title(window_title(e));
}

void LoadBt::LoadMovie() {
  if (!MovPre) MovPre = engine().find("MovPre");
  editor::rebuild_frame_buttons(engine(), MovPre.get());
}

void LoadBt::PieceCopy() {
  if (!MovPre) MovPre = engine().find("MovPre");
  editor::add_frame_buttons(engine(), MovPre.get());
}

}  // namespace vantorel::storage
