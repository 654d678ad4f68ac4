#include "register_components.h"

#include "catalogue/videoclips.h"
#include "demo_component.h"

namespace vantorel::app {

void register_components(scene::Engine& engine, const catalogue::CatalogueTable& table) {
  register_demo_components(engine.registry());
  catalogue::Videoclips::set_source(&table);
  catalogue::register_videoclips(engine.registry());
}

}  // namespace vantorel::app
