/*
 * Repeated calls return the same object, so a press stays readable until something overwrites it.
 */
#include "editor/pending_press.h"

#include <memory>

#include "scene/engine.h"

namespace vantorel::editor {

PendingPress& PendingPress::of(scene::Engine& engine) {
  if (auto* p = engine.service<PendingPress>()) return *p;
  return engine.set_service(std::make_shared<PendingPress>());
}

}  // namespace vantorel::editor
