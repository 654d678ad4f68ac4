/*
 * Callers share one strip per engine; the first call registers it with every place free.
 */
#include "editor/frame_strip.h"

#include <memory>

#include "scene/engine.h"

namespace vantorel::editor {

FrameStrip& FrameStrip::of(scene::Engine& engine) {
  if (auto* s = engine.service<FrameStrip>()) return *s;
  return engine.set_service(std::make_shared<FrameStrip>());
}

}  // namespace vantorel::editor
