#pragma once
// Registers the preview subsystem's component types with an engine; the app calls this once.
namespace vantorel::scene {
class Engine;
}
namespace vantorel::preview {
void register_components(scene::Engine& engine);
}
