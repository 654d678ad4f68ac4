#pragma once
// Registers every component type of the app with the engine, and the automation commands
// that belong to them.
#include "catalogue/table/catalogue_table.h"
#include "scene/engine.h"

namespace vantorel::app {

void register_components(scene::Engine& engine, const catalogue::CatalogueTable& table);

}  // namespace vantorel::app
