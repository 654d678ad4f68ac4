#pragma once
// Registers the storage subsystem's component types with an engine; the app calls this once.
namespace vantorel::scene {
class Engine;
}
namespace vantorel::storage {
void register_components(scene::Engine& engine);
}
