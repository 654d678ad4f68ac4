/*
 * Sets up one engine with the app's component types and the editor commands. The demo components
 * go into the engine's registry first, then the clip table is set as the source for Videoclips,
 * then each subsystem registers itself in turn and the editor commands come last.
 */
#include "register_components.h"

#include "ads/register_components.h"
#include "catalogue/register_components.h"
#include "catalogue/videoclips.h"
#include "demo_component.h"
#include "device/register_components.h"
#include "editor/register_components.h"
#include "editor_commands.h"
#include "player/register_components.h"
#include "preview/register_components.h"
#include "settings/register_components.h"
#include "storage/register_components.h"
#include "ui/register_components.h"

namespace vantorel::app {

void register_components(scene::Engine& engine, const catalogue::CatalogueTable& table) {
  register_demo_components(engine.registry());
  // Passes the address of the caller's table, and does so before the catalogue registers.
  catalogue::Videoclips::set_source(engine, &table);
  // Lower subsystems first: the higher ones install what the lower ones call (the editor's links).
  catalogue::register_components(engine);
  ui::register_components(engine);
  ads::register_components(engine);
  device::register_components(engine);
  editor::register_components(engine);
  settings::register_components(engine);
  preview::register_components(engine);
  storage::register_components(engine);
  player::register_components(engine);
  register_editor_commands(engine);
}

}  // namespace vantorel::app
