#pragma once
// Registers the ads subsystem's component types with an engine; the app calls this once.
namespace vantorel::scene {
class Engine;
}
namespace vantorel::ads {
void register_components(scene::Engine& engine);
}
