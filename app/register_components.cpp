#include "register_components.h"

#include "catalogue/videoclips.h"
#include "demo_component.h"
#include "editor_commands.h"
#include "device/diagnostics.h"
#include "player/video_play_sys_1.h"
#include "storage/saving_registration.h"
#include "ui/register_ui.h"

namespace vantorel::app {

void register_components(scene::Engine& engine, const catalogue::CatalogueTable& table) {
  register_demo_components(engine.registry());
  catalogue::Videoclips::set_source(engine, &table);
  catalogue::register_videoclips(engine.registry());
  register_editor(engine);
  ui::register_ui_components(engine.registry());
  player::register_player_components(engine.registry());
  storage::register_saving_and_ads(engine.registry());
  device::register_device_components(engine.registry());
}

}  // namespace vantorel::app
