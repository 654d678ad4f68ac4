#pragma once
// Registers the editor's component types, their process-wide state dumps and resets.
namespace vantorel::scene {
class ComponentRegistry;
}

namespace vantorel::editor {

void register_editor_components(scene::ComponentRegistry& registry);

}  // namespace vantorel::editor
