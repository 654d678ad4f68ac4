/*
 * Ties the names of the storage components' handlers and fields to their C++ members, then hooks
 * the working copy and window title to the engine's events. The names are plain strings, and
 * SaveSystem passes some of the same ones to invoke, so a method renamed here has to be renamed at
 * those calls too.
 */
#include "storage/register_components.h"

#include "scene/component_registry.h"
#include "scene/engine.h"
#include "storage/export_win.h"
#include "storage/load_bt.h"
#include "storage/save_system.h"
#include "storage/working_copy.h"

namespace vantorel::storage {

void register_components(scene::Engine& engine) {
  scene::ComponentRegistry& reg = engine.registry();
  // method takes handlers without a parameter, method_int those with one int, here the slot
  // number. SaveAction, LoadAction and SaveFailedHide are also started by delay from SaveSystem,
  // to hide its notices.
  reg.add<SaveSystem>(SaveSystem::kType)
      .method("SaveWinOpen", &SaveSystem::SaveWinOpen)
      .method("SaveWinClose", &SaveSystem::SaveWinClose)
      .method_int("SaveDown_Reward", &SaveSystem::SaveDown_Reward)
      .method("SaveDown", &SaveSystem::SaveDown)
      .method_int("SaveClick", &SaveSystem::SaveClick)
      .method("SaveAction", &SaveSystem::SaveAction)
      .method("LoadAction", &SaveSystem::LoadAction)
      .method("SaveDelete", &SaveSystem::SaveDelete)
      .method("SaveFailedHide", &SaveSystem::SaveFailedHide)
      .method("OverwriteYes", &SaveSystem::OverwriteYes)
      .method("OverwriteNo", &SaveSystem::OverwriteNo)
      .field("SaveLog_obj", &SaveSystem::SaveLog_obj, false)
      .field("LoadLog_obj", &SaveSystem::LoadLog_obj, false);
  reg.add<LoadBt>(LoadBt::kType)
      .method("LoadMovie", &LoadBt::LoadMovie)
      .method("PieceCopy", &LoadBt::PieceCopy)
      .method("LoadWinOpen", &LoadBt::LoadWinOpen)
      .method("LoadWinClose", &LoadBt::LoadWinClose)
      .method("LoadDown", &LoadBt::LoadDown)
      .method_int("LoadClick", &LoadBt::LoadClick)
      .field("MovPre", &LoadBt::MovPre, false);
  // For Res_Click and Fmt_Click the int is the number of the button within its row.
  reg.add<ExportWin>(ExportWin::kType)
      .method("ExportWinOpen", &ExportWin::ExportWinOpen)
      .method("ExportWinClose", &ExportWin::ExportWinClose)
      .method_int("Res_Click", &ExportWin::Res_Click)
      .method_int("Fmt_Click", &ExportWin::Fmt_Click)
      .method("Music_Click", &ExportWin::Music_Click)
      .method("Export_Click", &ExportWin::Export_Click)
      .method("Cancel_Click", &ExportWin::Cancel_Click)
      .method("OpenFolder_Click", &ExportWin::OpenFolder_Click)
      .field("Res_Num", &ExportWin::Res_Num, false)
      .field("Fmt_Num", &ExportWin::Fmt_Num, false)
      .field("Music_Flg", &ExportWin::Music_Flg, false);
  reg.add<ExportQuit>(ExportQuit::kType)
      .method("QuitYes_Click", &ExportQuit::QuitYes_Click)
      .method("QuitNo_Click", &ExportQuit::QuitNo_Click);
  // Each call subscribes both handlers again, so this function should run once per engine.
  follow_edits(engine);
}

}  // namespace vantorel::storage
