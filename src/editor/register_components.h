#pragma once
// Registers the editor subsystem's component types with an engine; the app calls this once.
namespace vantorel::scene {
class Engine;
}
namespace vantorel::editor {
void register_components(scene::Engine& engine);
}
