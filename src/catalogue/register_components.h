#pragma once
// Registers the catalogue subsystem's component types with an engine; the app calls this once.
namespace vantorel::scene {
class Engine;
}
namespace vantorel::catalogue {
void register_components(scene::Engine& engine);
}
