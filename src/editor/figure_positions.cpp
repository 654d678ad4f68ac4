/*
 * Looks the service up by type and registers a default-built one when the lookup returns null.
 */
#include "editor/figure_positions.h"

#include <memory>

#include "scene/engine.h"

namespace vantorel::editor {

FigurePositions& FigurePositions::of(scene::Engine& engine) {
  if (auto* p = engine.service<FigurePositions>()) return *p;
  return engine.set_service(std::make_shared<FigurePositions>());
}

}  // namespace vantorel::editor
