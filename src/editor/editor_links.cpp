/*
 * Looks the callback set up as an engine service, installing an empty one if none exists.
 */
#include "editor/editor_links.h"

#include <memory>

#include "scene/engine.h"

namespace vantorel::editor {

EditorLinks& links(scene::Engine& engine) {
  if (auto* l = engine.service<EditorLinks>()) return *l;
  return engine.set_service(std::make_shared<EditorLinks>());
}

}  // namespace vantorel::editor
