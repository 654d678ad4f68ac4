/*
 * The returned reference is to the engine's own object, so later callers see what is written.
 */
#include "editor/palette.h"

#include <memory>

#include "catalogue/videoclips.h"
#include "scene/engine.h"

namespace vantorel::editor {

Palette& Palette::of(scene::Engine& engine) {
  if (auto* p = engine.service<Palette>()) return *p;
  return engine.set_service(std::make_shared<Palette>());
}

}  // namespace vantorel::editor
