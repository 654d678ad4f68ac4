#include "register_components.h"

#include "demo_component.h"

namespace vantorel::app {

void register_components(scene::Engine& engine, const catalogue::CatalogueTable&) {
  register_demo_components(engine.registry());
}

}  // namespace vantorel::app
